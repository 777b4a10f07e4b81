#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/jobs/job_pool.h"
#include "platform/math/vec3.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/scene/service.h"

namespace roam::platform {

class World;

// Fills in the triangles the walkable surface is made from (three indices each).
using NavGeometrySource =
    std::function<void(std::vector<Vec3>& vertices, std::vector<int>& indices)>;

// The world's navigation mesh. It is built from the static colliders' triangles when a
// scene with agents has loaded, and on first use when nothing built it yet. Those builds
// run on the job pool: the triangles are gathered on the game thread, Recast and Detour
// work on a worker, and the finished mesh takes the old one's place at the start of the
// first frame `deliveryDelay` unscaled seconds after the request (or when FinishBuild()
// is called), waiting for the worker then only if it is still busy. Delivering at a fixed
// frame keeps runs repeatable however fast the worker is. Until then queries answer from
// the mesh there is (none after a load: no path, agents stand and wait), so neither a
// load nor a first query stalls a frame on the build.
// Agents (NavMeshAgent) and game code ask it for paths. Game-thread only.
class NavigationSystem : public Service {
 public:
  explicit NavigationSystem(World& world);
  ~NavigationSystem() override;

  // Long enough for a town-sized world's build to be done by then (35–60 ms).
  float deliveryDelay = 0.25f;

  // Settings for the next build.
  NavMeshBuildSettings& BuildSettings() { return settings_; }
  // Which layers of static colliders walkers stand on (the default source only).
  void SetLayerMask(std::uint32_t mask) { layerMask_ = mask; }
  // Replaces where the triangles come from; an empty source means the physics world's
  // static colliders. Takes effect at the next build.
  void SetGeometrySource(NavGeometrySource source);

  // Gathers the triangles from the geometry source now and builds from them on a worker,
  // replacing a build under way.
  void RequestBuild();
  // A requested build is not in place yet.
  bool IsBuilding() const { return static_cast<bool>(building_); }
  // Puts the build under way in place now, waiting for the worker if need be.
  void FinishBuild();
  // Builds now, on this thread, from the geometry source; false when the build failed
  // (logged). For tools and tests; it replaces a build under way.
  bool Rebuild();
  // Builds now from the given triangles, for tools and tests.
  bool BuildFrom(const std::vector<Vec3>& vertices, const std::vector<int>& indices);
  const NavMeshBuildReport& LastBuild() const { return lastBuild_; }
  // Rises whenever a mesh is put in place and on every scene change, so agents know their
  // polygons are stale.
  std::uint64_t Version() const { return version_; }

  bool HasMesh();
  // The mesh, built first if a build is due.
  NavMesh& Mesh();

  NavPath FindPath(Vec3 from, Vec3 to);
  bool SamplePosition(Vec3 point, float maxDistance, NavMeshHit& hit);
  bool Raycast(Vec3 from, Vec3 to, NavMeshHit& hit);

  void SceneLoaded() override;
  void SceneUnloading() override;
  // A scene is ready once its mesh, if one is building, is in place; until then, how much
  // of the wait for its delivery has gone by (short of 1).
  float SceneReadiness() const override;
  void AfterInput() override;

 private:
  // What a worker's build hands back.
  struct BuildResult {
    NavMesh mesh;
    NavMeshBuildReport report;
    bool ok = false;
  };

  void CollectGeometry(std::vector<Vec3>& vertices, std::vector<int>& indices);
  void EnsureBuilt();
  // Puts the build under way in place, waiting for the worker if need be.
  void CollectFinishedBuild();
  bool Install(NavMesh mesh, const NavMeshBuildReport& report, bool ok);

  World& world_;
  NavMesh mesh_;
  JobHandle building_;
  std::shared_ptr<BuildResult> result_;
  double requestedAt_ = 0, deliverAt_ = 0;  // unscaled time
  NavMeshBuildSettings settings_;
  NavMeshBuildReport lastBuild_;
  NavGeometrySource source_;
  std::uint32_t layerMask_ = 0xffffffffu;
  std::uint64_t version_ = 1;
  bool buildDue_ = true;
  // Frames after a load in which an empty result is tried again, for colliders that join
  // the physics world only when they start.
  int emptyRetries_ = 0;
};

}  // namespace roam::platform
