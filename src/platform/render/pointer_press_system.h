#pragma once

#include "platform/math/vec3.h"
#include "platform/scene/service.h"

namespace roam::platform {

class World;

// Turns a press of the pointer (the left mouse button or a finger touching down) into
// `OnPress` on the components of the collider under it, seen from the main camera.
// Presses that a screen widget took do not reach the world behind it.
class PointerPressSystem : public Service {
 public:
  explicit PointerPressSystem(World& world) : world_(&world) {}
  void AfterInput() override;

  // Presses the collider under a screen point now; false when nothing is there.
  bool PressAt(Vec2 screenPoint);

 private:
  World* world_;
};

}  // namespace roam::platform
