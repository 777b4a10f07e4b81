/*
 * Answers position, path and ray queries against a Detour navigation mesh. World points are first
 * snapped to a polygon by NearestPolygon, and the polygon reference it returns, 0 for none, drives
 * the later Detour calls. FindPath builds on FindPolygonPath, turning its polygon corridor into
 * straight-line corners. Both write to scratch buffers owned by the mesh, so they must not run at
 * the same time on one NavMesh. Without a mesh, queries return early with an empty, false or
 * fallback result.
 */
#include "platform/navigation/nav_mesh.h"

#include <vector>

#include "platform/navigation/detail/nav_mesh_detour.h"

namespace roam::platform {
namespace {

Vec3 ToVec(const float* v) {
  return {v[0], v[1], v[2]};
}

}  // namespace

float NavPath::Length() const {
  // Starting at the second corner makes a path with no corners or a single one measure 0.
  float length = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) length += Distance(corners[i - 1], corners[i]);
  return length;
}

// These are defined here because destroying detour_ needs the complete NavMesh::Detour type, which
// the included detail header supplies.
NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&& other) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&& other) noexcept = default;

void NavMesh::Clear() {
  // This runs ~Detour, which frees the query and the mesh, so pointers obtained earlier through
  // NavMeshDetour must not be used afterwards.
  detour_.reset();
  tiles_ = 0;
  polygons_ = 0;
}

bool NavMesh::HasMesh() const {
  return detour_ != nullptr;
}
int NavMesh::TileCount() const {
  return tiles_;
}
int NavMesh::PolygonCount() const {
  return polygons_;
}
dtNavMeshQuery* detail::NavMeshDetour::Query(const NavMesh& mesh) {
  return mesh.detour_ ? mesh.detour_->query : nullptr;
}
const dtQueryFilter* detail::NavMeshDetour::Filter(const NavMesh& mesh) {
  return mesh.detour_ ? &mesh.detour_->filter : nullptr;
}

std::uint32_t NavMesh::NearestPolygon(Vec3 point, Vec3 halfExtents, Vec3* onMesh) const {
  if (!detour_) return 0;
  const float center[3] = {point.x, point.y, point.z};
  const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  dtPolyRef ref = 0;
  float nearest[3] = {point.x, point.y, point.z};
  if (dtStatusFailed(
          detour_->query->findNearestPoly(center, extents, &detour_->filter, &ref, nearest))) {
    return 0;
  }
  // Detour can succeed without finding a polygon, leaving ref at 0. The caller's onMesh is then
  // left untouched, so it is meaningful only when the returned reference is nonzero.
  if (ref && onMesh) *onMesh = ToVec(nearest);
  return ref;
}

float NavMesh::PolygonHeight(std::uint32_t polygon, Vec3 point, float fallback) const {
  if (!detour_ || !polygon) return fallback;
  const float p[3] = {point.x, point.y, point.z};
  float height = fallback;
  // Detour fails this call when the point lies outside the polygon seen from above, so the caller
  // gets its fallback height.
  if (dtStatusFailed(detour_->query->getPolyHeight(polygon, p, &height))) return fallback;
  return height;
}

NavPolygonPath NavMesh::FindPolygonPath(Vec3 from, Vec3 to) {
  NavPolygonPath result;
  if (!detour_) return result;
  const Vec3 snap{kSnapHorizontal, kSnapVertical, kSnapHorizontal};
  const dtPolyRef startRef = NearestPolygon(from, snap, &result.start);
  // A destination a little off the mesh (on a roof, in the air) still gets the nearest
  // floor below or beside it.
  dtPolyRef endRef = NearestPolygon(to, snap, &result.end);
  // Only the destination gets this wider search, 5 times the horizontal and 25 times the vertical
  // reach; the start must lie within the normal snap range.
  if (!endRef) endRef = NearestPolygon(to, {snap.x * 5, snap.y * 25, snap.z * 5}, &result.end);
  if (!startRef || !endRef) return result;

  std::vector<dtPolyRef>& polygons = detour_->polygons;
  int count = 0;
  const float s[3] = {result.start.x, result.start.y, result.start.z};
  const float e[3] = {result.end.x, result.end.y, result.end.z};
  const dtStatus status = detour_->query->findPath(startRef, endRef, s, e, &detour_->filter,
                                                   polygons.data(), &count, kMaxPathPolygons);
  if (dtStatusFailed(status) || count == 0) return result;
  // When the goal cannot be reached, Detour returns the corridor to the polygon it found closest
  // to the goal, so the last entry shows whether the path arrived.
  const dtPolyRef last = polygons[static_cast<std::size_t>(count - 1)];
  const bool reached = last == endRef;
  if (!reached) {
    // The end is not reachable: head for the nearest point of the last polygon reached.
    float nearest[3];
    if (dtStatusSucceed(detour_->query->closestPointOnPoly(last, e, nearest, nullptr))) {
      result.end = ToVec(nearest);
    }
  }
  result.status = reached && !dtStatusDetail(status, DT_PARTIAL_RESULT) ? NavPathStatus::Complete
                                                                        : NavPathStatus::Partial;
  // The corridor is copied out because the next path query overwrites the scratch buffer.
  result.polygons.assign(polygons.begin(), polygons.begin() + count);
  return result;
}

