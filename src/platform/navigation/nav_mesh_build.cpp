// Building a NavMesh: the geometry cut into tiles, each tile through the Recast pipeline
// (in parallel), then the tiles gathered into one Detour mesh.

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>
#include <string>
#include <thread>
#include <utility>

#include "platform/math/mathf.h"
#include "platform/navigation/detail/nav_mesh_detour.h"
#include "platform/navigation/nav_mesh.h"

namespace roam::platform {
namespace {

using detail::kWalkFlag;

constexpr int kMaxNodes = 32768;

// One tile's finished Detour data, owned until the mesh takes it.
struct TileData {
  unsigned char* data = nullptr;
  int size = 0;
  int polygons = 0;
  std::string error;

  TileData() = default;
  TileData(TileData&& other) noexcept { *this = std::move(other); }
  TileData& operator=(TileData&& other) noexcept {
    if (this != &other) {
      dtFree(data);
      data = std::exchange(other.data, nullptr);
      size = other.size;
      polygons = other.polygons;
      error = std::move(other.error);
    }
    return *this;
  }
  ~TileData() { dtFree(data); }
};

// Frees every Recast intermediate of a tile build on scope exit.
struct TileScratch {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* compact = nullptr;
  rcContourSet* contours = nullptr;
  rcPolyMesh* poly = nullptr;
  rcPolyMeshDetail* detail = nullptr;
  ~TileScratch() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(poly);
    rcFreePolyMeshDetail(detail);
  }
};

struct Geometry {
  std::vector<float> vertices;       // x, y, z per vertex
  std::vector<int> triangles;        // three indices each
  std::vector<unsigned char> areas;  // RC_WALKABLE_AREA or RC_NULL_AREA per triangle
  float bmin[3] = {0, 0, 0};
  float bmax[3] = {0, 0, 0};
};

struct TileGrid {
  int width = 0;   // tiles along x
  int height = 0;  // tiles along z
  float tileWorld = 0;
  std::vector<std::vector<int>> triangles;  // per tile: triangle numbers that touch it
};

// Triangles whose upward-facing side is flat enough to stand on are walkable. The test
// ignores the winding, so collider triangles wound either way give the same floor.
unsigned char WalkableArea(const float* a, const float* b, const float* c, float minUpDot) {
  const float e0[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const float e1[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  const float n[3] = {e0[1] * e1[2] - e0[2] * e1[1], e0[2] * e1[0] - e0[0] * e1[2],
                      e0[0] * e1[1] - e0[1] * e1[0]};
  const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (!(length > 0)) return RC_NULL_AREA;
  return std::fabs(n[1]) / length >= minUpDot ? RC_WALKABLE_AREA : RC_NULL_AREA;
}

bool TakeGeometry(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                  const NavMeshBuildSettings& s, Geometry& geometry, NavMeshBuildReport& report) {
  geometry.vertices.reserve(vertices.size() * 3);
  for (const Vec3& v : vertices) {
    geometry.vertices.push_back(v.x);
    geometry.vertices.push_back(v.y);
    geometry.vertices.push_back(v.z);
  }
  const float minUpDot = std::cos(s.agentMaxSlope * kPi / 180.0f);
  const int count = static_cast<int>(vertices.size());
  bool any = false;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
      ++report.skippedTriangles;
      continue;
    }
    const float* pa = &geometry.vertices[static_cast<std::size_t>(a) * 3];
    const float* pb = &geometry.vertices[static_cast<std::size_t>(b) * 3];
    const float* pc = &geometry.vertices[static_cast<std::size_t>(c) * 3];
    float lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min({pa[k], pb[k], pc[k]});
      hi[k] = std::max({pa[k], pb[k], pc[k]});
    }
    if (!std::isfinite(lo[0] + lo[1] + lo[2] + hi[0] + hi[1] + hi[2])) {
      ++report.skippedTriangles;
      continue;
    }
    if (s.limitArea && (hi[0] < s.areaMin.x || lo[0] > s.areaMax.x || hi[2] < s.areaMin.z ||
                        lo[2] > s.areaMax.z)) {
      continue;
    }
    geometry.triangles.insert(geometry.triangles.end(), {a, b, c});
    geometry.areas.push_back(WalkableArea(pa, pb, pc, minUpDot));
    for (int k = 0; k < 3; ++k) {
      geometry.bmin[k] = any ? std::min(geometry.bmin[k], lo[k]) : lo[k];
      geometry.bmax[k] = any ? std::max(geometry.bmax[k], hi[k]) : hi[k];
    }
    any = true;
  }
  if (indices.size() % 3 != 0) ++report.skippedTriangles;
  report.triangles = static_cast<int>(geometry.areas.size());
  if (any && s.limitArea) {
    geometry.bmin[0] = std::max(geometry.bmin[0], s.areaMin.x);
    geometry.bmin[2] = std::max(geometry.bmin[2], s.areaMin.z);
    geometry.bmax[0] = std::min(geometry.bmax[0], s.areaMax.x);
    geometry.bmax[2] = std::min(geometry.bmax[2], s.areaMax.z);
  }
  return any;
}

