#pragma once

#include <vector>

#include "platform/math/vec3.h"
#include "platform/scene/ref.h"
#include "platform/scene/service.h"

namespace roam::platform {

class World;
class Component;

// Routes pointer presses to the on-screen widgets, right after input is sampled (step 1),
// so the handlers' flags are set before any component's step reads them.
//
// Every touch that begins, and the left mouse button going down while no finger touches
// the screen, is a press at its position. It goes to the top-most shown widget under it
// that takes presses (an interactable Button or Slider, or a Joystick): the one on the
// canvas with the highest sortingOrder, and within a canvas the one later in hierarchy
// order. That widget keeps the press until it ends: a slider follows it, a stick reads
// it, a button gets its pointer-up. A press on no widget is left to the world (e.g. the
// press on a collider).
class UiSystem : public Service {
 public:
  explicit UiSystem(World& world) : world_(&world) {}

  void AfterInput() override;
  // Logs, once per scene, every button bound to an operation name that finds nothing.
  void SceneLoaded() override;
  void SceneUnloading() override;

  // Widgets enter the routing while they are live (Button, Slider, Joystick do this).
  void Add(Component& widget);
  void Remove(Component& widget);

  // Whether a widget took a press that began at this screen point this frame.
  bool PressTaken(Vec2 screenPoint) const;
  const std::vector<Vec2>& TakenPresses() const { return taken_; }

  // The mouse pointer's id among the presses (fingers use their finger id, 0 and up).
  static constexpr int kMousePointer = -1;

 private:
  struct Capture {
    int pointer;
    Ref<Component> widget;
  };

  Component* WidgetAt(Vec2 screenPoint) const;
  void BeginPress(int pointer, Vec2 screenPoint);
  void MovePress(int pointer, Vec2 screenPoint);
  void EndPress(int pointer);
  Capture* CaptureOf(int pointer);

  World* world_;
  std::vector<Ref<Component>> widgets_;
  std::vector<Capture> captures_;
  std::vector<Vec2> taken_;
};

}  // namespace roam::platform
