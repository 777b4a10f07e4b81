// The screen interface laid out as the HUD shows it, state by state and on three screen
// sizes: every shown widget lies on the screen, and no two of them overlap.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "characters/player.h"
#include "core/settings.h"
#include "game_fixture.h"
#include "platform/controllers/aeroplane_controller.h"
#include "platform/controllers/aeroplane_user_control_4axis.h"
#include "platform/controllers/car_physics_controller.h"
#include "platform/controllers/helicopter_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/gui_labels.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"
#include "progression/vehicle_shop.h"
#include "vehicles/bike_controller.h"
#include "vehicles/vehicle_manager_old.h"

namespace roam {
namespace {

using namespace roam::platform;
using roam::testing::GameWorld;

struct Placed {
  std::string name;
  Rect rect;
};

// The panels drawn over the play interface while they are up, each in its layer: the
// widgets of a layer must stay apart from each other and inside the screen, but may cover
// the interface below. The card panel and the unlock panel come up together, so they
// share one. (The first-run help is not among them: the game goes on under it.)
struct Dialog {
  const char* name;
  int layer;
};
constexpr Dialog kDialogs[] = {
    {"PauseObj", 1}, {"ChallengeCompleteHolder", 2}, {"NoMoney", 3},
    {"Holder", 4},   {"UnlockVehicleShowUI", 4},     {"TransitionHolder", 5}};
constexpr int kLayers = 6;  // the play interface is layer 0

int LayerOf(const Object& object, int parentLayer) {
  for (const Dialog& dialog : kDialogs) {
    if (object.name == dialog.name) return dialog.layer;
  }
  return parentLayer;
}

bool Draws(const Object& object) {
  return object.GetComponent<Button>() || object.GetComponent<Slider>() ||
         object.GetComponent<Joystick>() || object.GetComponent<Image>() ||
         object.GetComponent<Text>();
}

bool CoversScreen(const Rect& rect, const Rect& screen) {
  return rect.x <= screen.x && rect.y <= screen.y && rect.xMax() >= screen.xMax() &&
         rect.yMax() >= screen.yMax();
}

using Layers = std::vector<std::vector<Placed>>;

// An object of the interface by name, hidden ones included.
Object* FindBelow(Object& root, std::string_view name) {
  if (root.name == name) return &root;
  for (Object* child : root.transform.Children()) {
    if (Object* found = FindBelow(*child, name)) return found;
  }
  return nullptr;
}

// The shown widgets below `object`, by layer: a widget's own children (a caption, a lamp,
// a knob) are part of it; a veil over the whole screen is looked through, and so is a
// dialog's panel, the background of what it holds.
void Collect(const Object& object, const Rect& screen, int parentLayer, Layers& layers) {
  if (!object.ActiveSelf()) return;
  const int layer = LayerOf(object, parentLayer);
  const auto rect = ScreenRectOf(object);
  if (layer == parentLayer && Draws(object) && rect && !CoversScreen(*rect, screen)) {
    layers[static_cast<std::size_t>(layer)].push_back({object.name, *rect});
    return;
  }
  for (const Object* child : object.transform.Children()) Collect(*child, screen, layer, layers);
}

bool Overlap(const Rect& a, const Rect& b) {
  constexpr float kTouch = 0.5f;  // edges that meet do not overlap
  return a.x + kTouch < b.xMax() && b.x + kTouch < a.xMax() && a.y + kTouch < b.yMax() &&
         b.y + kTouch < a.yMax();
}

std::string Describe(const Placed& p) {
  return p.name + " [" + std::to_string(static_cast<int>(p.rect.x)) + ".." +
         std::to_string(static_cast<int>(p.rect.xMax())) + " x " +
         std::to_string(static_cast<int>(p.rect.y)) + ".." +
         std::to_string(static_cast<int>(p.rect.yMax())) + "]";
}

void ExpectApartAndOnScreen(const std::vector<Placed>& layer, const Rect& screen,
                            const std::string& where) {
  for (std::size_t i = 0; i < layer.size(); ++i) {
    const Rect& r = layer[i].rect;
    EXPECT_TRUE(r.x >= screen.x - 0.5f && r.y >= screen.y - 0.5f &&
                r.xMax() <= screen.xMax() + 0.5f && r.yMax() <= screen.yMax() + 0.5f)
        << where << ": " << Describe(layer[i]) << " leaves the screen";
    for (std::size_t j = i + 1; j < layer.size(); ++j) {
      EXPECT_FALSE(Overlap(r, layer[j].rect))
          << where << ": " << Describe(layer[i]) << " overlaps " << Describe(layer[j]);
    }
  }
}

// The game controller, a player, and a vehicle of each kind the HUD tells apart.
struct LayoutWorld : GameWorld {
  explicit LayoutWorld(int width, int height)
      : GameWorld(
            [](World& w) {
              Object& player = w.CreateObject("ThePlayer");
              player.tag = "Player";
              player.AddComponent<Player>();
              Object& car = w.CreateObject("Car");
              car.AddComponent<CarPhysicsController>();
              car.AddComponent<VehicleManagerOld>();
              Object& bike = w.CreateObject("Bike");
              bike.AddComponent<BikeController>();
              bike.AddComponent<VehicleManagerOld>();
              Object& plane = w.CreateObject("Plane");
              plane.AddComponent<AeroplaneController>();
              plane.AddComponent<AeroplaneUserControl4Axis>();
              plane.AddComponent<VehicleManagerOld>();
              Object& chopper = w.CreateObject("Chopper");
              chopper.AddComponent<HelicopterController>();
              chopper.AddComponent<VehicleManagerOld>();
              w.CreateObject("Cart").AddComponent<VehicleManagerOld>();  // a kind not told apart
              w.CreateObject("Trailer");
              w.CreateObject("OtherTrailer");
            },
            Options(width, height)) {
    Frames(1);
  }

