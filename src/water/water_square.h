#pragma once

#include <vector>

#include "platform/math/vec3.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class MeshFilter;
class Object;
class Transform;
}  // namespace roam::platform

namespace roam {

// One square grid of the sea: its object, its mesh, and the working copy of the vertices
// whose heights the sea's worker fills in.
struct WaterSquare {
  // Moves the object so its grid starts at its lower-left corner and builds the mesh.
  WaterSquare(platform::Object& waterSquareObj, float size, float spacing);

  platform::Ref<platform::Object> squareTransform;
  platform::Ref<platform::MeshFilter> terrainMeshFilter;
  float spacing = 0;
  platform::Vec3 centerPos;  // relative to the sea object
  std::vector<platform::Vec3> vertices;

  // Puts `vertices` into the mesh (game thread).
  void Upload();

 private:
  int width = 0;  // vertices per side
};

}  // namespace roam
