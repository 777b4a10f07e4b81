#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/gui_labels.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_system.h"

namespace roam::platform {
namespace {

// Stands in for the game's manager on the interface root: argument-free handlers that
// set flags, as the on-screen buttons call them.
class UiTestFlags : public Component {
  ROAM_COMPONENT(UiTestFlags)
 public:
  int clicks = 0;
  bool held = false;
  void Reflect(Reflector& r) override {
    r.Call("Click", [this] { ++clicks; });
    r.Call("HoldDown", [this] { held = true; });
    r.Call("HoldUp", [this] { held = false; });
  }
};

class UiTestLabel : public Component {
  ROAM_COMPONENT(UiTestLabel)
 public:
  void OnGui() override { Gui::Label(world(), Rect(10, 10, 200, 20), "fps 60", 18, Color::Red()); }
};

WorldOptions Screen(int width, int height) {
  WorldOptions options;
  options.device.screenWidth = width;
  options.device.screenHeight = height;
  return options;
}

// A 1280 × 720 interface scaled to the screen by width, on the object that also carries
// the handlers, like the game's own interface root.
struct UiTest : ::testing::Test {
  World world{Screen(1920, 1080)};
  Object& root = world.CreateObject("Interface");
  Canvas& canvas = root.AddComponent<Canvas>();
  CanvasScaler& scaler = root.AddComponent<CanvasScaler>();
  UiTestFlags& flags = root.AddComponent<UiTestFlags>();

