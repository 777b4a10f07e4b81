#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/scene/world.h"

namespace roam::platform {
namespace {

constexpr float kDt = 0.02f;

struct Edges {
  bool held, down, up;
  bool operator==(const Edges&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Edges& e) {
  return os << "{held " << e.held << ", down " << e.down << ", up " << e.up << "}";
}

Edges KeyEdges(const Input& in, std::string_view key) {
  return {in.GetKey(key), in.GetKeyDown(key), in.GetKeyUp(key)};
}
Edges ButtonEdges(const Input& in, std::string_view name) {
  return {in.GetButton(name), in.GetButtonDown(name), in.GetButtonUp(name)};
}
Edges MouseEdges(const Input& in, int button) {
  return {in.GetMouseButton(button), in.GetMouseButtonDown(button), in.GetMouseButtonUp(button)};
}

TEST(InputTest, KeyEdgesAcrossFrames) {
  Input in;
  in.PressKey("Y");
  EXPECT_EQ(KeyEdges(in, "Y"), (Edges{false, false, false})) << "nothing before the frame";
  in.BeginFrame(kDt);
  EXPECT_EQ(KeyEdges(in, "Y"), (Edges{true, true, false}));
  EXPECT_TRUE(in.AnyKeyDown());
  in.BeginFrame(kDt);
  EXPECT_EQ(KeyEdges(in, "Y"), (Edges{true, false, false}));
  EXPECT_FALSE(in.AnyKeyDown());
  in.PressKey("Y");  // a repeat while held changes nothing
  in.BeginFrame(kDt);
  EXPECT_EQ(KeyEdges(in, "Y"), (Edges{true, false, false}));
  in.ReleaseKey("Y");
  in.BeginFrame(kDt);
  EXPECT_EQ(KeyEdges(in, "Y"), (Edges{false, false, true}));
  in.BeginFrame(kDt);
  EXPECT_EQ(KeyEdges(in, "Y"), (Edges{false, false, false}));
}

TEST(InputTest, QuickPressesBetweenFramesAreAllSeen) {
  Input in;
  // Pressed and released between the same two frames: down, then up.
  in.PressKey("Space");
  in.ReleaseKey("Space");
  in.BeginFrame(kDt);
  EXPECT_EQ(KeyEdges(in, "Space"), (Edges{true, true, false}));
  EXPECT_EQ(ButtonEdges(in, "Jump"), (Edges{true, true, false}));
  in.BeginFrame(kDt);
  EXPECT_EQ(KeyEdges(in, "Space"), (Edges{false, false, true}));
  EXPECT_EQ(ButtonEdges(in, "Jump"), (Edges{false, false, true}));
  in.BeginFrame(kDt);
  EXPECT_EQ(KeyEdges(in, "Space"), (Edges{false, false, false}));

  // Released and pressed again while held: up, then down.
  in.PressKey("E");
  in.BeginFrame(kDt);
  in.ReleaseKey("E");
  in.PressKey("E");
  in.BeginFrame(kDt);
  EXPECT_EQ(KeyEdges(in, "E"), (Edges{false, false, true}));
  in.BeginFrame(kDt);
  EXPECT_EQ(KeyEdges(in, "E"), (Edges{true, true, false}));

  // Two taps between frames: down, up, down, up over four frames.
  in.ReleaseKey("E");
  in.BeginFrame(kDt);
  in.PressKey("R");
  in.ReleaseKey("R");
  in.PressKey("R");
  in.ReleaseKey("R");
  const Edges expected[] = {{true, true, false},
                            {false, false, true},
                            {true, true, false},
                            {false, false, true},
                            {false, false, false}};
  for (const Edges& e : expected) {
    in.BeginFrame(kDt);
    EXPECT_EQ(KeyEdges(in, "R"), e);
  }
}

TEST(InputTest, KeyNamesAreExact) {
  for (const char* name : {"A",
                           "Z",
                           "0",
                           "9",
                           "Space",
                           "Escape",
                           "Return",
                           "Tab",
                           "Backspace",
                           "LeftShift",
                           "RightShift",
                           "LeftControl",
                           "RightControl",
                           "LeftAlt",
                           "RightAlt",
                           "UpArrow",
                           "DownArrow",
                           "LeftArrow",
                           "RightArrow",
                           "F1",
                           "F12"}) {
    EXPECT_TRUE(Input::IsKeyName(name)) << name;
  }
  for (const char* name : {"a", "space", "SPACE", "F13", "F0", "Enter", "", "AA", "Mouse0"}) {
    EXPECT_FALSE(Input::IsKeyName(name)) << name;
  }
  EXPECT_EQ(KeyNames().size(), 63u);

  Input in;
  in.PressKey("y");  // not a key: ignored
  in.PressKey("Y");
  in.BeginFrame(kDt);
  EXPECT_TRUE(in.GetKey("Y"));
  EXPECT_FALSE(in.GetKey("y"));
  EXPECT_FALSE(in.GetKeyDown("y"));
}

TEST(InputTest, ButtonsFollowTheirKeysMouseAndDirectPresses) {
  Input in;
  in.PressKey("LeftControl");
  in.BeginFrame(kDt);
  EXPECT_EQ(ButtonEdges(in, "Fire1"), (Edges{true, true, false}));
  // The mouse joining in while the key is held is no new press of the button.
  in.PressMouseButton(0);
  in.BeginFrame(kDt);
  EXPECT_EQ(ButtonEdges(in, "Fire1"), (Edges{true, false, false}));
  EXPECT_EQ(MouseEdges(in, 0), (Edges{true, true, false}));
  in.ReleaseKey("LeftControl");
  in.BeginFrame(kDt);
  EXPECT_EQ(ButtonEdges(in, "Fire1"), (Edges{true, false, false}));
  in.ReleaseMouseButton(0);
  in.BeginFrame(kDt);
  EXPECT_EQ(ButtonEdges(in, "Fire1"), (Edges{false, false, true}));

  // Pressed directly, as the scripted button steps do.
  EXPECT_TRUE(in.PressButton("Jump"));
  in.BeginFrame(kDt);
  EXPECT_EQ(ButtonEdges(in, "Jump"), (Edges{true, true, false}));
  EXPECT_FALSE(in.GetKey("Space"));
  EXPECT_TRUE(in.ReleaseButton("Jump"));
  in.BeginFrame(kDt);
  EXPECT_EQ(ButtonEdges(in, "Jump"), (Edges{false, false, true}));

  EXPECT_TRUE(in.PressButton("Mouse1"));
  in.BeginFrame(kDt);
  EXPECT_EQ(MouseEdges(in, 1), (Edges{true, true, false}));
  EXPECT_FALSE(in.GetButton("Fire1")) << "only the left button fires";

  EXPECT_FALSE(in.PressButton("Fire2"));
  EXPECT_FALSE(Input::IsButtonName("jump"));
  EXPECT_FALSE(in.GetButton("Unknown"));
  EXPECT_FALSE(in.GetMouseButton(7));
  in.PressMouseButton(-1);  // ignored
  in.BeginFrame(kDt);
}

// Frames of kDt until the axis reads `target`; -1 when it has not after 200 frames.
int FramesUntil(Input& in, std::string_view axis, float target) {
  for (int frame = 1; frame <= 200; ++frame) {
    in.BeginFrame(kDt);
    if (in.GetAxis(axis) == target) return frame;
  }
  return -1;
}

TEST(InputTest, KeyboardAxesSmoothTowardTheKeysAndBack) {
  Input in;
  in.PressKey("D");
  in.BeginFrame(kDt);
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 3 * kDt);
  EXPECT_EQ(in.GetAxisRaw("Horizontal"), 1);
  // 3 per second: full after a third of a second.
  EXPECT_NEAR(FramesUntil(in, "Horizontal", 1.0f), 16, 1);
  EXPECT_EQ(in.GetAxis("Horizontal"), 1.0f) << "never past the target";