int BorderCells(const NavMeshBuildSettings& s) {
  return static_cast<int>(std::ceil(s.agentRadius / s.cellSize)) + 3;
}

// Sorts the triangles into the tiles whose build area (the tile plus its border) they
// touch, so each tile rasterises only its own share.
TileGrid MakeGrid(const Geometry& g, const NavMeshBuildSettings& s) {
  TileGrid grid;
  grid.tileWorld = static_cast<float>(s.tileSize) * s.cellSize;
  grid.width = std::max(1, static_cast<int>(std::ceil((g.bmax[0] - g.bmin[0]) / grid.tileWorld)));
  grid.height = std::max(1, static_cast<int>(std::ceil((g.bmax[2] - g.bmin[2]) / grid.tileWorld)));
  grid.triangles.resize(static_cast<std::size_t>(grid.width) * grid.height);
  const float border = static_cast<float>(BorderCells(s)) * s.cellSize;
  const int count = static_cast<int>(g.areas.size());
  for (int t = 0; t < count; ++t) {
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (int k = 0; k < 3; ++k) {
      const float* v = &g.vertices[static_cast<std::size_t>(g.triangles[t * 3 + k]) * 3];
      lo[0] = std::min(lo[0], v[0]), hi[0] = std::max(hi[0], v[0]);
      lo[1] = std::min(lo[1], v[2]), hi[1] = std::max(hi[1], v[2]);
    }
    const auto first = [&](float value, float origin, int limit) {
      return std::clamp(static_cast<int>(std::floor((value - border - origin) / grid.tileWorld)), 0,
                        limit - 1);
    };
    const auto last = [&](float value, float origin, int limit) {
      return std::clamp(static_cast<int>(std::floor((value + border - origin) / grid.tileWorld)), 0,
                        limit - 1);
    };
    const int x0 = first(lo[0], g.bmin[0], grid.width), x1 = last(hi[0], g.bmin[0], grid.width);
    const int z0 = first(lo[1], g.bmin[2], grid.height), z1 = last(hi[1], g.bmin[2], grid.height);
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) {
        grid.triangles[static_cast<std::size_t>(z) * grid.width + x].push_back(t);
      }
    }
  }
  return grid;
}

// The Recast settings of one tile: voxel sizes, agent limits in cells, and the tile's box
// grown by the border that keeps its edges consistent with the neighbours'.
rcConfig TileConfig(const Geometry& g, const TileGrid& grid, const NavMeshBuildSettings& s, int tx,
                    int tz) {
  rcConfig cfg;
  std::memset(&cfg, 0, sizeof(cfg));
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
  cfg.maxSimplificationError = s.edgeMaxError;
  cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
  cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = s.tileSize;
  cfg.borderSize = BorderCells(s);
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : s.cellSize * s.detailSampleDistance;
  cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;

  cfg.bmin[0] = g.bmin[0] + static_cast<float>(tx) * grid.tileWorld;
  cfg.bmin[1] = g.bmin[1];
  cfg.bmin[2] = g.bmin[2] + static_cast<float>(tz) * grid.tileWorld;
  cfg.bmax[0] = cfg.bmin[0] + grid.tileWorld;
  cfg.bmax[1] = g.bmax[1];
  cfg.bmax[2] = cfg.bmin[2] + grid.tileWorld;
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[0] -= border, cfg.bmin[2] -= border;
  cfg.bmax[0] += border, cfg.bmax[2] += border;

  return cfg;
}

