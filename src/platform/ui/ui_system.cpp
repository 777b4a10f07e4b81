/*
 * Turns touches and the mouse into presses and gives each press to one widget. Once per frame
 * AfterInput drops captures of dead widgets, then begins, moves or ends presses by pointer id. A
 * begun press picks the top-most free widget and records a capture; later moves and the release go
 * to that capture, wherever the pointer is. Widgets are held through Refs, which are checked for
 * null before use because a widget may disappear between frames or inside a handler.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/joystick.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_layout.h"

namespace roam::platform {
namespace {

// Drawing order of a widget: its root canvas's sorting order, then its place in the
// hierarchy (parents before children, earlier siblings before later ones).
struct DrawKey {
  int sortingOrder = 0;
  // Child indices from the top of the hierarchy down to the object. A parent's path is a prefix of
  // its children's and so sorts before them: {0}, then {0, 2}, then {1}.
  std::vector<int> path;

  friend bool operator<(const DrawKey& a, const DrawKey& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return std::lexicographical_compare(a.path.begin(), a.path.end(), b.path.begin(), b.path.end());
  }
};

DrawKey KeyOf(const Object& object) {
  DrawKey key;
  if (const Canvas* canvas = Canvas::RootOf(object)) key.sortingOrder = canvas->sortingOrder;
  // The topmost object has no parent and adds no index. Indices are gathered from the object
  // upwards, hence the reversal below.
  for (const Object* o = &object; o->transform.Parent(); o = o->transform.Parent()) {
    const auto& siblings = o->transform.Parent()->transform.Children();
    const auto at = std::find(siblings.begin(), siblings.end(), o);
    key.path.push_back(static_cast<int>(at - siblings.begin()));
  }
  std::reverse(key.path.begin(), key.path.end());
  return key;
}

// Decides whether a new press may land here; a widget that refuses lets the press reach one
// beneath it. A stick that is already held refuses a second finger.
bool TakesPresses(Component& widget) {
  if (!widget.IsLive() || !IsShownOnScreen(widget.object())) return false;
  if (auto* button = dynamic_cast<Button*>(&widget)) return button->interactable;
  if (auto* slider = dynamic_cast<Slider*>(&widget)) return slider->interactable;
  if (auto* stick = dynamic_cast<Joystick*>(&widget)) return !stick->IsHeld();
  return false;
}

}  // namespace

void UiSystem::Add(Component& widget) {
  // A widget added twice is kept once.
  if (std::find(widgets_.begin(), widgets_.end(), &widget) == widgets_.end()) {
    widgets_.emplace_back(&widget);
  }
}

// Also sweeps out references whose widget is gone. A capture dropped here ends silently: the
// widget gets no pointer-up or EndPress from it.
void UiSystem::Remove(Component& widget) {
  std::erase_if(widgets_, [&widget](const auto& ref) { return !ref || ref.Get() == &widget; });
  std::erase_if(captures_,
                [&widget](const Capture& c) { return !c.widget || c.widget.Get() == &widget; });
}

// Looks the names up from the button's own object, as a real press would, so a name logged here
// would call nothing if pressed now.
void UiSystem::SceneLoaded() {
  for (Object* object : world_->Objects()) {
    for (Button* button : object->GetComponents<Button>()) {
      for (const UiEvent* event :
           {&button->onClick, &button->onPointerDown, &button->onPointerUp}) {
        for (const std::string& name : event->MissingOperations(*object)) {
          world_->log().Error("button '" + object->name + "': no operation '" + name + "'");
        }
      }
    }
  }
}

void UiSystem::SceneUnloading() {
  widgets_.clear();
  captures_.clear();
  taken_.clear();
}

void UiSystem::AfterInput() {
  // Cleared before any press is handled, so PressTaken answers for the current frame alone.
  taken_.clear();
  std::erase_if(captures_, [](const Capture& c) { return !c.widget || !c.widget->IsLive(); });
  const Input& input = world_->input();
  const auto& touches = input.Touches();
  for (const Touch& touch : touches) {
    switch (touch.phase) {
      case TouchPhase::Began:
        // Where the finger went down, then where it has moved since, in this same frame.
        BeginPress(touch.fingerId, touch.StartPosition());
        if (touch.deltaPosition != Vec2()) MovePress(touch.fingerId, touch.position);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        MovePress(touch.fingerId, touch.position);
        break;
      case TouchPhase::Ended:
        // The final position is applied before the release, so a slider ends where the finger left
        // it.
        MovePress(touch.fingerId, touch.position);
        EndPress(touch.fingerId);
        break;
    }
  }
  // The mouse counts only while no finger is on the screen: a tap feeds both, and it is
  // one press.
  const Vec2 pointer = input.PointerPosition();
  if (touches.empty()) {
    if (input.GetMouseButtonDown(0)) {
      BeginPress(kMousePointer, pointer);
    } else if (input.GetMouseButton(0)) {
      MovePress(kMousePointer, pointer);
    }
  }
  // Outside the touch check on purpose: a mouse press that began before a finger came down must
  // still end. Without a mouse capture this does nothing.
  if (input.GetMouseButtonUp(0)) EndPress(kMousePointer);
}

// Compares points exactly, so the caller must pass the same position at which the press began.
bool UiSystem::PressTaken(Vec2 p) const {
  return std::find(taken_.begin(), taken_.end(), p) != taken_.end();
}

Component* UiSystem::WidgetAt(Vec2 p) const {
  Component* best = nullptr;
  DrawKey bestKey;
  for (const auto& ref : widgets_) {
    Component* widget = ref.Get();
    if (!widget || !TakesPresses(*widget)) continue;
    // A widget already held by another pointer is passed over, so a second finger on it can reach
    // a widget underneath.
    const bool captured = std::any_of(captures_.begin(), captures_.end(),
                                      [widget](const Capture& c) { return c.widget == widget; });
    if (captured) continue;
    const auto rect = ScreenRectOf(widget->object());
    if (!rect || !rect->Contains(p)) continue;
    DrawKey key = KeyOf(widget->object());
    // A widget with an equal key replaces the earlier one, so among equals the last registered
    // wins.
    if (!best || !(key < bestKey)) {
      best = widget;
      bestKey = std::move(key);
    }
  }
  return best;
}

UiSystem::Capture* UiSystem::CaptureOf(int pointer) {
  for (auto& capture : captures_) {
    if (capture.pointer == pointer) return &capture;
  }
  return nullptr;
}

void UiSystem::BeginPress(int pointer, Vec2 p) {
  // A pointer holds at most one widget; a press still open under this id is released first.
  if (CaptureOf(pointer)) EndPress(pointer);
  Component* widget = WidgetAt(p);
  if (!widget) return;
  taken_.push_back(p);
  // Recorded before the widget's handler runs, so if the handler disables the widget, Remove finds
  // the capture and drops it.
  captures_.push_back({pointer, Ref<Component>(widget)});
  const Rect rect = ScreenRectOf(widget->object()).value_or(Rect());
  if (auto* button = dynamic_cast<Button*>(widget)) {
    button->PointerDown();
  } else if (auto* slider = dynamic_cast<Slider*>(widget)) {
    slider->DragTo(p, rect);
  } else if (auto* stick = dynamic_cast<Joystick*>(widget)) {
    stick->BeginPress(p, rect, UiScaleOf(widget->object()));
  }
}

void UiSystem::MovePress(int pointer, Vec2 p) {
  Capture* capture = CaptureOf(pointer);
  if (!capture) return;
  Component* widget = capture->widget.Get();
  if (!widget) return;
  if (auto* slider = dynamic_cast<Slider*>(widget)) {
    // A slider switched off during a drag stops following but keeps its capture, so the pointer
    // does not pass to another widget.
    if (slider->interactable) {
      slider->DragTo(p, ScreenRectOf(widget->object()).value_or(Rect()));
    }
  } else if (auto* stick = dynamic_cast<Joystick*>(widget)) {
    stick->MovePress(p);
  }
}

void UiSystem::EndPress(int pointer) {
  const auto it = std::find_if(captures_.begin(), captures_.end(),
                               [pointer](const Capture& c) { return c.pointer == pointer; });
  if (it == captures_.end()) return;
  // The reference is copied and the capture erased before the handler is called, because the
  // handler may itself change captures_ and invalidate the iterator. A slider needs nothing at
  // release.
  const Ref<Component> widget = it->widget;
  captures_.erase(it);
  if (auto* button = dynamic_cast<Button*>(widget.Get())) {
    button->PointerUp();
  } else if (auto* stick = dynamic_cast<Joystick*>(widget.Get())) {
    stick->EndPress();
  }
}

}  // namespace roam::platform