  // A widget at the bottom-left corner of the canvas, `size` canvas units big, `offset`
  // from that corner.
  Object& Widget(const std::string& name, Vec2 offset, Vec2 size, Object* parent = nullptr) {
    Object& o = world.CreateObject(name, parent ? parent : &root);
    auto& layout = o.AddComponent<RectTransform>();
    layout.Place(Vec2(0, 0), size, offset);
    layout.pivot = Vec2(0, 0);
    return o;
  }
  Button& ButtonAt(const std::string& name, Vec2 offset, Vec2 size, Object* parent = nullptr) {
    Button& b = Widget(name, offset, size, parent).AddComponent<Button>();
    b.onClick.AddListener("UiTestFlags.Click");
    return b;
  }
  void TapAndRelease(Vec2 screen) {
    world.input().Tap(screen);
    world.Frame(0.02f);
    world.Frame(0.02f);
  }
};

TEST_F(UiTest, ImageFillIsClampedOnEveryWrite) {
  Image& image = world.CreateObject("meter").AddComponent<Image>();
  struct Case {
    float written, read;
  };
  for (const Case c : {Case{0.25f, 0.25f}, Case{-0.5f, 0.0f}, Case{1.7f, 1.0f}, Case{1.0f, 1.0f},
                       Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
    image.SetFillAmount(c.written);
    EXPECT_FLOAT_EQ(image.FillAmount(), c.read) << "wrote " << c.written;
  }
  // Scenarios write through reflection and get the same clamp.
  const Reflector r = Describe(image);
  std::string error;
  ASSERT_TRUE(r.FindProperty("fillAmount")->set(Value(3), error)) << error;
  EXPECT_FLOAT_EQ(image.FillAmount(), 1.0f);
}

TEST_F(UiTest, SliderClampsToItsRangeAndRoundsWholeNumbers) {
  Slider& slider = world.CreateObject("health").AddComponent<Slider>();
  slider.SetRange(0, 100);
  std::vector<float> changes;
  slider.onValueChanged = [&changes](float v) { changes.push_back(v); };

  slider.SetValue(150);
  EXPECT_FLOAT_EQ(slider.Value(), 100);
  slider.SetValue(-3);
  EXPECT_FLOAT_EQ(slider.Value(), 0);
  slider.SetValue(42.5f);
  EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.425f);

  slider.SetWholeNumbers(true);  // re-rounds the stored value: 42.5 goes to the even 42
  EXPECT_FLOAT_EQ(slider.Value(), 42);
  slider.SetValue(43.5f);
  EXPECT_FLOAT_EQ(slider.Value(), 44);

  slider.SetMaxValue(10);  // a narrower range pulls the value in
  EXPECT_FLOAT_EQ(slider.Value(), 10);
  slider.SetValue(10);  // unchanged: no notification
  EXPECT_THAT(changes, ::testing::ElementsAre(100, 0, 42.5f, 42, 44, 10));

  std::string error;
  ASSERT_TRUE(Describe(slider).FindProperty("value")->set(Value(-7.0f), error)) << error;
  EXPECT_FLOAT_EQ(slider.Value(), 0);
}

TEST_F(UiTest, SliderFindsTheLabelAmongItsChildren) {
  Object& bar = world.CreateObject("HealthSlider");
  Object& fill = world.CreateObject("Fill", &bar);
  Object& label = world.CreateObject("Label", &fill);
  Text& text = label.AddComponent<Text>();
  label.SetActive(false);  // hidden labels are still found
  EXPECT_EQ(bar.AddComponent<Slider>().ValueText(), &text);
  EXPECT_EQ(world.CreateObject("bare").AddComponent<Slider>().ValueText(), nullptr);
}

TEST_F(UiTest, CanvasScalerBlendsWidthAndHeightInLogSpace) {
  World wide(Screen(2560, 720));
  auto& wideScaler = wide.CreateObject("ui").AddComponent<CanvasScaler>();
  wideScaler.referenceResolution = Vec2(1280, 720);
  struct Case {
    float match, factor;
  };
  // Twice the reference width and the same height: 2 by width, 1 by height, √2 halfway.
  for (const Case c :
       {Case{0, 2}, Case{1, 1}, Case{0.5f, std::sqrt(2.0f)}, Case{-0.5f, 2}, Case{1.5f, 1}}) {
    wideScaler.matchWidthOrHeight = c.match;
    EXPECT_NEAR(wideScaler.CurrentScaleFactor(), c.factor, 1e-5f) << "match " << c.match;
  }
  wideScaler.uiScaleMode = ScaleMode::ConstantPixelSize;
  wideScaler.scaleFactor = 1.25f;
  EXPECT_FLOAT_EQ(wideScaler.CurrentScaleFactor(), 1.25f);
}

TEST_F(UiTest, WidgetRectanglesFollowAnchorsPivotAndScale) {
  // 1920 / 1280 = 1.5 pixels per canvas unit.
  Object& panel = world.CreateObject("Panel", &root);
  auto& panelLayout = panel.AddComponent<RectTransform>();
  panelLayout.anchorMin = Vec2(0.5f, 0);  // the right half of the screen, full height
  panelLayout.anchorMax = Vec2(1, 1);
  panelLayout.sizeDelta = Vec2(-20, -20);  // inset by 10 on each side
  EXPECT_EQ(*ScreenRectOf(panel), Rect(975, 15, 930, 1050));

  // A 100 × 50 widget pinned to the panel's top-right corner, its own top-right on it.
  Object& corner = world.CreateObject("Corner", &panel);
  auto& layout = corner.AddComponent<RectTransform>();
  layout.Place(Vec2(1, 1), Vec2(100, 50), Vec2(-5, -5));
  layout.pivot = Vec2(1, 1);
  EXPECT_EQ(*ScreenRectOf(corner), Rect(1897.5f - 150, 1057.5f - 75, 150, 75));

  // No layout fills the parent; no canvas, no rectangle.
  EXPECT_EQ(*ScreenRectOf(world.CreateObject("Filler", &corner)), *ScreenRectOf(corner));
  EXPECT_FALSE(ScreenRectOf(world.CreateObject("Loose")).has_value());
}

TEST_F(UiTest, PointerPressClicksAShownInteractableButton) {
  Button& button = ButtonAt("Fire", Vec2(100, 100), Vec2(100, 100));  // pixels 150..300
  TapAndRelease(Vec2(200, 200));
  EXPECT_EQ(flags.clicks, 1);
  EXPECT_TRUE(world.GetService<UiSystem>().TakenPresses().empty());  // only in its frame

  TapAndRelease(Vec2(100, 200));  // left of it
  EXPECT_EQ(flags.clicks, 1);

  button.interactable = false;
  TapAndRelease(Vec2(200, 200));
  EXPECT_EQ(flags.clicks, 1);
  button.interactable = true;

  button.object().SetActive(false);
  TapAndRelease(Vec2(200, 200));
  EXPECT_EQ(flags.clicks, 1);
  button.object().SetActive(true);

  canvas.SetEnabled(false);  // the whole interface hidden
  TapAndRelease(Vec2(200, 200));
  EXPECT_EQ(flags.clicks, 1);
  canvas.SetEnabled(true);

  // The desktop mouse alone works the same.
  world.input().MovePointer(Vec2(290, 160));
  world.input().PressMouseButton(0);
  world.Frame(0.02f);
  EXPECT_EQ(flags.clicks, 2);
  EXPECT_TRUE(world.GetService<UiSystem>().PressTaken(Vec2(290, 160)));
  world.input().ReleaseMouseButton(0);
  world.Frame(0.02f);
  EXPECT_EQ(flags.clicks, 2);
}

TEST_F(UiTest, HoldButtonsGetDownAndUpEvenWhenHiddenWhileHeld) {
  Button& gas = ButtonAt("Gas", Vec2(0, 0), Vec2(100, 100));
  gas.onPointerDown.AddListener("UiTestFlags.HoldDown");
  gas.onPointerUp.AddListener("UiTestFlags.HoldUp");

  world.input().BeginTouch(3, Vec2(50, 50));
  world.Frame(0.02f);
  EXPECT_TRUE(flags.held);
  EXPECT_TRUE(gas.IsPressed());
  world.input().MoveTouch(3, Vec2(400, 400));  // sliding off keeps the hold
  world.Frame(0.02f);
  EXPECT_TRUE(flags.held);
  world.input().EndTouch(3);
  world.Frame(0.02f);
  EXPECT_FALSE(flags.held);

  world.input().BeginTouch(4, Vec2(50, 50));
  world.Frame(0.02f);
  ASSERT_TRUE(flags.held);
  gas.object().SetActive(false);
  EXPECT_FALSE(flags.held);
  EXPECT_EQ(flags.clicks, 2);
}

TEST_F(UiTest, ThePressGoesToTheTopMostWidgetOnly) {
  ButtonAt("Under", Vec2(0, 0), Vec2(200, 200));
  Button& over = ButtonAt("Over", Vec2(50, 50), Vec2(50, 50));
  int overClicks = 0;
  over.onClick.RemoveAllListeners();
  over.onClick.AddListener([&overClicks] { ++overClicks; });

  TapAndRelease(Vec2(100, 100));  // inside both: the later sibling is drawn on top
  EXPECT_EQ(overClicks, 1);
  EXPECT_EQ(flags.clicks, 0);
  TapAndRelease(Vec2(250, 250));  // only the one below
  EXPECT_EQ(flags.clicks, 1);

  // A canvas sorted above wins over hierarchy order.
  Object& top = world.CreateObject("Popup");
  top.AddComponent<Canvas>().sortingOrder = 5;
  Object& first = world.CreateObject("Blocker", &top);
  first.AddComponent<RectTransform>().Stretch();
  int popupClicks = 0;
  first.AddComponent<Button>().onClick.AddListener([&popupClicks] { ++popupClicks; });
  TapAndRelease(Vec2(100, 100));
  EXPECT_EQ(popupClicks, 1);
  EXPECT_EQ(overClicks, 1);
}

TEST_F(UiTest, HandlersAreFoundByNameOnATargetOrUpTheParents) {
  Object& other = world.CreateObject("Other");
  auto& otherFlags = other.AddComponent<UiTestFlags>();
  Button& button = ButtonAt("B", Vec2(0, 0), Vec2(10, 10));
  button.onClick.AddListener("UiTestFlags.Click", &other);
  button.onClick.AddListener("UiTestFlags.NoSuchThing");
  button.onClick.AddListener("Missing.Click");
  EXPECT_EQ(button.onClick.Invoke(button.object()), 2);
  EXPECT_EQ(flags.clicks, 1);
  EXPECT_EQ(otherFlags.clicks, 1);

  // Scenarios bind and read handlers by name.
  std::string error;
  ASSERT_TRUE(Describe(button).FindProperty("onClick")->set(
      Value(std::string("UiTestFlags.HoldDown; UiTestFlags.Click")), error));
  EXPECT_EQ(button.onClick.OperationNames(), "UiTestFlags.HoldDown;UiTestFlags.Click");
  Describe(button).FindOperation("Click")->call();
  EXPECT_TRUE(flags.held);
  EXPECT_EQ(flags.clicks, 2);

  button.onClick.RemoveAllListeners();
  button.onClick.AddListener("UiTestFlags.Click", &other);
  world.Remove(other);
  world.Frame(0.02f);
  EXPECT_EQ(button.onClick.Invoke(button.object()), 0);  // a removed target calls nothing
  EXPECT_EQ(flags.clicks, 2);
}

// A button bound to an operation name that finds nothing is reported when its scene loads,
// once, hidden buttons included; good bindings say nothing.
TEST(UiSceneTest, ButtonsBoundToMissingOperationsAreReportedOnceAtLoad) {
  World world;
  world.SetScenes({{"hud", [](World& w) {
                      Object& root = w.CreateObject("Interface");
                      root.AddComponent<Canvas>();
                      root.AddComponent<UiTestFlags>();
                      auto button = [&](const char* name, const char* operation) -> Button& {
                        Object& o = w.CreateObject(name, &root);
                        o.AddComponent<RectTransform>();
                        Button& b = o.AddComponent<Button>();
                        b.onClick.AddListener(operation);
                        return b;
                      };
                      button("Fire", "UiTestFlags.Click");
                      button("Typo", "UiTestFlags.Clik");
                      button("Hidden", "GameManager.AcceDown").object().SetActive(false);
                      button("Hold", "UiTestFlags.HoldDown").onPointerUp.AddListener("HoldUp");
                    }}});
  ASSERT_TRUE(world.LoadSceneNow(0));
  std::vector<std::string> errors(world.log().Lines().begin(), world.log().Lines().end());
  std::erase_if(errors, [](const std::string& line) { return line.find("button") == line.npos; });
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_TRUE(world.log().Contains("button 'Typo': no operation 'UiTestFlags.Clik'"));
  EXPECT_TRUE(world.log().Contains("button 'Hidden': no operation 'GameManager.AcceDown'"));
  EXPECT_TRUE(world.log().Contains("button 'Hold': no operation 'HoldUp'"));
  const std::size_t lines = world.log().Lines().size();
  for (int i = 0; i < 3; ++i) world.Frame(0.02f);
  EXPECT_EQ(world.log().Lines().size(), lines);
}

TEST_F(UiTest, JoystickReadsTheTouchThatBeganInsideIt) {
  // 200 × 200 canvas units at (100, 100): pixels 150..450, centre (300, 300); radius 60
  // canvas units is 90 pixels.
  Joystick& stick = Widget("Stick", Vec2(100, 100), Vec2(200, 200)).AddComponent<Joystick>();
  stick.radius = 60;

  world.input().BeginTouch(1, Vec2(345, 300));
  world.Frame(0.02f);
  EXPECT_NEAR(stick.Horizontal(), 0.5f, 1e-5f);
  EXPECT_NEAR(stick.Vertical(), 0, 1e-5f);

  world.input().MoveTouch(1, Vec2(300, 100));  // far below: full deflection, length 1
  world.Frame(0.02f);
  EXPECT_NEAR(stick.Horizontal(), 0, 1e-5f);
  EXPECT_NEAR(stick.Vertical(), -1, 1e-5f);

  world.input().MoveTouch(1, Vec2(390, 390));
  world.Frame(0.02f);
  EXPECT_NEAR(stick.Direction().Magnitude(), 1, 1e-5f);
  EXPECT_NEAR(stick.Horizontal(), std::sqrt(0.5f), 1e-5f);

  // A second finger elsewhere does not disturb it; a finger that began outside and slides
  // in does not take it.
  world.input().BeginTouch(2, Vec2(1000, 1000));
  world.Frame(0.02f);
  world.input().MoveTouch(2, Vec2(300, 300));
  world.Frame(0.02f);
  EXPECT_NEAR(stick.Horizontal(), std::sqrt(0.5f), 1e-5f);

  world.input().EndTouch(1);
  world.Frame(0.02f);
  EXPECT_FALSE(stick.IsHeld());
  EXPECT_EQ(stick.Direction(), Vec2());

  // A floating stick centres where the press began.
  stick.floating = true;
  world.input().ReleaseAll();
  world.Frame(0.02f);
  world.input().MovePointer(Vec2(200, 200));
  world.input().PressMouseButton(0);
  world.Frame(0.02f);
  EXPECT_EQ(stick.Direction(), Vec2());
  world.input().MovePointer(Vec2(200, 245));
  world.Frame(0.02f);
  EXPECT_NEAR(stick.Vertical(), 0.5f, 1e-5f);
}

// A finger that lands and moves between two frames moves the stick and the slider in the
// frame it lands, not one frame later.
TEST_F(UiTest, SticksAndSlidersFollowAFingerInTheFrameItMoves) {
  Joystick& stick = Widget("Stick", Vec2(100, 100), Vec2(200, 200)).AddComponent<Joystick>();
  stick.radius = 60;  // 90 pixels around (300, 300)
  Slider& slider = Widget("Slider", Vec2(600, 100), Vec2(200, 40)).AddComponent<Slider>();
  // pixels 900..1200 across

  world.input().BeginTouch(1, Vec2(300, 300));
  world.input().MoveTouch(1, Vec2(345, 300));
  world.input().BeginTouch(2, Vec2(900, 180));
  world.input().MoveTouch(2, Vec2(1125, 180));
  world.Frame(0.02f);
  EXPECT_NEAR(stick.Horizontal(), 0.5f, 1e-5f);
  EXPECT_NEAR(slider.Value(), 0.75f, 1e-5f);

  // A floating stick still centres where the finger went down.
  world.input().EndTouch(1);
  world.Frame(0.02f);
  stick.floating = true;
  world.input().BeginTouch(1, Vec2(250, 250));
  world.input().MoveTouch(1, Vec2(250, 295));
  world.Frame(0.02f);
  EXPECT_NEAR(stick.Vertical(), 0.5f, 1e-5f);
  EXPECT_NEAR(stick.Horizontal(), 0, 1e-5f);
}

// A widget's transform is its place on the screen: its position is where it is drawn, and
// moving the transform (directly or step by step toward another widget) moves it there.
TEST_F(UiTest, AWidgetsTransformIsItsPlaceOnScreen) {
  // Scaled 1.5 (1920 wide screen for a 1280 wide canvas).
  Object& holder = Widget("GasHolder", Vec2(100, 100), Vec2(200, 100));
  Object& button = Widget("Gas", Vec2(20, 10), Vec2(50, 50), &holder);
  Object& target = Widget("CarGasPos", Vec2(700, 300), Vec2(10, 10));
  target.GetComponent<RectTransform>()->pivot = Vec2(0.5f, 0.5f);

  EXPECT_EQ(holder.transform.Position(), Vec3(150, 150, 0));  // its pivot, bottom-left
  EXPECT_EQ(button.transform.Position(), Vec3(180, 165, 0));
  EXPECT_EQ(target.transform.Position(), Vec3(1050, 450, 0));  // its centre
  EXPECT_EQ(button.transform.LocalPosition(), Vec3(30, 15, 0));

  holder.transform.SetPosition(Vec3(450, 300, 0));
  EXPECT_EQ(holder.transform.Position(), Vec3(450, 300, 0));
  EXPECT_EQ(holder.GetComponent<RectTransform>()->anchoredPosition, Vec2(300, 200));
  EXPECT_EQ(ScreenRectOf(holder)->x, 450);
  EXPECT_EQ(button.transform.Position(), Vec3(480, 315, 0));  // children go along

  // Moved toward the target at 600 pixels a second: 12 a frame, until it is there.
  int frames = 0;
  while (Distance(holder.transform.Position(), target.transform.Position()) > 1e-3f &&
         frames < 200) {
    holder.transform.SetPosition(
        MoveTowards(holder.transform.Position(), target.transform.Position(), 600 * 0.02f));
    world.Frame(0.02f);
    ++frames;
  }
  EXPECT_NEAR(ScreenRectOf(holder)->x, 1050, 1e-3f);
  EXPECT_NEAR(ScreenRectOf(holder)->y, 450, 1e-3f);
  EXPECT_EQ(frames, 52);  // 618 pixels away at 12 a frame

  // The layout follows the screen: a bigger screen moves where it is drawn and read.
  holder.transform.SetLocalPosition(Vec3(0, 0, 0));  // onto its parent, the interface
  world.device().screenWidth = 3840;
  world.device().screenHeight = 2160;
  const Rect drawn = *ScreenRectOf(holder);
  EXPECT_EQ(drawn.x, 0);
  EXPECT_EQ(holder.transform.Position(), Vec3(drawn.x, drawn.y, 0));
  holder.transform.SetLocalPosition(Vec3(300, 150, 0));
  EXPECT_EQ(holder.GetComponent<RectTransform>()->anchoredPosition, Vec2(100, 50));

  // The canvas's own object, and widgets on a panel in the scene, keep their scene poses.
  root.AddComponent<RectTransform>();
  root.transform.SetPosition(Vec3(5, 6, 7));
  EXPECT_EQ(root.transform.Position(), Vec3(5, 6, 7));
  Object& board = world.CreateObject("PriceBoard");
  board.AddComponent<Canvas>().renderMode = CanvasRenderMode::WorldSpace;
  Object& price = world.CreateObject("Price", &board);
  price.AddComponent<RectTransform>();
  price.transform.SetPosition(Vec3(1, 2, 3));
  EXPECT_EQ(price.transform.Position(), Vec3(1, 2, 3));
}

TEST_F(UiTest, SliderFollowsAPressThatBeganOnIt) {
  // 200 canvas units wide from x = 0: 300 pixels.
  Slider& lever = Widget("Lever", Vec2(0, 0), Vec2(200, 20)).AddComponent<Slider>();
  lever.SetRange(-1, 1);
  world.input().BeginTouch(0, Vec2(225, 15));
  world.Frame(0.02f);
  EXPECT_NEAR(lever.Value(), 0.5f, 1e-5f);
  world.input().MoveTouch(0, Vec2(-50, 500));  // dragging past the end holds at the end
  world.Frame(0.02f);
  EXPECT_FLOAT_EQ(lever.Value(), -1);

  lever.direction = SliderDirection::BottomToTop;
  lever.interactable = false;
  world.input().EndTouch(0);
  world.Frame(0.02f);
  TapAndRelease(Vec2(150, 15));
  EXPECT_FLOAT_EQ(lever.Value(), -1);
}

TEST_F(UiTest, RichTextIsSplitIntoStyledRuns) {
  const Color base = Color::White();
  const Color red = Color::Red();
  const auto runs = ParseRichText("Get <color=#ff0000><b>500</b> coins</color>!", base);
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0], (TextRun{"Get ", base, false, false, 0}));
  EXPECT_EQ(runs[1], (TextRun{"500", red, true, false, 0}));
  EXPECT_EQ(runs[2], (TextRun{" coins", red, false, false, 0}));
  EXPECT_EQ(runs[3], (TextRun{"!", base, false, false, 0}));

