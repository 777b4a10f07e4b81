/*
 * Generates the geometry the window draws as plain triangle lists, with no index buffer. Every
 * builder feeds AddTriangle, which computes one normal per face and writes three separate
 * vertices, so corners are never shared between faces. The fixed shapes are unit-sized and meant
 * to be scaled by a model matrix, while height fields and meshes keep their own local coordinates.
 * Vertex colours are white where the tint should decide, and carry real shades for ground and
 * planes.
 */
#include "app/window/surface_builder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/math/mathf.h"
#include "platform/physics/height_field_collider.h"

namespace roam::surfaces {

using namespace roam::platform;

namespace {

glm::vec3 ToGlm(Vec3 v) {
  return {v.x, v.y, v.z};
}

// Sand near the sea, grass above it, rock on steep ground and on the heights.
Color GroundColor(float height, float upness) {
  // Steepness is tested before height, so a cliff at the waterline is rock, not sand. An upness of
  // 0.72 is a slope of about 44 degrees.
  if (upness < 0.72f || height > 45) return {0.50f, 0.48f, 0.45f, 1};
  if (height < 1.5f) return {0.78f, 0.72f, 0.52f, 1};
  const float lush = Clamp01(height / 45);
  return Lerp(Color(0.33f, 0.55f, 0.24f, 1), Color(0.42f, 0.50f, 0.30f, 1), lush);
}

}  // namespace

// The winding decides which way the normal points, and LitFragment turns it towards the eye. A
// triangle without area gets an upward normal, since normalising zero has no meaning.
void AddTriangle(std::vector<MeshVertex>& out, Vec3 a, Vec3 b, Vec3 c, Color color) {
  Vec3 n = Cross(b - a, c - a);
  n = n.Magnitude() > 0 ? n.Normalized() : Vec3::Up();
  const glm::vec4 rgba(color.r, color.g, color.b, color.a);
  for (Vec3 p : {a, b, c}) out.push_back({ToGlm(p), ToGlm(n), rgba});
}

std::vector<MeshVertex> UnitBox() {
  const Vec3 p[8] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f},
                     {-0.5f, 0.5f, -0.5f},  {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f},
                     {0.5f, 0.5f, 0.5f},    {-0.5f, 0.5f, 0.5f}};
  const int faces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7},
                           {1, 5, 6, 2}, {3, 2, 6, 7}, {4, 5, 1, 0}};
  std::vector<MeshVertex> out;
  for (const auto& f : faces) {
    // Each face lists its corners in a ring; taking them as 0-2-1 and 0-3-2 makes the cross
    // product point out of the box.
    AddTriangle(out, p[f[0]], p[f[2]], p[f[1]], Color::White());
    AddTriangle(out, p[f[0]], p[f[3]], p[f[2]], Color::White());
  }
  return out;
}

// Ten rings of sixteen segments give 320 triangles. The first and last rings touch the poles,
// where one triangle of each pair shrinks to practically nothing.
std::vector<MeshVertex> UnitSphere() {
  constexpr int kRings = 10;
  constexpr int kSegments = 16;
  auto point = [](int ring, int segment) {
    const float theta = kPi * ring / kRings;
    const float phi = 2 * kPi * segment / kSegments;
    return Vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
  };
  std::vector<MeshVertex> out;
  for (int r = 0; r < kRings; ++r) {
    for (int s = 0; s < kSegments; ++s) {
      AddTriangle(out, point(r, s), point(r + 1, s), point(r + 1, s + 1), Color::White());
      AddTriangle(out, point(r, s), point(r + 1, s + 1), point(r, s + 1), Color::White());
    }
  }
  return out;
}

