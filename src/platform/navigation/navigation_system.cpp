#include "platform/navigation/navigation_system.h"

#include <cstdio>
#include <string>

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/world.h"

namespace roam::platform {
namespace {

constexpr int kEmptyRetryFrames = 2;

}  // namespace

NavigationSystem::NavigationSystem(World& world) : world_(world) {}

NavigationSystem::~NavigationSystem() = default;

void NavigationSystem::SetGeometrySource(NavGeometrySource source) {
  source_ = std::move(source);
  buildDue_ = true;
}

void NavigationSystem::CollectStaticColliders(std::vector<Vec3>& vertices,
                                              std::vector<int>& indices) {
  if (const auto* physics = world_.FindService<PhysicsWorld>()) {
    physics->CollectStaticTriangles(vertices, indices, layerMask_);
  }
}

bool NavigationSystem::Rebuild() {
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  if (source_) {
    source_(vertices, indices);
  } else {
    CollectStaticColliders(vertices, indices);
  }
  return BuildFrom(vertices, indices);
}

bool NavigationSystem::BuildFrom(const std::vector<Vec3>& vertices,
                                 const std::vector<int>& indices) {
  buildDue_ = false;
  ++version_;
  const bool ok = mesh_.Build(vertices, indices, settings_, &lastBuild_);
  if (!ok) {
    world_.log().Error("navigation mesh not built: " + lastBuild_.error);
    return false;
  }
  if (lastBuild_.triangles > 0) {
    char line[160];
    std::snprintf(
        line, sizeof line, "navigation mesh: %d tiles, %d polygons from %d triangles in %.0f ms",
        lastBuild_.tiles, lastBuild_.polygons, lastBuild_.triangles, lastBuild_.seconds * 1000.0);
    world_.log().Info(line);
  }
  if (lastBuild_.skippedTriangles > 0) {
    world_.log().Warning("navigation mesh: skipped " + std::to_string(lastBuild_.skippedTriangles) +
                         " malformed triangles");
  }
  return true;
}

void NavigationSystem::EnsureBuilt() {
  if (buildDue_) Rebuild();
}

bool NavigationSystem::HasMesh() {
  EnsureBuilt();
  return mesh_.HasMesh();
}

NavMesh& NavigationSystem::Mesh() {
  EnsureBuilt();
  return mesh_;
}

NavPath NavigationSystem::FindPath(Vec3 from, Vec3 to) {
  return Mesh().FindPath(from, to);
}

bool NavigationSystem::SamplePosition(Vec3 point, float maxDistance, NavMeshHit& hit) {
  return Mesh().SamplePosition(point, maxDistance, hit);
}

bool NavigationSystem::Raycast(Vec3 from, Vec3 to, NavMeshHit& hit) {
  return Mesh().Raycast(from, to, hit);
}

void NavigationSystem::SceneLoaded() {
  // A scene without agents may never ask for a path: build on the first query instead of
  // making every load pay for it.
  if (world_.FindComponents<NavMeshAgent>().empty()) return;
  Rebuild();
  emptyRetries_ = lastBuild_.triangles == 0 ? kEmptyRetryFrames : 0;
}

void NavigationSystem::SceneUnloading() {
  mesh_.Clear();
  ++version_;
  buildDue_ = true;
  emptyRetries_ = 0;
}

void NavigationSystem::AfterInput() {
  if (emptyRetries_ <= 0) return;
  --emptyRetries_;
  if (lastBuild_.triangles == 0 && !buildDue_) Rebuild();
  if (lastBuild_.triangles > 0) emptyRetries_ = 0;
}

}  // namespace roam::platform
