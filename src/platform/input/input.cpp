#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace roam::platform {
namespace {

constexpr std::array<std::string_view, 4> kAxisNames = {"Horizontal", "Vertical", "Mouse X",
                                                        "Mouse Y"};
constexpr std::array<std::string_view, 5> kButtonNames = {"Jump", "Fire1", "Mouse0", "Mouse1",
                                                          "Mouse2"};

float StepToward(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace

// ---- Name tables ----

bool Input::IsKeyName(std::string_view key) {
  return KeyIndex(key) >= 0;
}

bool Input::IsButtonName(std::string_view name) {
  return ButtonIndex(name) >= 0;
}

bool Input::IsAxisName(std::string_view name) {
  return AxisIndex(name) >= 0;
}

int Input::AxisIndex(std::string_view name) {
  for (int i = 0; i < kAxisCount; ++i) {
    if (kAxisNames[i] == name) return i;
  }
  return -1;
}

int Input::ButtonIndex(std::string_view name) {
  for (int i = 0; i < static_cast<int>(kButtonNames.size()); ++i) {
    if (kButtonNames[i] == name) return i;
  }
  return -1;
}

// The control a source holds when it presses the button itself.
int Input::DirectControlOf(Button button) {
  switch (button) {
    case Button::Jump:
      return kJumpDirect;
    case Button::Fire1:
      return kFire1Direct;
    case Button::Mouse0:
      return kFirstMouse;
    case Button::Mouse1:
      return kFirstMouse + 1;
    case Button::Mouse2:
      return kFirstMouse + 2;
  }
  return kJumpDirect;
}

// Everything that holds a button: its keys, its mouse button and a direct press.
bool Input::ButtonHeld(Button button, const std::array<bool, kControlCount>& state) {
  static const int space = KeyIndex("Space");
  static const int leftControl = KeyIndex("LeftControl");
  switch (button) {
    case Button::Jump:
      return state[kJumpDirect] || state[space];
    case Button::Fire1:
      return state[kFire1Direct] || state[kFirstMouse] || state[leftControl];
    default:
      return state[DirectControlOf(button)];
  }
}

// ---- Game side ----

int Input::Known(int index, std::string_view what, std::string_view name) const {
  if (index < 0 && log_ && reported_.insert(std::string(what) + ":" + std::string(name)).second) {
    log_->Error("input: no " + std::string(what) + " named '" + std::string(name) + "'");
  }
  return index;
}

int Input::KnownMouseButton(int button) const {
  if (button >= 0 && button < kMouseButtons) return kFirstMouse + button;
  return Known(-1, "mouse button", std::to_string(button));
}

float Input::GetAxis(std::string_view name) const {
  const int i = Known(AxisIndex(name), "axis", name);
  if (i < 0) return 0;
  const AxisState& a = axes_[i];
  return a.overridden ? a.overrideValue : a.value;
}

float Input::GetAxisRaw(std::string_view name) const {
  const int i = Known(AxisIndex(name), "axis", name);
  if (i < 0) return 0;
  const AxisState& a = axes_[i];
  return a.overridden ? a.overrideValue : a.raw;
}

bool Input::GetButton(std::string_view name) const {
  const int b = Known(ButtonIndex(name), "button", name);
  return b >= 0 && ButtonHeld(static_cast<Button>(b), held_);
}

bool Input::GetButtonDown(std::string_view name) const {
  const int b = Known(ButtonIndex(name), "button", name);
  return b >= 0 && CurrentEdges().down[kControlCount + b];
}

bool Input::GetButtonUp(std::string_view name) const {
  const int b = Known(ButtonIndex(name), "button", name);
  return b >= 0 && CurrentEdges().up[kControlCount + b];
}

bool Input::GetKey(std::string_view key) const {
  const int k = Known(KeyIndex(key), "key", key);
  return k >= 0 && held_[k];
}

bool Input::GetKeyDown(std::string_view key) const {
  const int k = Known(KeyIndex(key), "key", key);
  return k >= 0 && CurrentEdges().down[k];
}

bool Input::GetKeyUp(std::string_view key) const {
  const int k = Known(KeyIndex(key), "key", key);
  return k >= 0 && CurrentEdges().up[k];
}

bool Input::GetMouseButton(int button) const {
  const int c = KnownMouseButton(button);
  return c >= 0 && held_[c];
}

bool Input::GetMouseButtonDown(int button) const {
  const int c = KnownMouseButton(button);
  return c >= 0 && CurrentEdges().down[c];
}

bool Input::GetMouseButtonUp(int button) const {
  const int c = KnownMouseButton(button);
  return c >= 0 && CurrentEdges().up[c];
}

// ---- Source side ----

void Input::QueueControl(int control, bool down) {
  pendingControls_.push_back({control, down});
}

void Input::PressKey(std::string_view key) {
  int k = KeyIndex(key);
  if (k >= 0) QueueControl(k, true);
}

void Input::ReleaseKey(std::string_view key) {
  int k = KeyIndex(key);
  if (k >= 0) QueueControl(k, false);
}

bool Input::PressButton(std::string_view name) {
  int b = ButtonIndex(name);
  if (b < 0) return false;
  QueueControl(DirectControlOf(static_cast<Button>(b)), true);
  return true;
}

bool Input::ReleaseButton(std::string_view name) {
  int b = ButtonIndex(name);
  if (b < 0) return false;
  QueueControl(DirectControlOf(static_cast<Button>(b)), false);
  return true;
}

void Input::PressMouseButton(int button) {
  if (button >= 0 && button < kMouseButtons) QueueControl(kFirstMouse + button, true);
}

void Input::ReleaseMouseButton(int button) {
  if (button >= 0 && button < kMouseButtons) QueueControl(kFirstMouse + button, false);
}

bool Input::SetAxisOverride(std::string_view axis, float value) {
  int i = AxisIndex(axis);
  if (i < 0) return false;
  pendingAxes_.push_back({i, true, value});
  return true;
}

void Input::ClearAxisOverride(std::string_view axis) {
  int i = AxisIndex(axis);
  if (i >= 0) pendingAxes_.push_back({i, false, 0});
}

void Input::MovePointer(Vec2 position) {
  pendingPointer_ = position;
  pointerMoved_ = true;
}

void Input::AddMouseDelta(Vec2 delta) {
  pendingMouseDelta_ += delta;
}

void Input::BeginTouch(int fingerId, Vec2 position) {
  pendingTouches_.push_back({fingerId, TouchEventKind::Begin, position});
}

void Input::MoveTouch(int fingerId, Vec2 position) {
  pendingTouches_.push_back({fingerId, TouchEventKind::Move, position});
}

void Input::EndTouch(int fingerId) {
  pendingTouches_.push_back({fingerId, TouchEventKind::End, {}});
}

// The lowest finger number that no current or fed touch uses.
int Input::FreeFingerId() const {
  for (int id = 0;; ++id) {
    bool used = std::any_of(touches_.begin(), touches_.end(),
                            [id](const Touch& t) { return t.fingerId == id; }) ||
                std::any_of(pendingTouches_.begin(), pendingTouches_.end(),
                            [id](const TouchEvent& e) { return e.fingerId == id; });
    if (!used) return id;
  }
}

void Input::Tap(Vec2 position) {
  MovePointer(position);
  int finger = FreeFingerId();
  // The release queues behind the press, so it is applied one frame later.
  QueueControl(kFirstMouse, true);
  QueueControl(kFirstMouse, false);
  BeginTouch(finger, position);
  EndTouch(finger);
}

void Input::ReleaseAll() {
  for (int c = 0; c < kControlCount; ++c) QueueControl(c, false);
  for (const Touch& t : touches_) EndTouch(t.fingerId);
}

void Input::SetTuning(float axisSensitivity, float axisGravity, float mouseSensitivity) {
  axisSensitivity_ = axisSensitivity;
  axisGravity_ = axisGravity;
  mouseSensitivity_ = mouseSensitivity;
}

// ---- Engine side ----

void Input::BeginFrame(float unscaledDt) {
  ApplyControlEvents();
  ApplyTouchEvents();
  if (pointerMoved_) pointer_ = pendingPointer_;
  pointerMoved_ = false;
  mouseDelta_ = pendingMouseDelta_;
  pendingMouseDelta_ = {};
  for (const AxisEvent& e : pendingAxes_) {
    axes_[e.axis].overridden = e.set;
    axes_[e.axis].overrideValue = e.value;
  }
  pendingAxes_.clear();
  AdvanceAxes(std::max(unscaledDt, 0.0f));
}

// Applies the fed presses and releases in order. A control changes at most once per
// frame; its later events wait for the next frame, so a quick tap is never lost.
void Input::ApplyControlEvents() {
  wasHeld_ = held_;
  std::array<bool, kControlCount> changed{};
  std::vector<ControlEvent> later;
  for (const ControlEvent& e : pendingControls_) {
    if (changed[e.control]) {
      later.push_back(e);
    } else if (held_[e.control] != e.down) {
      held_[e.control] = e.down;
      changed[e.control] = true;
    }
  }
  pendingControls_ = std::move(later);
  ComputeFrameEdges();
}

void Input::ComputeFrameEdges() {
  anyDown_ = false;
  for (int c = 0; c < kControlCount; ++c) {
    frameEdges_.down[c] = held_[c] && !wasHeld_[c];
    frameEdges_.up[c] = !held_[c] && wasHeld_[c];
    anyDown_ = anyDown_ || frameEdges_.down[c];
  }
  for (int b = 0; b < kButtonCount; ++b) {
    const bool now = ButtonHeld(static_cast<Button>(b), held_);
    const bool before = ButtonHeld(static_cast<Button>(b), wasHeld_);
    frameEdges_.down[kControlCount + b] = now && !before;
    frameEdges_.up[kControlCount + b] = !now && before;
  }
  for (int e = 0; e < kEdgeCount; ++e) {
    unseenEdges_.down[e] = unseenEdges_.down[e] || frameEdges_.down[e];
    unseenEdges_.up[e] = unseenEdges_.up[e] || frameEdges_.up[e];
  }
}

void Input::BeginPhysicsStep() {
  stepEdges_ = unseenEdges_;
  unseenEdges_ = {};
  inPhysicsStep_ = true;
}

void Input::EndPhysicsStep() {
  inPhysicsStep_ = false;
}

// Ended touches go; the rest become Stationary unless moved. A finger begins or ends at
// most once per frame, so every touch is seen Began and Ended in frames of their own; its
// later events wait for the next frame. Moves within one frame add up into one Moved, and
// moves right after the begin show at once: the touch is Began where it now is, with the
// way it came since it began in deltaPosition.
void Input::ApplyTouchEvents() {
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }

  std::vector<int> waiting;  // fingers whose remaining events wait for the next frame
  std::vector<TouchEvent> later;
  auto isWaiting = [&waiting](int id) {
    return std::find(waiting.begin(), waiting.end(), id) != waiting.end();
  };
  for (const TouchEvent& e : pendingTouches_) {
    if (isWaiting(e.fingerId)) {
      later.push_back(e);
      continue;
    }
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&e](const Touch& t) { return t.fingerId == e.fingerId; });
    TouchEventKind kind = e.kind;
    // A finger that is already down and begins again just moves.
    if (kind == TouchEventKind::Begin && it != touches_.end()) kind = TouchEventKind::Move;
    switch (kind) {
      case TouchEventKind::Begin:
        touches_.push_back({e.fingerId, e.position, {}, TouchPhase::Began});
        break;
      case TouchEventKind::Move:
        if (it == touches_.end() || it->position == e.position) break;
        it->deltaPosition += e.position - it->position;
        it->position = e.position;
        if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        break;
      case TouchEventKind::End:
        if (it == touches_.end()) break;
        if (it->phase == TouchPhase::Began) {
          later.push_back(e);
        } else {
          it->phase = TouchPhase::Ended;
        }
        waiting.push_back(e.fingerId);
        break;
    }
  }
  pendingTouches_ = std::move(later);
}

