/*
 * Turns the submerged part of a hull into lift. OnFrame cuts the hull and leaves the pieces in
 * modifyBoatMesh; OnPhysicsStep reads those same pieces, so each step works with the latest slice
 * and several steps may share one. Without a hull mesh there is neither slice nor force.
 */
#include "water/boat_physics.h"

#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

void BoatPhysics::OnStart() {
  boatRB = object().GetComponent<RigidBody>();
  if (auto* hull = object().GetComponent<MeshFilter>(); hull && hull->HasMesh())
    modifyBoatMesh = std::make_unique<ModifyBoatMesh>(transform(), *hull->sharedMesh);
  if (underWaterObj) {
    if (auto* shown = underWaterObj->GetComponent<MeshFilter>()) underWaterMesh = &shown->mesh();
  }
}

void BoatPhysics::OnFrame() {
  // Set again each frame, so a changed COG takes hold while the boat is running.
  if (RigidBody* body = boatRB.Get()) body->SetCenterOfMass(COG);
  if (!modifyBoatMesh) return;
  modifyBoatMesh->GenerateUnderwaterMesh(static_cast<float>(world().Time()));
  if (underWaterMesh && underWaterObj)
    modifyBoatMesh->DisplayMesh(*underWaterMesh, "UnderWater Mesh",
                                modifyBoatMesh->underWaterTriangleData);
}

void BoatPhysics::OnPhysicsStep() {
  RigidBody* body = boatRB.Get();
  if (!body || !modifyBoatMesh) return;
  // The pressure acts along each face's normal; only its vertical part is kept, so the
  // water lifts (or, on a face looking up, presses down) but never pushes sideways.
  const float g = PhysicsWorld::Of(world()).Gravity().y;
  for (const TriangleData& piece : modifyBoatMesh->underWaterTriangleData) {
    // Gravity's y and the normal's y are both negative on a face looking down, so the lift is
    // positive: g −9.81, depth 1, area 2 and normal.y −1 give about 20150 N before the multiplier.
    const float lift = rhoWater * g * piece.distanceToSurface * piece.area * piece.normal.y;
    body->AddForceAtPosition(Vec3(0, lift * UnderwaterForceMultiplier, 0), piece.center);
  }
}

const std::vector<TriangleData>& BoatPhysics::UnderWaterTriangles() const {
  // The caller gets a reference, so the empty list has to outlive the call.
  static const std::vector<TriangleData> kNone;
  return modifyBoatMesh ? modifyBoatMesh->underWaterTriangleData : kNone;
}

void BoatPhysics::Reflect(Reflector& r) {
  r.Field("underWaterObj", underWaterObj);
  r.Field("COG", COG);
  r.Field("UnderwaterForceMultiplier", UnderwaterForceMultiplier);
}

}  // namespace roam
