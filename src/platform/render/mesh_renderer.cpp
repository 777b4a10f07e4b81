/*
 * Finds the world box of the mesh in the object's MeshFilter, and exposes the material by name.
 */
#include "platform/render/mesh_renderer.h"

#include <array>

#include "platform/render/mesh_filter.h"
#include "platform/scene/reflection.h"

namespace roam::platform {

// Measures the vertices on each call, so the result does not depend on RecalculateBounds having
// run.
Bounds MeshRenderer::WorldBounds() const {
  const Transform& t = transform();
  const MeshFilter* filter = object().GetComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh || filter->sharedMesh->vertices.empty()) {
    return Bounds(t.Position(), Vec3::Zero());
  }
  // The eight corners of the local box, carried into the world.
  const Bounds local = Bounds::Of(filter->sharedMesh->vertices);
  const Vec3 lo = local.Min(), hi = local.Max();
  std::array<Vec3, 8> corners;
  // Bits 0, 1 and 2 of i pick the high x, y and z: i = 5 gives (hi.x, lo.y, hi.z).
  for (int i = 0; i < 8; ++i) {
    corners[static_cast<std::size_t>(i)] =
        t.TransformPoint(Vec3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z));
  }
  return Bounds::Of(corners);
}

void MeshRenderer::Reflect(Reflector& reflector) {
  ReflectColor(reflector, "color", material.color);
  reflector.Field("texture", material.texture);
  reflector.Field("materialName", material.name);
  reflector.Field("castShadows", castShadows);
}

}  // namespace roam::platform