// Keyboard axes move toward the keys' target at the sensitivity, fall back to 0 at the
// gravity, and snap to 0 first when the keys reverse the direction. Mouse axes are the
// frame's movement scaled. An override stands in for both, and the smoothed value follows
// it so that clearing it continues from where it was.
void Input::AdvanceAxes(float dt) {
  auto held = [this](std::string_view a, std::string_view b) {
    return held_[KeyIndex(a)] || held_[KeyIndex(b)];
  };
  const float horizontal =
      (held("D", "RightArrow") ? 1.0f : 0.0f) - (held("A", "LeftArrow") ? 1.0f : 0.0f);
  const float vertical =
      (held("W", "UpArrow") ? 1.0f : 0.0f) - (held("S", "DownArrow") ? 1.0f : 0.0f);

  const std::array<float, 2> targets = {horizontal, vertical};
  for (int i = 0; i < 2; ++i) {
    AxisState& a = axes_[i];
    const float target = targets[i];
    a.raw = target;
    if (a.overridden) {
      a.value = a.overrideValue;
    } else if (target != 0) {
      if ((a.value > 0 && target < 0) || (a.value < 0 && target > 0)) a.value = 0;
      a.value = StepToward(a.value, target, axisSensitivity_ * dt);
    } else {
      a.value = StepToward(a.value, 0, axisGravity_ * dt);
    }
  }

  AxisState& mouseX = axes_[static_cast<int>(Axis::MouseX)];
  AxisState& mouseY = axes_[static_cast<int>(Axis::MouseY)];
  mouseX.raw = mouseX.value = mouseDelta_.x * mouseSensitivity_;
  mouseY.raw = mouseY.value = mouseDelta_.y * mouseSensitivity_;
}

}  // namespace roam::platform
