#pragma once

#include <vector>

#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {

class MeshFilter;
class Reflector;

// The car physics controller's damage module: impacts harder than `impactThreshold` dent
// the body mesh (a render mesh on a child) around the contact points, pushing vertices in
// the direction of the blow, deeper for harder hits; Repair() puts every vertex back.
class CarDamage : public Component {
  ROAM_COMPONENT(CarDamage)
 public:
  // The body's mesh; at start the first MeshFilter among the children when none is set.
  Ref<MeshFilter> bodyMesh;
  float impactThreshold = 6;     // m/s of relative speed below which nothing dents
  float dentRadius = 0.8f;       // m around the contact point
  float dentPerSpeed = 0.012f;   // m of dent per m/s above the threshold
  float maxDentDepth = 0.25f;    // m, deepest dent of one impact
  float maxDeformation = 0.45f;  // m, furthest any vertex moves from where it started

  // State.
  int ImpactCount = 0;    // impacts that dented the body since the last repair
  float Deformation = 0;  // m, the furthest any vertex now is from its original place
  bool IsDamaged() const { return ImpactCount > 0; }

  // Restores the original body vertices.
  void Repair();
  // Dents the body at a world point for an impact at this relative velocity (our body's
  // velocity minus the other's); returns false when below the threshold or without a mesh.
  bool ApplyImpact(Vec3 worldPoint, Vec3 relativeVelocity);

  void OnStart() override;
  void OnCollisionBegin(const Collision& collision) override;
  void Reflect(Reflector& reflector) override;

 private:
  MeshFilter* Body();
  void Remember(MeshFilter& filter);

  std::vector<Vec3> original_;
  const MeshFilter* remembered_ = nullptr;
};

}  // namespace roam::platform
