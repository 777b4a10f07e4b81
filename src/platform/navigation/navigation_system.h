#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math/vec3.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/scene/service.h"

namespace roam::platform {

class World;

// Fills in the triangles the walkable surface is made from (three indices each).
using NavGeometrySource =
    std::function<void(std::vector<Vec3>& vertices, std::vector<int>& indices)>;

// The world's navigation mesh. It is built from the static colliders' triangles when a
// scene has loaded, again on Rebuild(), and on first use when nothing built it yet.
// Agents (NavMeshAgent) and game code ask it for paths. Game-thread only.
class NavigationSystem : public Service {
 public:
  explicit NavigationSystem(World& world);
  ~NavigationSystem() override;

  // Settings for the next build.
  NavMeshBuildSettings& BuildSettings() { return settings_; }
  // Which layers of static colliders walkers stand on (the default source only).
  void SetLayerMask(std::uint32_t mask) { layerMask_ = mask; }
  // Replaces where the triangles come from; an empty source means the physics world's
  // static colliders. Takes effect at the next build.
  void SetGeometrySource(NavGeometrySource source);

  // Builds now from the geometry source; false when the build failed (logged).
  bool Rebuild();
  // Builds now from the given triangles, for tools and tests.
  bool BuildFrom(const std::vector<Vec3>& vertices, const std::vector<int>& indices);
  const NavMeshBuildReport& LastBuild() const { return lastBuild_; }
  // Rises on every build and every scene change, so agents know their polygons are stale.
  std::uint64_t Version() const { return version_; }

  bool HasMesh();
  // The mesh, built first if a build is due.
  NavMesh& Mesh();

  NavPath FindPath(Vec3 from, Vec3 to);
  bool SamplePosition(Vec3 point, float maxDistance, NavMeshHit& hit);
  bool Raycast(Vec3 from, Vec3 to, NavMeshHit& hit);

  void SceneLoaded() override;
  void SceneUnloading() override;
  void AfterInput() override;

 private:
  void CollectStaticColliders(std::vector<Vec3>& vertices, std::vector<int>& indices);
  void EnsureBuilt();

  World& world_;
  NavMesh mesh_;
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