std::vector<MeshVertex> UnitWheel() {
  constexpr int kSegments = 18;
  const Vec3 l(-0.25f, 0, 0), r(0.25f, 0, 0);
  std::vector<MeshVertex> out;
  const Color tyre(1, 1, 1, 1);
  for (int s = 0; s < kSegments; ++s) {
    const float a0 = 2 * kPi * s / kSegments;
    const float a1 = 2 * kPi * (s + 1) / kSegments;
    const Vec3 p0(0, std::sin(a0), std::cos(a0));
    const Vec3 p1(0, std::sin(a1), std::cos(a1));
    AddTriangle(out, p0 + l, p1 + l, p1 + r, tyre);
    // Two triangles form the tread between the rims at x = -0.25 and 0.25; the hub slices below
    // close both sides.
    AddTriangle(out, p0 + l, p1 + r, p0 + r, tyre);
    // The hub is lighter, so a turning wheel shows it turns.
    const Color hub = (s % 3 == 0) ? Color(1.8f, 1.8f, 1.8f, 1) : tyre;
    // Six of the eighteen slices on each side are light. Their 1.8 is above 1 so that they come
    // out brighter than the tint itself.
    AddTriangle(out, l, p1 + l, p0 + l, hub);
    AddTriangle(out, r, p0 + r, p1 + r, hub);
  }
  return out;
}

// Makes 100 by 100 tiles, 20,000 triangles in all. The parity of i + j alternates the shades, and
// the bit test also works for negative indices, where % could give -1.
std::vector<MeshVertex> TiledPlane() {
  constexpr int kTiles = 50;
  constexpr float kTile = 20;
  std::vector<MeshVertex> out;
  for (int i = -kTiles; i < kTiles; ++i) {
    for (int j = -kTiles; j < kTiles; ++j) {
      const float shade = ((i + j) & 1) ? 0.42f : 0.46f;
      const Color c(shade * 0.8f, shade, shade * 0.7f, 1);
      const Vec3 a(i * kTile, 0, j * kTile), b((i + 1) * kTile, 0, j * kTile),
          cc((i + 1) * kTile, 0, (j + 1) * kTile), d(i * kTile, 0, (j + 1) * kTile);
      AddTriangle(out, a, cc, b, c);
      AddTriangle(out, a, d, cc, c);
    }
  }
  return out;
}

std::vector<MeshVertex> HeightFieldSurface(const HeightFieldCollider& field) {
  const int nx = field.CountX(), nz = field.CountZ();
  std::vector<MeshVertex> out;
  // A single row or column of samples encloses no cell, so the result is empty.
  if (nx < 2 || nz < 2) return out;
  // Keeps every sample below 32,000 of them, then skips. A 201 by 201 field gives sqrt(5.05), cut
  // down to a step of 2: 100 by 100 cells.
  const int step = std::max(1, static_cast<int>(std::sqrt((nx * nz) / 8000.0)));
  const auto& h = field.Heights();
  const float cell = field.cellSize;
  auto at = [&](int x, int z) {
    // Clamping makes the last cell narrower instead of dropping the edge: with 10 samples and step
    // 4, the cell from 8 ends at 9, not 12.
    x = std::min(x, nx - 1);
    z = std::min(z, nz - 1);
    return Vec3(x * cell, h[static_cast<std::size_t>(z * nx + x)], z * cell);
  };
  out.reserve(static_cast<std::size_t>((nx / step + 1) * (nz / step + 1) * 6));
  for (int z = 0; z + 1 < nz; z += step) {
    for (int x = 0; x + 1 < nx; x += step) {
      const Vec3 a = at(x, z), b = at(x + step, z), c = at(x + step, z + step), d = at(x, z + step);
      for (const auto& [p, q, r] : {std::array<Vec3, 3>{a, c, b}, std::array<Vec3, 3>{a, d, c}}) {
        const Vec3 n = Cross(q - p, r - p).Normalized();
        // Colour is chosen per face from its mean height; the absolute value keeps winding from
        // making flat ground look steep.
        AddTriangle(out, p, q, r, GroundColor((p.y + q.y + r.y) / 3, std::abs(n.y)));
      }
    }
  }
  return out;
}

std::vector<MeshVertex> MeshSurface(const std::vector<Vec3>& vertices,
                                    const std::vector<int>& triangles) {
  std::vector<MeshVertex> out;
  out.reserve(triangles.size());
  const auto n = static_cast<int>(vertices.size());
  // One or two indices left over at the end are ignored.
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    // Drops only the triangle with an index outside the vertex list, which would otherwise read
    // out of bounds; the rest of the mesh still appears.
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    AddTriangle(out, vertices[static_cast<std::size_t>(a)], vertices[static_cast<std::size_t>(b)],
                vertices[static_cast<std::size_t>(c)], Color::White());
  }
  return out;
}

}  // namespace roam::surfaces
