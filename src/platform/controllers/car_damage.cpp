/*
 * Dents a mesh by moving its vertices and can put them back from a stored copy. OnCollisionBegin
 * picks the points that are hit, and ApplyImpact bends the vertices near each one. ApplyImpact and
 * Repair both go through Body first, because they need the undamaged shape in `original_` to match
 * the current mesh.
 */
#include "platform/controllers/car_damage.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/collision.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam::platform {

// Stores the shape afresh when `bodyMesh` refers to another filter than the remembered one, which
// also resets the damage state. Returns null without a filter or a mesh.
MeshFilter* CarDamage::Body() {
  if (!bodyMesh) bodyMesh = object().GetComponentInChildren<MeshFilter>(true);
  MeshFilter* filter = bodyMesh.Get();
  if (filter && filter->HasMesh() && remembered_ != filter) Remember(*filter);
  return filter && filter->HasMesh() ? filter : nullptr;
}

// Takes the body's own copy of its mesh and keeps its vertices as the undamaged shape.
void CarDamage::Remember(MeshFilter& filter) {
  original_ = filter.mesh().vertices;
  remembered_ = &filter;
  ImpactCount = 0;
  Deformation = 0;
}

void CarDamage::OnStart() {
  Body();
}

bool CarDamage::ApplyImpact(Vec3 worldPoint, Vec3 relativeVelocity) {
  const float speed = relativeVelocity.Magnitude();
  // The negated test also refuses a NaN speed; the second avoids a division by zero when the
  // threshold is 0.
  if (!(speed >= impactThreshold) || speed <= 0) return false;
  MeshFilter* filter = Body();
  if (!filter) return false;
  Mesh& mesh = filter->mesh();
  // A different vertex count means the filter's mesh has changed: its present shape becomes the
  // undamaged one, and original_[i] stays in range.
  if (mesh.vertices.size() != original_.size()) Remember(*filter);

  // Our body ran into the other side along relativeVelocity: the surface gives way
  // against it.
  const Vec3 push = -relativeVelocity / speed;
  // With the defaults, 16 m/s gives (16 - 6) * 0.012 = 0.12 m; from about 27 m/s the 0.25 m cap
  // holds.
  const float depth = std::min(maxDentDepth, (speed - impactThreshold) * dentPerSpeed);
  const float radius = std::max(1e-3f, dentRadius);
  const Transform& t = filter->transform();
  bool changed = false;
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vec3 world = t.TransformPoint(mesh.vertices[i]);
    const float d = Distance(world, worldPoint);
    if (d >= radius) continue;
    const float falloff = 1.0f - d / radius;
    // The squared falloff fades the dent out: halfway to the radius, a vertex moves a quarter of
    // the depth.
    const Vec3 moved = t.InverseTransformPoint(world + push * (depth * falloff * falloff));
    // Limits the total offset from the original, not this step, so repeated hits can't push a
    // vertex ever further.
    Vec3 offset = ClampMagnitude(moved - original_[i], maxDeformation);
    mesh.vertices[i] = original_[i] + offset;
    Deformation = std::max(Deformation, offset.Magnitude());
    changed = true;
  }
  if (!changed) return false;
  mesh.RecalculateNormals();
  mesh.RecalculateBounds();
  ++ImpactCount;
  return true;
}

void CarDamage::OnCollisionBegin(const Collision& collision) {
  const Vec3 v = collision.relativeVelocity;
  if (!(v.Magnitude() >= impactThreshold)) return;
  if (!collision.contacts.empty()) {
    for (const ContactPoint& contact : collision.contacts) ApplyImpact(contact.point, v);
    return;
  }
  // No contact points: dent the side of the body facing the blow.
  if (MeshFilter* filter = Body()) {
    const Bounds& b = filter->mesh().bounds();
    const Transform& t = filter->transform();
    const Vec3 local = t.InverseTransformDirection(v.Normalized());
    // A local direction of (0, 0, 1) lands at the centre plus extents.z along z, the middle of
    // that face.
    const Vec3 point = b.center + Scale(local, b.extents);
    ApplyImpact(t.TransformPoint(point), v);
  }
}

void CarDamage::Repair() {
  MeshFilter* filter = Body();
  if (!filter) return;
  Mesh& mesh = filter->mesh();
  // Copied only when the counts match, so a differently built mesh never receives the old
  // vertices.
  if (mesh.vertices.size() == original_.size()) mesh.vertices = original_;
  mesh.RecalculateNormals();
  mesh.RecalculateBounds();
  ImpactCount = 0;
  Deformation = 0;
}

void CarDamage::Reflect(Reflector& r) {
  r.Field("bodyMesh", bodyMesh);
  r.Field("impactThreshold", impactThreshold);
  r.Field("dentRadius", dentRadius);
  r.Field("dentPerSpeed", dentPerSpeed);
  r.Field("maxDentDepth", maxDentDepth);
  r.Field("maxDeformation", maxDeformation);
  r.ReadOnly("ImpactCount", ValueKind::Int, [this]() -> Value { return ImpactCount; });
  r.ReadOnly("Deformation", ValueKind::Float, [this]() -> Value { return Deformation; });
  r.ReadOnly("IsDamaged", ValueKind::Bool, [this]() -> Value { return IsDamaged(); });
  r.Call("Repair", [this] { Repair(); });
}

}  // namespace roam::platform
