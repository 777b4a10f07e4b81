#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class Collider;
class RigidBody;
}  // namespace roam::platform

namespace roam {

// A loose object that loses its weight in water and drifts slowly down instead of dropping:
// a water volume (a collider tagged "Water") it stays in keeps it counted as in the water
// for a tenth of a second after each contact.
class Floatable : public platform::Component {
  ROAM_COMPONENT(Floatable)
 public:
  bool InWater = false;
  float WaterTimestamp = 0;  // game time until which the object counts as in water
  float WaterForce = 1000;
  float DistToTop = 0;  // m the object sits below the height at which it entered the water
  platform::Ref<platform::Object> WaterBody;  // the water volume last touched

  // Keeps the object in the water for another tenth of a second.
  void AddTime();

  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnTriggerStay(platform::Collider& other) override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  platform::Ref<platform::RigidBody> body_;
  float WaterHeight = 0;
  float OrigiDrag = 0;
};

}  // namespace roam
