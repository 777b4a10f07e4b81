#pragma once

#include <memory>

#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace roam::platform {

class Reflector;

// Holds the mesh an object draws (and that mesh colliders or buoyancy may read). Copies of
// a template share one mesh until one of them asks for its own with `mesh()`.
class MeshFilter : public Component {
  ROAM_COMPONENT(MeshFilter)
 public:
  // The mesh as assigned, possibly shared with other filters.
  std::shared_ptr<Mesh> sharedMesh;

  // This filter's own mesh: made on first use, as a copy of the shared mesh when one is
  // assigned (an empty mesh otherwise); later calls return the same instance.
  Mesh& mesh();
  // Replaces the mesh with one this filter owns from now on.
  void SetMesh(std::shared_ptr<Mesh> mesh);
  bool HasMesh() const { return sharedMesh != nullptr; }

  void Reflect(Reflector& reflector) override;

 private:
  bool ownsInstance_ = false;
};

}  // namespace roam::platform
