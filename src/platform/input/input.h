#pragma once

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/key_names.h"
#include "platform/math/vec3.h"

namespace roam::platform {

class Log;

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;
  Vec2 position;  // pixels, origin bottom-left of the screen
  // Movement since the previous frame; for a touch that Began this frame, since it began.
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;

  // Where the finger went down, for a touch that Began this frame.
  Vec2 StartPosition() const { return position - deltaPosition; }
};

// Axes, buttons, keys, pointer and touches as the game reads them during a frame.
//
// Sources (the desktop window, scripted runs, tests) feed presses, releases, moves and
// axis values at any time between frames; nothing is visible to the game until the next
// BeginFrame, which applies them in order. Each key, button and finger changes state at
// most once per frame: a press and a release fed between the same two frames show as
// "went down" in the first frame and "went up" in the next.
//
// Inside a physics step (between BeginPhysicsStep and EndPhysicsStep) the went-down and
// went-up reads belong to the step instead: a change is seen by exactly one step, the first
// that runs after it, whatever the frame rate (a frame may run no step or several).
class Input {
 public:
  // ---- Game side: valid for the whole frame after BeginFrame. ----

  // "Horizontal" (A/D, Left/Right arrows), "Vertical" (W/S, Up/Down arrows), smoothed;
  // "Mouse X", "Mouse Y": the mouse movement of the frame times the mouse sensitivity.
  // An axis override replaces the value exactly. Unknown names read 0 and are logged as an
  // error, once per name (as are unknown key, button and mouse-button names below).
  float GetAxis(std::string_view name) const;
  // The same without smoothing: -1, 0 or 1 for the keyboard axes.
  float GetAxisRaw(std::string_view name) const;

  // "Jump" (Space), "Fire1" (left mouse button or LeftControl); also "Mouse0".."Mouse2".
  // Unknown names read false.
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;

  // Key names are exact and case-sensitive (see key_names.h); unknown names read false.
  bool GetKey(std::string_view key) const;
  bool GetKeyDown(std::string_view key) const;
  bool GetKeyUp(std::string_view key) const;

  // 0 left, 1 right, 2 middle; other numbers read false.
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;

  // Pixels, origin bottom-left of the screen.
  Vec2 PointerPosition() const { return pointer_; }
  // The touches of this frame, in the order their fingers began.
  const std::vector<Touch>& Touches() const { return touches_; }
  // True in the frame any key, mouse button or button went down.
  bool AnyKeyDown() const { return anyDown_; }

  // ---- Source side: fed between frames, applied by the next BeginFrame. ----

  // Unknown key names are ignored.
  void PressKey(std::string_view key);
  void ReleaseKey(std::string_view key);
  // "Jump" and "Fire1" directly (held on their own, besides their keys), or
  // "Mouse0".."Mouse2" for the mouse buttons. Returns false for an unknown name.
  bool PressButton(std::string_view name);
  bool ReleaseButton(std::string_view name);
  void PressMouseButton(int button);
  void ReleaseMouseButton(int button);
  // The axis reads exactly this value, unsmoothed, until changed or cleared (the scripted
  // `axis` step). Returns false for a name that is not an axis.
  bool SetAxisOverride(std::string_view axis, float value);
  void ClearAxisOverride(std::string_view axis);
  void MovePointer(Vec2 position);
  void AddMouseDelta(Vec2 delta);
  void BeginTouch(int fingerId, Vec2 position);
  void MoveTouch(int fingerId, Vec2 position);
  void EndTouch(int fingerId);
  // A press at a screen position: the pointer moves there, mouse button 0 and a touch
  // begin in the next frame and end in the frame after.
  void Tap(Vec2 position);
  // Releases every held key and button and ends every touch (e.g. the window lost focus).
  void ReleaseAll();

  // The keyboard axis smoothing (units per second toward the keys' target and back to 0)
  // and the mouse-axis scale. Defaults 3, 3 and 0.1.
  void SetTuning(float axisSensitivity, float axisGravity, float mouseSensitivity);