// Voxelises the tile's triangles and keeps the spans people can stand in, compacted.
const char* Voxelise(rcContext& ctx, const Geometry& g, const std::vector<int>& list,
                     const rcConfig& cfg, TileScratch& scratch) {
  scratch.solid = rcAllocHeightfield();
  if (!scratch.solid || !rcCreateHeightfield(&ctx, *scratch.solid, cfg.width, cfg.height, cfg.bmin,
                                             cfg.bmax, cfg.cs, cfg.ch)) {
    return "out of memory for a tile heightfield";
  }
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  tris.reserve(list.size() * 3);
  areas.reserve(list.size());
  for (int t : list) {
    tris.insert(tris.end(), {g.triangles[t * 3], g.triangles[t * 3 + 1], g.triangles[t * 3 + 2]});
    areas.push_back(g.areas[static_cast<std::size_t>(t)]);
  }
  const int vertexCount = static_cast<int>(g.vertices.size() / 3);
  if (!rcRasterizeTriangles(&ctx, g.vertices.data(), vertexCount, tris.data(), areas.data(),
                            static_cast<int>(areas.size()), *scratch.solid, cfg.walkableClimb)) {
    return "could not rasterise a tile";
  }
  // Kerbs and other low obstacles can be stepped onto; spans without headroom are dropped.
  // Recast's ledge filter is left out on purpose: it also rejects every slope steeper than
  // atan(climb / (2 × cell size)) (27° here), far below the 45° people walk. Cliff edges
  // still get their clearance from the erosion below, as unconnected neighbours.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *scratch.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *scratch.solid);

  scratch.compact = rcAllocCompactHeightfield();
  if (!scratch.compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb,
                                                     *scratch.solid, *scratch.compact)) {
    return "could not compact a tile heightfield";
  }
  rcFreeHeightField(scratch.solid);
  scratch.solid = nullptr;
  return nullptr;
}

// Keeps clear of walls, splits the floor into regions, traces their contours and makes
// polygons with height detail. No polygons (and no error) when nothing is walkable.
const char* BuildPolygons(rcContext& ctx, const rcConfig& cfg, TileScratch& scratch) {
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *scratch.compact) ||
      !rcBuildDistanceField(&ctx, *scratch.compact) ||
      !rcBuildRegions(&ctx, *scratch.compact, cfg.borderSize, cfg.minRegionArea,
                      cfg.mergeRegionArea)) {
    return "could not build the regions of a tile";
  }
  scratch.contours = rcAllocContourSet();
  if (!scratch.contours || !rcBuildContours(&ctx, *scratch.compact, cfg.maxSimplificationError,
                                            cfg.maxEdgeLen, *scratch.contours)) {
    return "could not trace the contours of a tile";
  }
  if (scratch.contours->nconts == 0) return nullptr;  // nothing walkable
  scratch.poly = rcAllocPolyMesh();
  if (!scratch.poly ||
      !rcBuildPolyMesh(&ctx, *scratch.contours, cfg.maxVertsPerPoly, *scratch.poly)) {
    return "could not build the polygons of a tile";
  }
  scratch.detail = rcAllocPolyMeshDetail();
  if (!scratch.detail ||
      !rcBuildPolyMeshDetail(&ctx, *scratch.poly, *scratch.compact, cfg.detailSampleDist,
                             cfg.detailSampleMaxError, *scratch.detail)) {
    return "could not build the height detail of a tile";
  }
  return nullptr;
}

