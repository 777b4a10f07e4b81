/*
 * Finds or makes the GPU copy of some geometry by its owner's address. Surface and HeightField
 * hash the contents on each call, and Find runs the build and upload just when that hash differs
 * from the stored one. EndFrame moves the frame count on, by which unused copies age out.
 */
#include "app/window/mesh_cache.h"

#include <string_view>

#include "app/window/surface_builder.h"
#include "platform/physics/height_field_collider.h"

namespace roam {

using namespace roam::platform;

namespace {

// Frames an unused copy is kept, so a mesh switched off for a moment is not sent again.
constexpr long long kKeepFrames = 120;

template <class T>
std::size_t Fingerprint(const std::vector<T>& data, std::size_t seed) {
  const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size() * sizeof(T));
  return seed ^ (std::hash<std::string_view>{}(bytes) + 0x9e3779b97f4a7c15ull + (seed << 6));
}

}  // namespace

const GpuMesh& MeshCache::Surface(const void* key, const std::vector<Vec3>& vertices,
                                  const std::vector<int>& triangles) {
  // The vertices' hash seeds the triangles', so a change in either shows.
  const std::size_t fingerprint = Fingerprint(triangles, Fingerprint(vertices, 1));
  return Find(key, fingerprint, [&] { return surfaces::MeshSurface(vertices, triangles); });
}

const GpuMesh& MeshCache::HeightField(const HeightFieldCollider& field) {
  // Heights alone cannot tell a 2 by 6 grid from a 3 by 4 one, so width and cell size go into the
  // seed: 65 across at 0.5 gives 2015 + 500.
  const std::size_t fingerprint =
      Fingerprint(field.Heights(), static_cast<std::size_t>(field.CountX()) * 31 +
                                       static_cast<std::size_t>(field.cellSize * 1000));
  return Find(&field, fingerprint, [&] { return surfaces::HeightFieldSurface(field); });
}

const GpuMesh& MeshCache::Find(const void* key, std::size_t fingerprint,
                               const std::function<std::vector<MeshVertex>()>& build) {
  Entry& entry = entries_[key];
  if (!entry.gpu) {
    entry.gpu = std::make_unique<GpuMesh>();
    entry.fingerprint = fingerprint + 1;  // anything but the real one, so it uploads
  }
  if (entry.fingerprint != fingerprint) {
    entry.gpu->Upload(build());
    entry.fingerprint = fingerprint;
  }
  entry.lastUsed = frame_;
  return *entry.gpu;
}

void MeshCache::EndFrame() {
  ++frame_;
  // A copy last used in frame 10 stays while frame_ is up to 130 and goes at 131.
  std::erase_if(entries_,
                [this](const auto& item) { return frame_ - item.second.lastUsed > kKeepFrames; });
}

}  // namespace roam
