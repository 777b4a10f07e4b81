#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/vec3.h"

namespace roam::platform {

namespace detail {
struct NavMeshDetour;
}

// How the walkable surface is found. Distances are metres, the slope degrees. The agent
// values describe the people who walk the mesh: it keeps `agentRadius` away from walls,
// needs `agentHeight` of headroom, steps up `agentClimb` and walks slopes up to
// `agentMaxSlope`.
struct NavMeshBuildSettings {
  // Voxel sizes. 0.4 m across makes the agent radius exactly one cell (Recast rounds the
  // radius up to whole cells) and builds a kilometre square in about a second on two
  // threads; 0.1 m up keeps the surface within 0.1 m of the ground.
  float cellSize = 0.4f;
  float cellHeight = 0.1f;
  float agentRadius = 0.4f;
  float agentHeight = 1.8f;
  float agentClimb = 0.4f;
  float agentMaxSlope = 45.0f;
  // Side of one tile in cells. Tiles are built independently (and in parallel), so a large
  // world costs time in proportion to its walkable area, not to its bounding box squared.
  int tileSize = 96;
  float regionMinSize = 8.0f;         // cells; smaller isolated islands are dropped
  float regionMergeSize = 20.0f;      // cells; small regions merge into neighbours
  float edgeMaxLength = 12.0f;        // metres
  float edgeMaxError = 1.3f;          // cells
  float detailSampleDistance = 6.0f;  // cells
  float detailSampleMaxError = 1.0f;  // cell heights
  // When set, only geometry inside this box (x and z; y is taken from the geometry) is
  // used, which bounds the build time of a huge world to the area that needs walking.
  bool limitArea = false;
  Vec3 areaMin;
  Vec3 areaMax;
  // Threads that build tiles; 0 means one per hardware thread, at most 8.
  int buildThreads = 0;
};

struct NavMeshBuildReport {
  int triangles = 0;         // triangles taken from the geometry
  int skippedTriangles = 0;  // out-of-range indices or degenerate
  int tiles = 0;             // tiles that hold walkable polygons
  int polygons = 0;
  double seconds = 0;
  std::string error;  // empty when the build worked (an empty mesh is not an error)
};

enum class NavPathStatus { Complete, Partial, Invalid };

// A path as its corner points: the start, each turn, and the end. A partial path ends at
// the reachable point nearest the requested end.
struct NavPath {
  NavPathStatus status = NavPathStatus::Invalid;
  std::vector<Vec3> corners;

  float Length() const;
};

// The polygons a path crosses, for an agent's corridor: `start` and `end` are the mesh
// points the path runs between (for a partial path, `end` is the reachable point nearest
// the requested one).
struct NavPolygonPath {
  NavPathStatus status = NavPathStatus::Invalid;
  Vec3 start;
  Vec3 end;
  std::vector<std::uint32_t> polygons;
};

struct NavMeshHit {
  bool hit = false;
  Vec3 position;
  Vec3 normal;
  float distance = 0;
};

// A navigation mesh built from triangles with Recast and queried with Detour, tiled so that
// a kilometre-wide world builds in reasonable time. One mesh is used by one thread at a
// time: a mesh may be built on a worker and then handed (moved) to the game thread.
class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;
  NavMesh(NavMesh&& other) noexcept;
  NavMesh& operator=(NavMesh&& other) noexcept;

  // Replaces the mesh with one built from the triangles (three indices each). Returns
  // false with `report.error` set when the build failed (an exception inside the build,
  // such as running out of memory for a vast world, counts as a failure); an input with
  // nothing walkable gives an empty mesh (HasMesh() false) and returns true.
  bool Build(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
             const NavMeshBuildSettings& settings, NavMeshBuildReport* report = nullptr);
  void Clear();

  bool HasMesh() const;
  int TileCount() const;
  int PolygonCount() const;
  const NavMeshBuildSettings& Settings() const { return settings_; }

  // The path between the mesh points nearest `from` and `to`.
  NavPath FindPath(Vec3 from, Vec3 to);
  NavPolygonPath FindPolygonPath(Vec3 from, Vec3 to);
  // The mesh point nearest `point` within `maxDistance` (straight-line distance).
  bool SamplePosition(Vec3 point, float maxDistance, NavMeshHit& hit) const;
  // Walks a line over the mesh surface from `from` toward `to`. Returns true when an edge
  // of the mesh stops it first; `hit` is where it stopped (or `to`), with the edge normal.
  bool Raycast(Vec3 from, Vec3 to, NavMeshHit& hit) const;

  // The box around a point searched when a position is put onto the mesh.
  static constexpr float kSnapHorizontal = 2.0f;
  static constexpr float kSnapVertical = 4.0f;
  // The most polygons one path crosses.
  static constexpr int kMaxPathPolygons = 4096;
  // The mesh polygon under a point (0 when none is near); `onMesh` receives the nearest
  // mesh point.
  std::uint32_t NearestPolygon(Vec3 point, Vec3 halfExtents, Vec3* onMesh) const;
  // The surface height of a polygon below or above a point, or `fallback`.
  float PolygonHeight(std::uint32_t polygon, Vec3 point, float fallback) const;

 private:
  friend struct detail::NavMeshDetour;
  struct Detour;
  bool BuildMesh(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                 const NavMeshBuildSettings& settings, NavMeshBuildReport& report,
                 std::chrono::steady_clock::time_point started);
  std::unique_ptr<Detour> detour_;
  NavMeshBuildSettings settings_;
  int tiles_ = 0;
  int polygons_ = 0;
};

}  // namespace roam::platform