// Packs the tile's polygons as Detour data, every walkable polygon flagged for the filter.
const char* PackTile(const rcConfig& cfg, const NavMeshBuildSettings& s, int tx, int tz,
                     TileScratch& scratch, TileData& out) {
  rcPolyMesh& pm = *scratch.poly;
  if (pm.npolys == 0) return nullptr;
  for (int i = 0; i < pm.npolys; ++i) {
    pm.flags[i] = pm.areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    if (pm.areas[i] == RC_WALKABLE_AREA) pm.areas[i] = 0;
  }

  dtNavMeshCreateParams params;
  std::memset(&params, 0, sizeof(params));
  params.verts = pm.verts;
  params.vertCount = pm.nverts;
  params.polys = pm.polys;
  params.polyAreas = pm.areas;
  params.polyFlags = pm.flags;
  params.polyCount = pm.npolys;
  params.nvp = pm.nvp;
  params.detailMeshes = scratch.detail->meshes;
  params.detailVerts = scratch.detail->verts;
  params.detailVertsCount = scratch.detail->nverts;
  params.detailTris = scratch.detail->tris;
  params.detailTriCount = scratch.detail->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentClimb;
  params.tileX = tx;
  params.tileY = tz;
  params.tileLayer = 0;
  rcVcopy(params.bmin, pm.bmin);
  rcVcopy(params.bmax, pm.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
    return "could not pack the navigation data of a tile";
  }
  out.polygons = pm.npolys;
  return nullptr;
}

// One tile through the Recast pipeline.
TileData BuildTile(const Geometry& g, const TileGrid& grid, const NavMeshBuildSettings& s, int tx,
                   int tz) {
  TileData out;
  const auto& list = grid.triangles[static_cast<std::size_t>(tz) * grid.width + tx];
  if (list.empty()) return out;
  const rcConfig cfg = TileConfig(g, grid, s, tx, tz);
  rcContext ctx(false);
  TileScratch scratch;
  const char* error = Voxelise(ctx, g, list, cfg, scratch);
  if (!error) error = BuildPolygons(ctx, cfg, scratch);
  if (!error && scratch.poly && scratch.detail) error = PackTile(cfg, s, tx, tz, scratch, out);
  if (error) out.error = error;
  return out;
}

// Tiles are independent: worker threads take them in turn from a shared counter, each
// writing only its own slot.
std::vector<TileData> BuildTiles(const Geometry& geometry, const TileGrid& grid,
                                 const NavMeshBuildSettings& s) {
  const int tileCount = grid.width * grid.height;
  std::vector<TileData> built(static_cast<std::size_t>(tileCount));
  int threads = s.buildThreads > 0
                    ? s.buildThreads
                    : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
  threads = std::clamp(threads, 1, tileCount);
  std::atomic<int> next{0};
  const auto work = [&] {
    for (int i = next.fetch_add(1); i < tileCount; i = next.fetch_add(1)) {
      TileData& tile = built[static_cast<std::size_t>(i)];
      // An exception must not leave a helper thread (that would end the program).
      try {
        tile = BuildTile(geometry, grid, s, i % grid.width, i / grid.width);
      } catch (const std::exception& e) {
        tile.error = std::string("a tile failed to build: ") + e.what();
      }
    }
  };
  std::vector<std::thread> pool;
  pool.reserve(static_cast<std::size_t>(threads - 1));
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (auto& thread : pool) thread.join();
  return built;
}

unsigned int BitsFor(unsigned int value) {
  unsigned int bits = 0;
  while ((1u << bits) < value) ++bits;
  return bits;
}

// The built tiles and the polygon reference bits Detour needs for them.
struct FittedTiles {
  std::vector<TileData> tiles;
  unsigned int filled = 0;  // tiles that hold polygons
  unsigned int tileBits = 0;
  unsigned int polyBits = 0;
};

