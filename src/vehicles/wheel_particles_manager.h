#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class TrailRenderer;
class WheelCollider;
}  // namespace roam::platform

namespace roam {

// Sand and grass under the wheels: trails and dust for each wheel on sand or grass
// (told by the ground's physics material), checked every CheckRate seconds, and a splash
// while the vehicle is at or below sea level.
class WheelParticlesManager : public platform::Component {
  ROAM_COMPONENT(WheelParticlesManager)
 public:
  std::vector<platform::Ref<platform::WheelCollider>> TheWheels;
  // Per wheel, in the order of TheWheels.
  std::vector<platform::Ref<platform::Object>> SandParticles;
  std::vector<platform::Ref<platform::Object>> GrassParticles;
  std::vector<platform::Ref<platform::TrailRenderer>> SandTrails;
  std::vector<platform::Ref<platform::TrailRenderer>> GrassTrails;
  platform::Ref<platform::Object> WaterParticle;
  float CheckRate = 0.5f;  // s between surface checks

  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  void CheckWheel(std::size_t i);

  double timestamp = 0;
};

}  // namespace roam