NavPath NavMesh::FindPath(Vec3 from, Vec3 to) {
  NavPath path;
  const NavPolygonPath route = FindPolygonPath(from, to);
  if (route.status == NavPathStatus::Invalid) return path;
  const float s[3] = {route.start.x, route.start.y, route.start.z};
  const float e[3] = {route.end.x, route.end.y, route.end.z};
  std::vector<float>& corners = detour_->corners;
  int cornerCount = 0;
  if (dtStatusFailed(detour_->query->findStraightPath(
          s, e, route.polygons.data(), static_cast<int>(route.polygons.size()), corners.data(),
          nullptr, nullptr, &cornerCount, detail::kMaxPathCorners))) {
    return path;
  }
  path.corners.reserve(static_cast<std::size_t>(cornerCount));
  // Corners are packed as x, y, z triples, so corner 2 starts at index 6.
  for (int i = 0; i < cornerCount; ++i) path.corners.push_back(ToVec(&corners[i * 3]));
  path.status = route.status;
  return path;
}

bool NavMesh::SamplePosition(Vec3 point, float maxDistance, NavMeshHit& hit) const {
  hit = {};
  // Writing the test as a negation rejects a NaN distance as well as a negative one.
  if (!detour_ || !(maxDistance >= 0)) return false;
  Vec3 nearest;
  const dtPolyRef ref = NearestPolygon(point, {maxDistance, maxDistance, maxDistance}, &nearest);
  if (!ref) return false;
  const float distance = Distance(point, nearest);
  // The search volume is a box, whose corners reach beyond maxDistance. With a limit of 1, a point
  // offset by (0.8, 0.6, 0.5) is inside the box but about 1.12 away, so it is rejected.
  if (distance > maxDistance) return false;
  hit.hit = true;
  hit.position = nearest;
  hit.normal = Vec3::Up();
  hit.distance = distance;
  return true;
}

bool NavMesh::Raycast(Vec3 from, Vec3 to, NavMeshHit& hit) const {
  hit = {};
  if (!detour_) return false;
  Vec3 start;
  const dtPolyRef startRef =
      NearestPolygon(from, {kSnapHorizontal, kSnapVertical, kSnapHorizontal}, &start);
  if (!startRef) {
    // A ray that starts off the mesh is stopped where it starts.
    hit.hit = true;
    hit.position = from;
    return true;
  }
  const float s[3] = {start.x, start.y, start.z};
  const float e[3] = {to.x, to.y, to.z};
  float t = 0;
  float normal[3] = {0, 0, 0};
  dtPolyRef visited[256];
  int visitedCount = 0;
  if (dtStatusFailed(detour_->query->raycast(startRef, s, e, &detour_->filter, &t, normal, visited,
                                             &visitedCount, 256))) {
    return false;
  }
  // Detour reports a very large t when the ray meets no wall, so a value up to 1 is the fraction
  // of the way at which it was blocked.
  const bool blocked = t <= 1.0f;
  const float f = blocked ? t : 1.0f;
  // Detour casts the ray in the horizontal plane, so height is held at start.y here and then read
  // from the last polygon visited. From (0, 0, 0) to (10, 5, 0) with t = 0.4, this gives (4, 0, 0)
  // before the height lookup.
  Vec3 position = start + (Vec3{to.x, start.y, to.z} - start) * f;
  const dtPolyRef last = visitedCount > 0 ? visited[visitedCount - 1] : startRef;
  position.y = PolygonHeight(last, position, blocked ? start.y : to.y);
  hit.hit = blocked;
  hit.position = position;
  hit.normal = ToVec(normal);
  // Distance is measured from the snapped start, not from the point passed in.
  hit.distance = Distance(start, position);
  return blocked;
}
}  // namespace roam::platform