// Detour tells polygons apart by 32-bit references holding a tile number, a polygon
// number and at least 10 bits of salt: the tiles that hold polygons and the most
// polygons in one tile must fit in 22 bits. A world too big for that gets larger tiles,
// so `s.tileSize` and `grid` end at the size that fits. Returns the error, empty when
// the tiles built (with none filled when nothing is walkable).
std::string BuildFittingTiles(const Geometry& geometry, NavMeshBuildSettings& s, TileGrid& grid,
                              FittedTiles& fitted) {
  for (;;) {
    fitted.tiles = BuildTiles(geometry, grid, s);
    fitted.filled = 0;
    unsigned int mostPolygons = 1;
    for (const TileData& tile : fitted.tiles) {
      if (!tile.error.empty()) return tile.error;
      if (!tile.data) continue;
      ++fitted.filled;
      mostPolygons = std::max(mostPolygons, static_cast<unsigned int>(tile.polygons));
    }
    if (fitted.filled == 0) return {};
    fitted.tileBits = BitsFor(fitted.filled);
    fitted.polyBits = BitsFor(mostPolygons);
    if (fitted.tileBits + fitted.polyBits <= 22) return {};
    if (s.tileSize >= 1024) {
      return "the world is too large for one navigation mesh at this cell size";
    }
    s.tileSize *= 2;
    grid = MakeGrid(geometry, s);
  }
}

}  // namespace

bool NavMesh::Build(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                    const NavMeshBuildSettings& settings, NavMeshBuildReport* reportOut) {
  const auto started = std::chrono::steady_clock::now();
  NavMeshBuildReport local;
  NavMeshBuildReport& report = reportOut ? *reportOut : local;
  report = {};
  Clear();
  try {
    return BuildMesh(vertices, indices, settings, report, started);
  } catch (const std::exception& e) {
    Clear();
    report.error = std::string("the build failed: ") + e.what();
    report.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return false;
  }
}

bool NavMesh::BuildMesh(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                        const NavMeshBuildSettings& settings, NavMeshBuildReport& report,
                        std::chrono::steady_clock::time_point started) {
  settings_ = settings;
  NavMeshBuildSettings& s = settings_;
  if (!(s.cellSize > 0) || !(s.cellHeight > 0) || s.tileSize < 8 || !(s.agentHeight > 0) ||
      s.agentRadius < 0 || s.agentClimb < 0) {
    report.error = "invalid navigation settings";
    return false;
  }

  Geometry geometry;
  const bool any = TakeGeometry(vertices, indices, s, geometry, report);
  const auto finish = [&](bool ok) {
    report.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return ok;
  };
  if (!any) return finish(true);

  TileGrid grid = MakeGrid(geometry, s);
  FittedTiles fitted;
  report.error = BuildFittingTiles(geometry, s, grid, fitted);
  if (!report.error.empty()) return finish(false);
  if (fitted.filled == 0) return finish(true);
  std::vector<TileData>& built = fitted.tiles;
  const unsigned int tileBits = fitted.tileBits, polyBits = fitted.polyBits;

  auto detour = std::make_unique<Detour>();
  detour->mesh = dtAllocNavMesh();
  detour->query = dtAllocNavMeshQuery();
  if (!detour->mesh || !detour->query) {
    report.error = "out of memory for the navigation mesh";
    return finish(false);
  }
  dtNavMeshParams params;
  std::memset(&params, 0, sizeof(params));
  rcVcopy(params.orig, geometry.bmin);
  params.tileWidth = grid.tileWorld;
  params.tileHeight = grid.tileWorld;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << polyBits;
  if (dtStatusFailed(detour->mesh->init(&params))) {
    report.error = "could not set up the navigation mesh";
    return finish(false);
  }
  for (TileData& tile : built) {
    if (!tile.data) continue;
    if (dtStatusFailed(
            detour->mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      report.error = "could not add a tile to the navigation mesh";
      return finish(false);
    }
    tile.data = nullptr;  // the mesh owns it now
    ++report.tiles;
    report.polygons += tile.polygons;
  }
  if (dtStatusFailed(detour->query->init(detour->mesh, kMaxNodes))) {
    report.error = "could not set up navigation queries";
    return finish(false);
  }
  detour_ = std::move(detour);
  tiles_ = report.tiles;
  polygons_ = report.polygons;
  return finish(true);
}
}  // namespace roam::platform
