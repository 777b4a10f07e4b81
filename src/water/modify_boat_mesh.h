#pragma once

#include <vector>

#include "platform/math/vec3.h"

namespace roam::platform {
class Mesh;
class Transform;
}  // namespace roam::platform

namespace roam {

// One submerged piece of a hull triangle, in world space.
struct TriangleData {
  platform::Vec3 p1, p2, p3;
  platform::Vec3 center;
  float distanceToSurface = 0;  // depth of the centre under the sea
  platform::Vec3 normal;        // unit, out of the hull
  float area = 0;

  TriangleData(platform::Vec3 p1, platform::Vec3 p2, platform::Vec3 p3, float timeSinceStart);
};

// Cuts a hull mesh at the water line each frame and keeps the submerged pieces. The hull's
// triangles must be wound so that (b - a) × (c - a) points out of the hull; every piece
// keeps the winding of the triangle it came from.
class ModifyBoatMesh {
 public:
  // Reads the hull's vertices and triangles once; the hull's shape is fixed from then on.
  ModifyBoatMesh(const platform::Transform& boatTrans, const platform::Mesh& hull);

  const platform::Transform& boatTrans;
  std::vector<platform::Vec3> boatVerticesGlobal;
  std::vector<TriangleData> underWaterTriangleData;

  // Refreshes the pieces for the hull's pose now.
  void GenerateUnderwaterMesh(float timeSinceStart);
  // Shows `triangles` in `mesh`, in the hull's local space, three unshared vertices each.
  void DisplayMesh(platform::Mesh& mesh, const char* name,
                   const std::vector<TriangleData>& triangles) const;

 private:
  void AddTrianglesOneAboveWater(int top, const int corners[3], float timeSinceStart);
  void AddTrianglesTwoAboveWater(int bottom, const int corners[3], float timeSinceStart);

  std::vector<platform::Vec3> boatVertices;
  std::vector<int> boatTriangles;
  std::vector<float> allDistancesToWater;
};

}  // namespace roam
