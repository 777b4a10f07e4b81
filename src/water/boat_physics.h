#pragma once

#include <memory>

#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "water/modify_boat_mesh.h"

namespace roam::platform {
class Mesh;
class RigidBody;
}  // namespace roam::platform

namespace roam {

// Floats a hull on its own mesh: each frame the hull is cut at the water line, and each
// physics step every submerged piece pushes with the water's pressure at its depth. The
// submerged part is shown on underWaterObj.
class BoatPhysics : public platform::Component {
  ROAM_COMPONENT(BoatPhysics)
 public:
  platform::Ref<platform::Object> underWaterObj;
  platform::Vec3 COG;  // local centre of mass
  float UnderwaterForceMultiplier = 1;

  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void Reflect(platform::Reflector& reflector) override;

  // The submerged pieces of the last slice (empty before the first).
  const std::vector<TriangleData>& UnderWaterTriangles() const;

 private:
  std::unique_ptr<ModifyBoatMesh> modifyBoatMesh;
  platform::Mesh* underWaterMesh = nullptr;
  platform::Ref<platform::RigidBody> boatRB;
  float rhoWater = 1027;  // kg/m³, sea water
};

}  // namespace roam
