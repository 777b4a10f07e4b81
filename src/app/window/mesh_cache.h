#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/window/gpu_mesh.h"
#include "platform/math/vec3.h"

namespace roam::platform {
class HeightFieldCollider;
}  // namespace roam::platform

namespace roam {

// GPU copies of the meshes and height fields the scene shows: made on first sight, made
// again when their contents change (the sea mesh changes every frame), and let go once
// nothing has drawn them for a while.
class MeshCache {
 public:
  // `key` names the owner of the data (a mesh, a collider); the vertices and triangles
  // are its contents now.
  const GpuMesh& Surface(const void* key, const std::vector<platform::Vec3>& vertices,
                         const std::vector<int>& triangles);
  const GpuMesh& HeightField(const platform::HeightFieldCollider& field);
  // Call once a frame after drawing.
  void EndFrame();

 private:
  struct Entry {
    std::unique_ptr<GpuMesh> gpu;
    std::size_t fingerprint = 0;
    long long lastUsed = 0;
  };
  const GpuMesh& Find(const void* key, std::size_t fingerprint,
                      const std::function<std::vector<MeshVertex>()>& build);

  std::unordered_map<const void*, Entry> entries_;
  long long frame_ = 0;
};

}  // namespace roam
