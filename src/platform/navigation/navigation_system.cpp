#include "platform/navigation/navigation_system.h"

#include <algorithm>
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

void NavigationSystem::CollectGeometry(std::vector<Vec3>& vertices, std::vector<int>& indices) {
  if (source_) {
    source_(vertices, indices);
  } else if (const auto* physics = world_.FindService<PhysicsWorld>()) {
    physics->CollectStaticTriangles(vertices, indices, layerMask_);
  }
}

void NavigationSystem::RequestBuild() {
  buildDue_ = false;
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  CollectGeometry(vertices, indices);
  // A build already under way is superseded: its result is dropped with its last owner.
  auto result = std::make_shared<BuildResult>();
  result_ = result;
  requestedAt_ = world_.clock().unscaledTime;
  deliverAt_ = requestedAt_ + std::max(0.0f, deliveryDelay);
  building_ = world_.GetService<JobPool>().Schedule(
      [result, vertices = std::move(vertices), indices = std::move(indices), settings = settings_] {
        result->ok = result->mesh.Build(vertices, indices, settings, &result->report);
      });
}

float NavigationSystem::SceneReadiness() const {
  if (!IsBuilding()) return 1;
  const double wait = deliverAt_ - requestedAt_;
  if (wait <= 0) return 0;
  const double gone = (world_.clock().unscaledTime - requestedAt_) / wait;
  // The mesh goes in place at the start of a frame, so a build under way is never all done.
  return static_cast<float>(std::clamp(gone, 0.0, 0.99));
}

void NavigationSystem::CollectFinishedBuild() {
  if (!building_) return;
  // Waits for the worker if it is not done by now.
  world_.GetService<JobPool>().Complete(building_);
  building_ = {};
  const std::shared_ptr<BuildResult> result = std::move(result_);
  if (!result->ok && result->report.error.empty()) result->report.error = "the build task failed";
  Install(std::move(result->mesh), result->report, result->ok);
  // Colliders that join the physics world only when they start may be missing from the
  // first build after a load: an empty result is tried again for a few frames.
  if (lastBuild_.triangles == 0 && emptyRetries_ > 0) {
    --emptyRetries_;
    buildDue_ = true;
  } else {
    emptyRetries_ = 0;
  }
}

void NavigationSystem::FinishBuild() {
  CollectFinishedBuild();
}

bool NavigationSystem::Rebuild() {
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  CollectGeometry(vertices, indices);
  return BuildFrom(vertices, indices);
}

bool NavigationSystem::BuildFrom(const std::vector<Vec3>& vertices,
                                 const std::vector<int>& indices) {
  buildDue_ = false;
  building_ = {};
  result_.reset();
  NavMesh mesh;
  NavMeshBuildReport report;
  const bool ok = mesh.Build(vertices, indices, settings_, &report);
  return Install(std::move(mesh), report, ok);
}

bool NavigationSystem::Install(NavMesh mesh, const NavMeshBuildReport& report, bool ok) {
  lastBuild_ = report;
  if (!ok) {
    // The mesh there is stays: a failed rebuild takes nothing away.
    world_.log().Error("navigation mesh not built: " + lastBuild_.error);
    return false;
  }
  mesh_ = std::move(mesh);
  ++version_;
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
  if (buildDue_ && !building_) RequestBuild();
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
  emptyRetries_ = kEmptyRetryFrames;
  RequestBuild();
}

void NavigationSystem::SceneUnloading() {
  building_ = {};
  result_.reset();
  mesh_.Clear();
  ++version_;
  buildDue_ = true;
  emptyRetries_ = 0;
}

void NavigationSystem::AfterInput() {
  if (building_ && world_.clock().unscaledTime >= deliverAt_) CollectFinishedBuild();
  if (emptyRetries_ > 0 && buildDue_ && !building_) RequestBuild();
}

}  // namespace roam::platform
