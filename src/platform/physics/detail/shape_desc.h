#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/vec3.h"

namespace roam::platform::detail {

// What a collider asks the simulation to build, in the object's local space (unscaled).
// Plain data, compared each step to notice changes.
struct ShapeDesc {
  enum class Kind { None, Box, Sphere, Capsule, ConvexMesh, TriangleMesh, HeightField, Plane };
  Kind kind = Kind::None;
  Vec3 halfExtents;   // box
  float radius = 0;   // sphere, capsule
  float height = 0;   // capsule: full length
  int direction = 1;  // capsule axis
  // Meshes and height fields point at the collider's own data; `version` changes with it.
  const std::vector<Vec3>* vertices = nullptr;
  const std::vector<int>* indices = nullptr;
  const std::vector<float>* heights = nullptr;
  int countX = 0;
  int countZ = 0;
  float cellSize = 0;
  std::uint64_t version = 0;
  bool alwaysStatic = false;  // height fields and planes never join a rigid body
};

bool operator==(const ShapeDesc& a, const ShapeDesc& b);

}  // namespace roam::platform::detail