  in.ReleaseKey("D");
  in.BeginFrame(kDt);
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 1 - 3 * kDt);
  EXPECT_EQ(in.GetAxisRaw("Horizontal"), 0);
  EXPECT_NEAR(FramesUntil(in, "Horizontal", 0.0f), 16, 1);

  // Reversing snaps through 0 before moving the other way.
  in.PressKey("UpArrow");
  for (int i = 0; i < 10; ++i) in.BeginFrame(kDt);
  ASSERT_GT(in.GetAxis("Vertical"), 0.5f);
  in.ReleaseKey("UpArrow");
  in.PressKey("S");
  in.BeginFrame(kDt);
  EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), -3 * kDt);
  EXPECT_EQ(in.GetAxisRaw("Vertical"), -1);

  // Opposite keys together cancel out.
  in.PressKey("W");
  in.BeginFrame(kDt);
  EXPECT_EQ(in.GetAxisRaw("Vertical"), 0);

  // The smoothing rates come from the settings.
  Input tuned;
  tuned.SetTuning(10, 1, 0.1f);
  tuned.PressKey("LeftArrow");
  tuned.BeginFrame(0.05f);
  EXPECT_FLOAT_EQ(tuned.GetAxis("Horizontal"), -0.5f);
  tuned.ReleaseKey("LeftArrow");
  tuned.BeginFrame(0.1f);
  EXPECT_FLOAT_EQ(tuned.GetAxis("Horizontal"), -0.4f);
}

