#pragma once

#include "platform/math/vec3.h"
#include "platform/scene/service.h"

namespace roam::platform {

class World;

// Turns a press of the pointer (the left mouse button or a finger touching down) into
// `OnPress` on the components of the collider under it. The press is cast through every
// live camera whose part of the screen holds the point, highest depth first (the one drawn
// on top first), and goes to the first collider one of them finds, so a press works
// whichever camera is showing. Presses that a screen widget took do not reach the world
// behind it.
class PointerPressSystem : public Service {
 public:
  explicit PointerPressSystem(World& world) : world_(&world) {}
  void AfterInput() override;

  // Presses the collider under a screen point now; false when no camera finds one.
  bool PressAt(Vec2 screenPoint);

 private:
  World* world_;
};

}  // namespace roam::platform