  struct Case {
    const char* rich;
    const char* plain;
  };
  for (const Case c : {
           Case{"<b>bold</b> <i>it</i> <size=20>big</size>", "bold it big"},
           Case{"<color=#00ff0080>half green</color>", "half green"},
           Case{"<color=red>named</color>", "named"},
           Case{"a < b and c > d", "a < b and c > d"},  // not tags
           Case{"<u>unknown</u>", "<u>unknown</u>"},
           Case{"</b>stray close", "</b>stray close"},
           Case{"<color=#zzzzzz>bad</color>", "<color=#zzzzzz>bad</color>"},
           Case{"<b>unclosed", "unclosed"},
           Case{"", ""},
       }) {
    EXPECT_EQ(StripRichText(c.rich), c.plain) << c.rich;
  }
  EXPECT_EQ(ParseRichText("<color=#00ff0080>x</color>").front().color,
            Color(0, 1, 0, 128 / 255.0f));
  EXPECT_EQ(ParseRichText("<size=20>x</size>").front().size, 20);
}

TEST_F(UiTest, TextShowsTagsOnlyWithoutRichText) {
  Text& text = world.CreateObject("label").AddComponent<Text>();
  text.text = "<b>750</b>/1000 HP";
  EXPECT_EQ(text.DisplayText(), "750/1000 HP");
  text.supportRichText = false;
  EXPECT_EQ(text.DisplayText(), "<b>750</b>/1000 HP");
  ASSERT_EQ(text.Runs().size(), 1u);
  EXPECT_EQ(text.Runs()[0].color, text.color);

  // The pulse of a loading text writes alpha alone.
  std::string error;
  ASSERT_TRUE(Describe(text).FindProperty("colorAlpha")->set(Value(0.25f), error));
  EXPECT_FLOAT_EQ(text.color.a, 0.25f);
}

TEST_F(UiTest, GuiLabelsAreCollectedPerPass) {
  Object& o = world.CreateObject("counter");
  o.AddComponent<UiTestLabel>();
  world.Frame(0.02f);  // started
  auto& labels = world.GetService<GuiLabels>();
  ASSERT_EQ(labels.Collect().size(), 1u);
  EXPECT_EQ(labels.Collect().size(), 1u);  // a second pass replaces, not adds
  ASSERT_NE(labels.Find("fps"), nullptr);
  EXPECT_EQ(labels.Find("fps")->fontSize, 18);
  EXPECT_EQ(labels.Find("fps")->color, Color::Red());

  o.SetActive(false);
  EXPECT_TRUE(labels.Collect().empty());
}

}  // namespace
}  // namespace roam::platform
