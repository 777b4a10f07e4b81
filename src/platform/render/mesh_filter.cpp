/*
 * Gives a filter its own mesh on demand, with ownsInstance_ recording whether it already has one.
 */
#include "platform/render/mesh_filter.h"

#include "platform/scene/reflection.h"

namespace roam::platform {

Mesh& MeshFilter::mesh() {
  if (!ownsInstance_) {
    // Only this filter's pointer moves to the copy; other filters keep the mesh they shared.
    sharedMesh = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
    ownsInstance_ = true;
  }
  return *sharedMesh;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> newMesh) {
  sharedMesh = std::move(newMesh);
  // Null clears ownership, so the next mesh() call makes an empty mesh instead of dereferencing
  // null.
  ownsInstance_ = sharedMesh != nullptr;
}

void MeshFilter::Reflect(Reflector& reflector) {
  reflector.ReadOnly("meshName", ValueKind::Text,
                     [this]() -> Value { return sharedMesh ? sharedMesh->name : std::string(); });
  reflector.ReadOnly("vertexCount", ValueKind::Int,
                     [this]() -> Value { return sharedMesh ? sharedMesh->VertexCount() : 0; });
  reflector.ReadOnly("triangleCount", ValueKind::Int,
                     [this]() -> Value { return sharedMesh ? sharedMesh->TriangleCount() : 0; });
}

}  // namespace roam::platform