  static WorldOptions Options(int width, int height) {
    WorldOptions options;
    options.device.screenWidth = width;
    options.device.screenHeight = height;
    return options;
  }

  Player& ThePlayer() { return *world.Find("ThePlayer")->GetComponent<Player>(); }

  // In `vehicle` with a trailer hitched and another in reach, so both trailer buttons show.
  void Ride(const char* vehicle) {
    Player& p = ThePlayer();
    p.TheVehicle = world.Find(vehicle);
    p.TempVeh = p.TheVehicle;
    p.InVehicle = true;
    p.TheVehicle->GetComponent<VehicleManagerOld>()->TheP = &p;
    p.TheVehicle->GetComponent<VehicleManagerOld>()->TheTrailer = world.Find("Trailer");
    Manager().TrailerToBe = world.Find("OtherTrailer");
    // Long enough for the throttle block to reach its place.
    Run(12);
  }

  // Every layer shown now, with the immediate-mode labels (the motorbike's speed and gear)
  // among the interface's own widgets.
  void Check(const std::string& where) {
    const Device& device = world.device();
    const Rect screen(0, 0, static_cast<float>(device.screenWidth),
                      static_cast<float>(device.screenHeight));
    Layers layers(kLayers);
    Collect(*world.FindWithTag("GameController"), screen, 0, layers);
    const std::string at = std::to_string(device.screenWidth) + "x" +
                           std::to_string(device.screenHeight) + " " + where;
    for (std::size_t i = 0; i < layers.size(); ++i)
      ExpectApartAndOnScreen(layers[i], screen, at + ", layer " + std::to_string(i));
    // The immediate-mode labels (the motorbike's speed, gear, ESP and REAR) stand where the
    // bike puts them, drawn from the top-left of their boxes, one font size high: the
    // widgets keep clear of them.
    for (const GuiLabel& label : world.GetService<GuiLabels>().Collect()) {
      const float height = static_cast<float>(label.fontSize);
      const Placed text{label.text, Rect(label.rect.x, screen.height - label.rect.y - height,
                                         label.rect.width, height)};
      for (const Placed& widget : layers[0]) {
        EXPECT_FALSE(Overlap(text.rect, widget.rect))
            << at << ": " << Describe(widget) << " covers the label " << Describe(text);
      }
    }
  }
};

TEST(ScreenLayoutTest, NoShownWidgetsOverlapInAnyStateOnAnyScreen) {
  struct State {
    const char* name;
    std::function<void(LayoutWorld&)> enter;
    // Panels other components bring up, shown here for the look (their rules are tested
    // with them).
    std::vector<const char*> panels = {};
  };
  const State states[] = {
      {"first run on foot", [](LayoutWorld&) {}},
      {"on foot at a vehicle", [](LayoutWorld& g) { g.ThePlayer().TempVeh = g.world.Find("Car"); }},
      {"in a car", [](LayoutWorld& g) { g.Ride("Car"); }},
      {"on the motorbike", [](LayoutWorld& g) { g.Ride("Bike"); }},
      {"in the aeroplane", [](LayoutWorld& g) { g.Ride("Plane"); }},
      {"in the helicopter", [](LayoutWorld& g) { g.Ride("Chopper"); }},
      {"in a vehicle of another kind", [](LayoutWorld& g) { g.Ride("Cart"); }},
      {"with the engine dead",
       [](LayoutWorld& g) {
         g.world.Find("Car")->GetComponent<VehicleManagerOld>()->Health = 0;
         g.Ride("Car");
       }},
      {"with the full map open",
       [](LayoutWorld& g) {
         g.Ride("Car");
         g.Manager().ToggleMap();
       }},
      {"at a challenge's start", [](LayoutWorld& g) { g.Ride("Car"); }, {"ChallengePrompt"}},
      {"counting down a challenge", [](LayoutWorld& g) { g.Ride("Car"); }, {"CounterStartText"}},
      {"timing a challenge", [](LayoutWorld& g) { g.Ride("Car"); }, {"ChallengeTimeText"}},
      {"a challenge's result", [](LayoutWorld& g) { g.Ride("Car"); }, {"ChallengeCompleteHolder"}},
      {"at a priced vehicle", [](LayoutWorld&) {}, {"BuyPromt"}},
      {"buying it", [](LayoutWorld&) {}, {"BuyPart"}},
      {"short of money", [](LayoutWorld&) {}, {"NoMoney"}},
      {"a card taken and a vehicle won", [](LayoutWorld&) {}, {"Holder", "UnlockVehicleShowUI"}},
      {"in the showroom",
       [](LayoutWorld& g) {
         g.world.FindWithTag("GameController")->GetComponent<VehicleShop>()->ToggleShop();
       }},
      {"paused in a car",
       [](LayoutWorld& g) {
         g.Ride("Car");
         g.Manager().PauseToggle();
       }},
      {"in the settings",
       [](LayoutWorld& g) {
         g.Manager().PauseToggle();
         g.world.FindWithTag("GameController")->GetComponent<roam::Settings>()->OpenSettingsHud();
       }},
  };
  for (const auto& [width, height] : {std::pair{1280, 720}, {1920, 1080}, {800, 600}}) {
    for (const State& state : states) {
      LayoutWorld game(width, height);
      // The first-run help is up in the first state only, as a player closes it to play.
      if (&state != &states[0]) {
        game.world.FindWithTag("GameController")->GetComponent<roam::Settings>()->DisableTutorial();
      }
      state.enter(game);
      game.Frames(2);
      for (const char* panel : state.panels) {
        Object* shown = FindBelow(*game.world.FindWithTag("GameController"), panel);
        ASSERT_NE(shown, nullptr) << panel;
        shown->SetActive(true);
      }
      game.Check(state.name);
    }
  }
}

}  // namespace
}  // namespace roam