TEST(InputTest, AxisOverrideIsExactUntilChangedOrCleared) {
  Input in;
  EXPECT_TRUE(in.SetAxisOverride("Vertical", 0.37f));
  EXPECT_EQ(in.GetAxis("Vertical"), 0) << "applied by the next frame";
  in.BeginFrame(kDt);
  EXPECT_EQ(in.GetAxis("Vertical"), 0.37f);
  EXPECT_EQ(in.GetAxisRaw("Vertical"), 0.37f);
  // Keys do not move an overridden axis, and it holds frame after frame.
  in.PressKey("S");
  for (int i = 0; i < 50; ++i) in.BeginFrame(kDt);
  EXPECT_EQ(in.GetAxis("Vertical"), 0.37f);
  in.SetAxisOverride("Vertical", -1);
  in.BeginFrame(kDt);
  EXPECT_EQ(in.GetAxis("Vertical"), -1.0f);
  // Cleared: the keys take over, smoothly from where the value was.
  in.ReleaseKey("S");
  in.ClearAxisOverride("Vertical");
  in.BeginFrame(kDt);
  EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), -1 + 3 * kDt);
  EXPECT_EQ(in.GetAxisRaw("Vertical"), 0);

  in.SetAxisOverride("Mouse X", 2.5f);
  in.AddMouseDelta({40, 0});
  in.BeginFrame(kDt);
  EXPECT_EQ(in.GetAxis("Mouse X"), 2.5f);

  EXPECT_FALSE(in.SetAxisOverride("Throttle", 1));
  EXPECT_EQ(in.GetAxis("Throttle"), 0);
  EXPECT_EQ(in.GetAxisRaw("horizontal"), 0);
}

TEST(InputTest, MouseAxesAreTheFramesDeltaScaled) {
  Input in;
  in.AddMouseDelta({10, -4});
  in.AddMouseDelta({5, 0});
  in.BeginFrame(kDt);
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 1.5f);
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse Y"), -0.4f);
  EXPECT_FLOAT_EQ(in.GetAxisRaw("Mouse X"), 1.5f);
  in.BeginFrame(kDt);
  EXPECT_EQ(in.GetAxis("Mouse X"), 0) << "no movement, no axis";

  in.MovePointer({300, 200});
  EXPECT_EQ(in.PointerPosition(), Vec2(0, 0));
  in.BeginFrame(kDt);
  EXPECT_EQ(in.PointerPosition(), Vec2(300, 200));
  EXPECT_EQ(in.GetAxis("Mouse X"), 0) << "placing the pointer is no mouse movement";
}

struct Phase {
  int finger;
  TouchPhase phase;
  Vec2 position;
  Vec2 delta;
};

void ExpectTouches(const Input& in, std::initializer_list<Phase> expected, int frame) {
  SCOPED_TRACE("frame " + std::to_string(frame));
  ASSERT_EQ(in.Touches().size(), expected.size());
  std::size_t i = 0;
  for (const Phase& e : expected) {
    const Touch& t = in.Touches()[i++];
    EXPECT_EQ(t.fingerId, e.finger);
    EXPECT_EQ(t.phase, e.phase);
    EXPECT_EQ(t.position, e.position);
    EXPECT_EQ(t.deltaPosition, e.delta);
  }
}

