/*
 * Splits hull triangles at the sea surface. GenerateUnderwaterMesh first takes every vertex to
 * world space and stores its signed height above the sea, then sorts the triangles by how many
 * corners lie below. Wholly submerged ones are kept, while mixed ones go to the two Add methods,
 * which cut the edges by interpolating those heights. Each TriangleData works out its own depth,
 * normal and area when it is added.
 */
#include "water/modify_boat_mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/render/mesh.h"
#include "platform/scene/transform.h"
#include "water/water_controller.h"

namespace roam {

using namespace roam::platform;

TriangleData::TriangleData(Vec3 a, Vec3 b, Vec3 c, float timeSinceStart)
    : p1(a), p2(b), p3(c), center((a + b + c) / 3) {
  // A submerged centre has a negative height, so fabs makes it a depth: −2 becomes 2.
  distanceToSurface = std::fabs(WaterController::DistanceToWater(center, timeSinceStart));
  // ½ |e1| |e2| sin θ is half the length of the edges' cross product.
  const Vec3 cross = Cross(b - a, c - a);
  const float length = cross.Magnitude();
  // A piece squeezed to a line or point has length 0; the zero normal avoids dividing by it.
  normal = length > 0 ? cross / length : Vec3();
  area = length / 2;
}

// The transform is held by reference and read at each slice, so it must outlive this object. The
// hull is only copied from.
ModifyBoatMesh::ModifyBoatMesh(const Transform& boatTrans, const Mesh& hull)
    : boatTrans(boatTrans),
      boatVerticesGlobal(hull.vertices.size()),
      boatVertices(hull.vertices),
      allDistancesToWater(hull.vertices.size()) {
  // A triangle with an index out of range is left out, as the mesh's own checks do.
  const int count = hull.VertexCount();
  // The t + 2 test drops an incomplete triangle at the end of the list.
  for (std::size_t t = 0; t + 2 < hull.triangles.size(); t += 3) {
    const int* corners = &hull.triangles[t];
    if (std::all_of(corners, corners + 3, [count](int i) { return i >= 0 && i < count; }))
      boatTriangles.insert(boatTriangles.end(), corners, corners + 3);
  }
}

void ModifyBoatMesh::GenerateUnderwaterMesh(float timeSinceStart) {
  underWaterTriangleData.clear();
  for (std::size_t i = 0; i < boatVertices.size(); ++i) {
    boatVerticesGlobal[i] = boatTrans.TransformPoint(boatVertices[i]);
    allDistancesToWater[i] =
        WaterController::DistanceToWater(boatVerticesGlobal[i], timeSinceStart);
  }
  for (std::size_t t = 0; t + 2 < boatTriangles.size(); t += 3) {
    const int corners[3] = {boatTriangles[t], boatTriangles[t + 1], boatTriangles[t + 2]};
    int above = 0, below = 0, top = 0, bottom = 0;
    // top and bottom keep the last corner found on their side, so each is meaningful only when its
    // count is 1. Heights 1, −1, −2 give above 1, below 2 and top 0.
    for (int k = 0; k < 3; ++k) {
      const float d = allDistancesToWater[static_cast<std::size_t>(corners[k])];
      if (d > 0) {
        ++above;
        top = k;
      } else if (d < 0) {
        ++below;
        bottom = k;
      }
    }
    if (below == 3) {
      underWaterTriangleData.emplace_back(boatVerticesGlobal[static_cast<std::size_t>(corners[0])],
                                          boatVerticesGlobal[static_cast<std::size_t>(corners[1])],
                                          boatVerticesGlobal[static_cast<std::size_t>(corners[2])],
                                          timeSinceStart);
    } else if (above == 1 && below == 2) {
      AddTrianglesOneAboveWater(top, corners, timeSinceStart);
    } else if (above == 2 && below == 1) {
      AddTrianglesTwoAboveWater(bottom, corners, timeSinceStart);
    }
    // Any other pattern has a corner exactly on the water line and gives no piece.
  }
}

void ModifyBoatMesh::AddTrianglesOneAboveWater(int top, const int corners[3],
                                               float timeSinceStart) {
  // M comes before H in the triangle's order and L after it, which keeps the winding.
  const auto h = static_cast<std::size_t>(corners[top]);
  // Adding 2 modulo 3 steps to the corner before and adding 1 to the corner after: for top 0, M is
  // corner 2 and L is corner 1.
  const auto m = static_cast<std::size_t>(corners[(top + 2) % 3]);
  const auto l = static_cast<std::size_t>(corners[(top + 1) % 3]);
  const Vec3 H = boatVerticesGlobal[h], M = boatVerticesGlobal[m], L = boatVerticesGlobal[l];
  const float dH = allDistancesToWater[h], dM = allDistancesToWater[m], dL = allDistancesToWater[l];
  // The cut is where the height reaches zero: dM −1 and dH 3 put IM a quarter of the way from M to
  // H. The signs differ strictly, so the divisor is above zero.
  const Vec3 IM = M + (H - M) * (-dM / (dH - dM));
  const Vec3 IL = L + (H - L) * (-dL / (dH - dL));
  // The part under water has the four corners M, IM, IL and L, split into two triangles along the
  // line from M to IL.
  underWaterTriangleData.emplace_back(M, IM, IL, timeSinceStart);
  underWaterTriangleData.emplace_back(M, IL, L, timeSinceStart);
}

void ModifyBoatMesh::AddTrianglesTwoAboveWater(int bottom, const int corners[3],
                                               float timeSinceStart) {
  // H comes after L in the triangle's order and M after H, which keeps the winding.
  const auto l = static_cast<std::size_t>(corners[bottom]);
  const auto h = static_cast<std::size_t>(corners[(bottom + 1) % 3]);
  const auto m = static_cast<std::size_t>(corners[(bottom + 2) % 3]);
  const Vec3 H = boatVerticesGlobal[h], M = boatVerticesGlobal[m], L = boatVerticesGlobal[l];
  const float dH = allDistancesToWater[h], dM = allDistancesToWater[m], dL = allDistancesToWater[l];
  // Both cuts are measured from L, the only corner below: dL −1 and dM 1 put JM halfway to M.
  const Vec3 JM = L + (M - L) * (-dL / (dM - dL));
  const Vec3 JH = L + (H - L) * (-dL / (dH - dL));
  underWaterTriangleData.emplace_back(L, JH, JM, timeSinceStart);
}

void ModifyBoatMesh::DisplayMesh(Mesh& mesh, const char* name,
                                 const std::vector<TriangleData>& triangles) const {
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  vertices.reserve(triangles.size() * 3);
  indices.reserve(triangles.size() * 3);
  for (const TriangleData& piece : triangles) {
    for (const Vec3& corner : {piece.p1, piece.p2, piece.p3}) {
      // The index is taken before the vertex is added, so it names the one pushed next.
      indices.push_back(static_cast<int>(vertices.size()));
      vertices.push_back(boatTrans.InverseTransformPoint(corner));
    }
  }
  mesh.Clear();
  mesh.name = name;
  mesh.vertices = std::move(vertices);
  mesh.triangles = std::move(indices);
  // The bounds depend on the new vertices, so this comes after they are in place.
  mesh.RecalculateBounds();
}

}  // namespace roam