  static bool IsKeyName(std::string_view key);
  static bool IsButtonName(std::string_view name);  // what PressButton accepts
  static bool IsAxisName(std::string_view name);    // what SetAxisOverride accepts

  // Where unknown names read by the game are reported (none: not reported).
  void SetLog(Log* log) { log_ = log; }

  // ---- Engine side: step 1 of the frame. ----

  // Applies everything fed since the last frame, computes the went-down and went-up
  // flags, and advances the axis smoothing by the unscaled frame delta.
  void BeginFrame(float unscaledDt);
  // Step 3, around each physics step: the step takes every change not yet seen by a step.
  void BeginPhysicsStep();
  void EndPhysicsStep();

 private:
  // Every on/off control in one table: the keys, then the mouse buttons, then the buttons
  // that can be held directly.
  static constexpr int kMouseButtons = 3;
  static constexpr int kFirstMouse = kKeyCount;
  static constexpr int kJumpDirect = kFirstMouse + kMouseButtons;
  static constexpr int kFire1Direct = kJumpDirect + 1;
  static constexpr int kControlCount = kFire1Direct + 1;
  static constexpr int kButtonCount = 5;
  // The went-down and went-up flags of every control, then of every named button (a
  // button composes several controls, so it has edges of its own).
  static constexpr int kEdgeCount = kControlCount + kButtonCount;
  struct Edges {
    std::array<bool, kEdgeCount> down{};
    std::array<bool, kEdgeCount> up{};
  };

  enum class Axis { Horizontal, Vertical, MouseX, MouseY, Count };
  static constexpr int kAxisCount = static_cast<int>(Axis::Count);

  struct ControlEvent {
    int control;
    bool down;
  };
  enum class TouchEventKind { Begin, Move, End };
  struct TouchEvent {
    int fingerId;
    TouchEventKind kind;
    Vec2 position;
  };
  struct AxisEvent {
    int axis;
    bool set;
    float value;
  };
  struct AxisState {
    float value = 0;  // smoothed keyboard value
    float raw = 0;
    bool overridden = false;
    float overrideValue = 0;
  };

  // The named buttons: Jump, Fire1, Mouse0..Mouse2.
  enum class Button { Jump, Fire1, Mouse0, Mouse1, Mouse2 };

  static int AxisIndex(std::string_view name);
  static int ButtonIndex(std::string_view name);
  static int DirectControlOf(Button button);
  static bool ButtonHeld(Button button, const std::array<bool, kControlCount>& state);
  void QueueControl(int control, bool down);
  void ApplyControlEvents();
  void ApplyTouchEvents();
  void AdvanceAxes(float dt);
  void ComputeFrameEdges();
  const Edges& CurrentEdges() const { return inPhysicsStep_ ? stepEdges_ : frameEdges_; }
  // `index`, after logging the name as unknown the first time when it is negative.
  int Known(int index, std::string_view what, std::string_view name) const;
  // The control of a mouse button number, or -1 (logged once) for no such button.
  int KnownMouseButton(int button) const;
  int FreeFingerId() const;

  // Fed since the last frame.
  std::vector<ControlEvent> pendingControls_;
  std::vector<TouchEvent> pendingTouches_;
  std::vector<AxisEvent> pendingAxes_;
  Vec2 pendingPointer_;
  bool pointerMoved_ = false;
  Vec2 pendingMouseDelta_;

  // This frame and the one before.
  std::array<bool, kControlCount> held_{};
  std::array<bool, kControlCount> wasHeld_{};
  Edges frameEdges_;   // this frame's changes
  Edges unseenEdges_;  // changes no physics step has seen yet
  Edges stepEdges_;    // what the running physics step sees
  bool inPhysicsStep_ = false;
  std::array<AxisState, kAxisCount> axes_{};
  Vec2 mouseDelta_;
  Vec2 pointer_;
  std::vector<Touch> touches_;
  bool anyDown_ = false;

  float axisSensitivity_ = 3;
  float axisGravity_ = 3;
  float mouseSensitivity_ = 0.1f;

  Log* log_ = nullptr;
  mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace roam::platform