TEST(InputTest, TouchPhasesAdvanceFrameByFrame) {
  using enum TouchPhase;
  Input in;
  in.BeginTouch(3, {100, 100});
  in.BeginFrame(kDt);
  ExpectTouches(in, {{3, Began, {100, 100}, {}}}, 1);
  in.BeginFrame(kDt);
  ExpectTouches(in, {{3, Stationary, {100, 100}, {}}}, 2);
  // Several moves in one frame make one Moved with their sum.
  in.MoveTouch(3, {110, 100});
  in.MoveTouch(3, {120, 95});
  in.BeginTouch(5, {500, 50});
  in.BeginFrame(kDt);
  ExpectTouches(in, {{3, Moved, {120, 95}, {20, -5}}, {5, Began, {500, 50}, {}}}, 3);
  in.EndTouch(3);
  in.BeginFrame(kDt);
  ExpectTouches(in, {{3, Ended, {120, 95}, {}}, {5, Stationary, {500, 50}, {}}}, 4);
  in.BeginFrame(kDt);
  ExpectTouches(in, {{5, Stationary, {500, 50}, {}}}, 5);

  // Begun, moved and ended between two frames: each phase still gets a frame.
  in.EndTouch(5);
  in.BeginFrame(kDt);
  in.BeginFrame(kDt);
  in.BeginTouch(1, {10, 10});
  in.MoveTouch(1, {30, 10});
  in.EndTouch(1);
  in.BeginFrame(kDt);
  // Moves right after the begin show at once, so a stick or slider follows in that frame.
  ExpectTouches(in, {{1, Began, {30, 10}, {20, 0}}}, 6);
  EXPECT_EQ(in.Touches()[0].StartPosition(), Vec2(10, 10));
  in.BeginFrame(kDt);
  ExpectTouches(in, {{1, Ended, {30, 10}, {}}}, 7);
  in.BeginFrame(kDt);
  ExpectTouches(in, {}, 8);

  // Moves and ends of fingers that are not down are ignored.
  in.MoveTouch(9, {1, 1});
  in.EndTouch(9);
  in.BeginFrame(kDt);
  ExpectTouches(in, {}, 9);
}

TEST(InputTest, TapPressesAtAPositionForOneFrame) {
  using enum TouchPhase;
  Input in;
  in.BeginTouch(0, {5, 5});  // a finger already down keeps its number
  in.BeginFrame(kDt);
  in.Tap({640, 360});
  in.BeginFrame(kDt);
  EXPECT_EQ(in.PointerPosition(), Vec2(640, 360));
  EXPECT_EQ(MouseEdges(in, 0), (Edges{true, true, false}));
  EXPECT_EQ(ButtonEdges(in, "Fire1"), (Edges{true, true, false}));
  ExpectTouches(in, {{0, Stationary, {5, 5}, {}}, {1, Began, {640, 360}, {}}}, 1);
  in.BeginFrame(kDt);
  EXPECT_EQ(MouseEdges(in, 0), (Edges{false, false, true}));
  ExpectTouches(in, {{0, Stationary, {5, 5}, {}}, {1, Ended, {640, 360}, {}}}, 2);
  in.BeginFrame(kDt);
  EXPECT_EQ(MouseEdges(in, 0), (Edges{false, false, false}));
  ExpectTouches(in, {{0, Stationary, {5, 5}, {}}}, 3);

  // Two taps fed together are two presses.
  in.Tap({1, 1});
  in.Tap({2, 2});
  int downs = 0;
  for (int i = 0; i < 6; ++i) {
    in.BeginFrame(kDt);
    downs += in.GetMouseButtonDown(0);
  }
  EXPECT_EQ(downs, 2);
  EXPECT_EQ(in.Touches().size(), 1u);
}

TEST(InputTest, ReleaseAllLetsEverythingGo) {
  Input in;
  in.PressKey("W");
  in.PressMouseButton(2);
  in.BeginTouch(0, {1, 1});
  in.BeginFrame(kDt);
  in.ReleaseAll();
  in.BeginFrame(kDt);
  EXPECT_TRUE(in.GetKeyUp("W"));
  EXPECT_TRUE(in.GetMouseButtonUp(2));
  ASSERT_EQ(in.Touches().size(), 1u);
  EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Ended);
}

}  // namespace
}  // namespace roam::platform

namespace roam::platform {
namespace {

// Counts what its physics steps and frames see of one key and one button.
class StepEdgeCounter : public Component {
  ROAM_COMPONENT(StepEdgeCounter)
 public:
  int stepDowns = 0, stepUps = 0, stepButtonDowns = 0, stepMouseUps = 0;
  int frameDowns = 0, frameUps = 0;
  void OnPhysicsStep() override {
    const Input& in = world().input();
    stepDowns += in.GetKeyDown("Y");
    stepUps += in.GetKeyUp("Y");
    stepButtonDowns += in.GetButtonDown("Jump");
    stepMouseUps += in.GetMouseButtonUp(0);
  }
  void OnFrame() override {
    frameDowns += world().input().GetKeyDown("Y");
    frameUps += world().input().GetKeyUp("Y");
  }
};

// Presses and releases made at every frame rate are each seen by exactly one physics step
// (the first after them), and by exactly one frame.
TEST(InputPhysicsStepTest, EveryChangeIsSeenByExactlyOneStep) {
  for (const float fps : {144.0f, 60.0f, 50.0f, 33.0f, 25.0f, 10.0f}) {
    World world;
    auto& counter = world.CreateObject("Counter").AddComponent<StepEdgeCounter>();
    const float dt = 1 / fps;
    constexpr int kPresses = 40;
    for (int i = 0; i < kPresses; ++i) {
      world.input().PressKey("Y");
      world.input().PressButton("Jump");
      world.input().PressMouseButton(0);
      world.Frame(dt);
      // Held for a varying number of frames, so presses land at every phase of the step.
      for (int held = 0; held < i % 4; ++held) world.Frame(dt);
      world.input().ReleaseKey("Y");
      world.input().ReleaseButton("Jump");
      world.input().ReleaseMouseButton(0);
      world.Frame(dt);
      world.Frame(dt);
    }
    for (int i = 0; i < 10; ++i) world.Frame(dt);  // the last release reaches a step
    SCOPED_TRACE(fps);
    EXPECT_EQ(counter.stepDowns, kPresses);
    EXPECT_EQ(counter.stepUps, kPresses);
    EXPECT_EQ(counter.stepButtonDowns, kPresses);
    EXPECT_EQ(counter.stepMouseUps, kPresses);
    EXPECT_EQ(counter.frameDowns, kPresses);
    EXPECT_EQ(counter.frameUps, kPresses);
  }
}

// Paused, no step runs: the press waits for the first step after the game goes on.
TEST(InputPhysicsStepTest, APressWhilePausedReachesTheFirstStepAfter) {
  World world;
  auto& counter = world.CreateObject("Counter").AddComponent<StepEdgeCounter>();
  world.SetTimeScale(0);
  world.input().PressKey("Y");
  for (int i = 0; i < 5; ++i) world.Frame(0.02f);
  EXPECT_EQ(counter.stepDowns, 0);
  world.SetTimeScale(1);
  world.Frame(0.02f);
  world.Frame(0.02f);
  EXPECT_EQ(counter.stepDowns, 1);
}

// Names the game reads that are no key, button or axis: read as nothing, logged once each.
TEST(InputTest, UnknownNamesAreLoggedOnce) {
  Log log;
  log.SetEcho(false);
  Input in;
  in.SetLog(&log);
  in.BeginFrame(kDt);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(in.GetKeyDown("y"));  // names are exact
    EXPECT_FALSE(in.GetKey("y"));
    EXPECT_EQ(in.GetAxis("Horizontal "), 0);
    EXPECT_FALSE(in.GetButton("Fire2"));
    EXPECT_FALSE(in.GetMouseButtonDown(7));
    EXPECT_EQ(in.GetAxis("Vertical"), 0);  // a known name logs nothing
  }
  ASSERT_EQ(log.Lines().size(), 4u);
  EXPECT_TRUE(log.Contains("no key named 'y'"));
  EXPECT_TRUE(log.Contains("no axis named 'Horizontal '"));
  EXPECT_TRUE(log.Contains("no button named 'Fire2'"));
  EXPECT_TRUE(log.Contains("no mouse button named '7'"));
}

}  // namespace
}  // namespace roam::platform
