#include "platform/navigation/nav_mesh_agent.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"
#include "platform/navigation/detail/nav_mesh_detour.h"
#include "platform/navigation/navigation_system.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam::platform {
namespace {

// How far from the mesh an agent may stand and still count as on it.
constexpr float kAttachHorizontal = 1.0f;
constexpr float kAttachVertical = 2.0f;
// A move of the object by more than this (m) since the agent placed it is its owner's.
constexpr float kMovedEpsilon = 1e-4f;
// The same destination again (m) keeps the path that is being walked.
constexpr float kSameTargetEpsilon = 1e-3f;
constexpr float kArriveEpsilon = 1e-3f;
// A move of the object this small (m, across) is followed along the path kept; a larger
// one, or one the surface does not allow, finds the mesh and plans again.
constexpr float kFollowReach = 0.5f;
constexpr float kFollowTolerance = 0.01f;
constexpr int kMaxCorners = 64;

float YawOf(Vec3 direction, float fallback) {
  if (direction.x * direction.x + direction.z * direction.z < 1e-12f) return fallback;
  return Repeat(std::atan2(direction.x, direction.z) * kRad2Deg, 360.0f);
}

Vec3 Flat(Vec3 v) {
  return {v.x, 0, v.z};
}

const char* StatusName(NavPathStatus status) {
  switch (status) {
    case NavPathStatus::Complete:
      return "complete";
    case NavPathStatus::Partial:
      return "partial";
    case NavPathStatus::Invalid:
      return "invalid";
  }
  return "invalid";
}

}  // namespace

struct NavMeshAgent::State {
  dtPathCorridor corridor;
  std::uint64_t meshVersion = 0;
  bool needsAttach = true;   // find the mesh under the object again
  bool needsHeading = true;  // take the heading from the object
  bool onMesh = false;
  bool wantsPath = false;  // a destination was set
  bool hasPath = false;
  NavPathStatus status = NavPathStatus::Invalid;
  Vec3 requested;  // the destination as asked
  Vec3 end;        // the end of the path
  Vec3 position;   // on the mesh surface
  Vec3 velocity;
  Vec3 desired;
  float yaw = 0;
  std::vector<Vec3> corners;
  bool cornersReachEnd = false;  // the last corner is the end of the path
  // The object's pose as the agent left it, to tell its owner's moves from its own.
  bool wrote = false;
  Vec3 writtenPosition;
  Quat writtenLocalRotation;

  State() { corridor.init(NavMesh::kMaxPathPolygons + 1); }
};

NavMeshAgent::NavMeshAgent() : state_(std::make_unique<State>()) {}

NavMeshAgent::~NavMeshAgent() = default;

// --- reading -------------------------------------------------------------------------

bool NavMeshAgent::IsOnNavMesh() const {
  return state_->onMesh;
}
bool NavMeshAgent::HasPath() const {
  return state_->hasPath;
}
NavPathStatus NavMeshAgent::PathStatus() const {
  return state_->status;
}
Vec3 NavMeshAgent::Velocity() const {
  return state_->velocity;
}
Vec3 NavMeshAgent::DesiredVelocity() const {
  return state_->desired;
}
const std::vector<Vec3>& NavMeshAgent::Corners() const {
  return state_->corners;
}
Vec3 NavMeshAgent::NextPosition() const {
  return state_->position + Vec3::Up() * baseOffset;
}
float NavMeshAgent::Heading() const {
  return state_->yaw;
}

Vec3 NavMeshAgent::Destination() const {
  return state_->hasPath ? state_->end : state_->requested;
}

Vec3 NavMeshAgent::SteeringTarget() const {
  const State& s = *state_;
  if (!s.hasPath) return s.position;
  return s.corners.empty() ? s.end : s.corners.front();
}

float NavMeshAgent::RemainingDistance() const {
  const State& s = *state_;
  if (!s.hasPath) return 0;
  float distance = 0;
  Vec3 from = s.position;
  for (const Vec3& corner : s.corners) {
    distance += Distance(from, corner);
    from = corner;
  }
  // More corners than were read: the rest is at least the straight line to the end.
  if (!s.cornersReachEnd) distance += Distance(from, s.end);
  return distance;
}

// --- path control --------------------------------------------------------------------

NavMesh* NavMeshAgent::CurrentMesh() {
  auto& navigation = world().GetService<NavigationSystem>();
  NavMesh& mesh = navigation.Mesh();
  State& s = *state_;
  if (navigation.Version() != s.meshVersion) {
    // Polygons of an older mesh mean nothing now: attach and plan afresh.
    s.meshVersion = navigation.Version();
    s.onMesh = false;
    s.hasPath = false;
    s.corners.clear();
    s.needsAttach = true;
  }
  return mesh.HasMesh() ? &mesh : nullptr;
}

Vec3 NavMeshAgent::ObjectFeet() const {
  return transform().Position() - Vec3::Up() * baseOffset;
}

bool NavMeshAgent::Attach(NavMesh& mesh, Vec3 feet) {
  State& s = *state_;
  s.needsAttach = false;
  Vec3 onMesh;
  const std::uint32_t polygon =
      mesh.NearestPolygon(feet, {kAttachHorizontal, kAttachVertical, kAttachHorizontal}, &onMesh);
  if (!polygon) {
    s.onMesh = false;
    s.hasPath = false;
    s.corners.clear();
    s.velocity = s.desired = Vec3::Zero();
    return false;
  }
  s.onMesh = true;
  s.position = onMesh;
  s.corridor.reset(polygon, &onMesh.x);
  s.hasPath = false;
  s.corners.clear();
  if (s.needsHeading) {
    s.yaw = YawOf(transform().Forward(), s.yaw);
    s.needsHeading = false;
  }
  if (s.wantsPath) Plan(mesh);
  return true;
}

// The owner nudged the object (a character walking after its agent puts it back under
// itself every frame): the corridor's start slides there over the surface, keeping the
// path, instead of a search for the polygon and a new path each time.
bool NavMeshAgent::Follow(NavMesh& mesh) {
  State& s = *state_;
  if (!s.onMesh || s.needsAttach) return false;
  const Vec3 feet = ObjectFeet();
  if (Distance(Flat(feet), Flat(s.position)) > kFollowReach) return false;
  if (!s.corridor.movePosition(&feet.x, detail::NavMeshDetour::Query(mesh),
                               detail::NavMeshDetour::Filter(mesh))) {
    return false;
  }
  const float* p = s.corridor.getPos();
  const Vec3 reached{p[0], p[1], p[2]};
  if (Distance(Flat(reached), Flat(feet)) > kFollowTolerance) {
    // Against an edge: the corridor kept its old start; find the mesh again from the object.
    return false;
  }
  s.position = reached;
  s.writtenPosition = transform().Position();
  if (s.hasPath) RefreshCorners(mesh);
  return true;
}

bool NavMeshAgent::Plan(NavMesh& mesh) {
  State& s = *state_;
  const NavPolygonPath route = mesh.FindPolygonPath(s.position, s.requested);
  if (route.status == NavPathStatus::Invalid || route.polygons.empty()) {
    s.hasPath = false;
    s.status = NavPathStatus::Invalid;
    s.corners.clear();
    return false;
  }
  const int count = std::min(static_cast<int>(route.polygons.size()), NavMesh::kMaxPathPolygons);
  s.position = route.start;
  s.corridor.reset(route.polygons.front(), &s.position.x);
  s.corridor.setCorridor(&route.end.x, route.polygons.data(), count);
  s.end = route.end;
  s.hasPath = true;
  s.status = route.status;
  RefreshCorners(mesh);
  return true;
}

void NavMeshAgent::RefreshCorners(NavMesh& mesh) {
  State& s = *state_;
  s.corners.clear();
  s.cornersReachEnd = true;
  if (!s.hasPath) return;
  float vertices[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  dtPolyRef polygons[kMaxCorners];
  const int count = s.corridor.findCorners(vertices, flags, polygons, kMaxCorners,
                                           detail::NavMeshDetour::Query(mesh),
                                           detail::NavMeshDetour::Filter(mesh));
  for (int i = 0; i < count; ++i) {
    s.corners.push_back({vertices[i * 3], vertices[i * 3 + 1], vertices[i * 3 + 2]});
  }
  // No corner left means the agent stands on the end of the path.
  s.cornersReachEnd = count == 0 || (flags[count - 1] & DT_STRAIGHTPATH_END) != 0;
}

bool NavMeshAgent::SetDestination(Vec3 target) {
  State& s = *state_;
  const bool sameTarget = s.wantsPath && Distance(target, s.requested) < kSameTargetEpsilon;
  s.requested = target;
  s.wantsPath = true;
  NavMesh* mesh = CurrentMesh();
  if (!mesh) {
    s.hasPath = false;
    return false;
  }
  const bool moved = updatePosition && s.wrote &&
                     Distance(transform().Position(), s.writtenPosition) > kMovedEpsilon &&
                     !Follow(*mesh);
  if (s.needsAttach || !s.onMesh || moved) {
    Attach(*mesh, updatePosition || !s.onMesh ? ObjectFeet() : s.position);
    return s.hasPath;
  }
  if (sameTarget && s.hasPath) return true;
  return Plan(*mesh);
}

void NavMeshAgent::ResetPath() {
  State& s = *state_;
  s.wantsPath = false;
  s.hasPath = false;
  s.status = NavPathStatus::Invalid;
  s.corners.clear();
  s.desired = Vec3::Zero();
}

bool NavMeshAgent::Warp(Vec3 position) {
  State& s = *state_;
  NavMesh* mesh = CurrentMesh();
  if (!mesh) return false;
  s.needsHeading = true;
  s.velocity = s.desired = Vec3::Zero();
  if (!Attach(*mesh, position - Vec3::Up() * baseOffset)) return false;
  WriteTransform();
  return true;
}

// --- per frame -----------------------------------------------------------------------

void NavMeshAgent::OnEnable() {
  State& s = *state_;
  s.needsAttach = true;
  s.needsHeading = true;
  s.wrote = false;
}

void NavMeshAgent::OnDisable() {
  State& s = *state_;
  ResetPath();
  s.onMesh = false;
  s.needsAttach = true;
  s.velocity = Vec3::Zero();
}

void NavMeshAgent::OnFrame() {
  State& s = *state_;
  NavMesh* mesh = CurrentMesh();
  if (!mesh) {
    s.onMesh = false;
    s.hasPath = false;
    s.corners.clear();
    s.velocity = s.desired = Vec3::Zero();
    return;
  }
  if (updatePosition && s.wrote) {
    if (Distance(transform().Position(), s.writtenPosition) > kMovedEpsilon && !Follow(*mesh)) {
      s.needsAttach = true;
    }
    // The object itself (not a parent) was turned: face as it was put.
    if (updateRotation && !(transform().LocalRotation() == s.writtenLocalRotation)) {
      s.needsHeading = true;
      if (!s.needsAttach) {
        s.yaw = YawOf(transform().Forward(), s.yaw);
        s.needsHeading = false;
      }
    }
  }
  if (s.needsAttach || !s.onMesh) {
    const bool fromObject = updatePosition || !s.onMesh;
    if (!Attach(*mesh, fromObject ? ObjectFeet() : s.position)) return;
  }
  Step(*mesh, world().DeltaTime());
  WriteTransform();
}

void NavMeshAgent::Step(NavMesh& mesh, float dt) {
  State& s = *state_;
  if (!(dt > 0)) return;
  const float maxSpeed = std::max(speed, 0.0f);
  const float accel = std::max(acceleration, 0.0f);
  RefreshCorners(mesh);
  const float remaining = RemainingDistance();
  const float toStop = remaining - std::max(stoppingDistance, 0.0f);
  const bool arrived = s.hasPath && toStop <= kArriveEpsilon;

  float desiredSpeed = 0;
  Vec3 direction;
  if (s.hasPath && !s.corners.empty())
    direction = Flat(s.corners.front() - s.position).Normalized();
  if (s.hasPath && !isStopped && !arrived && direction != Vec3::Zero()) {
    desiredSpeed = maxSpeed;
    if (autoBraking && s.cornersReachEnd) {
      desiredSpeed = std::min(desiredSpeed, std::sqrt(2.0f * accel * toStop));
    }
  }
  s.desired = direction * desiredSpeed;
  s.velocity = ClampMagnitude(MoveTowards(s.velocity, s.desired, accel * dt), maxSpeed);

  Vec3 step = Flat(s.velocity) * dt;
  bool reachedStop = false;
  // Never past the stopping point on the last leg.
  if (s.hasPath && s.cornersReachEnd && s.corners.size() <= 1 && step != Vec3::Zero()) {
    const float left = std::max(toStop, 0.0f);
    if (step.Magnitude() >= left) {
      step = step.Normalized() * left;
      reachedStop = true;
    }
  }
  if (step != Vec3::Zero()) {
    // The corridor keeps the move on the surface, sliding along walls it would cross.
    const Vec3 target = s.position + step;
    if (s.corridor.movePosition(&target.x, detail::NavMeshDetour::Query(mesh),
                                detail::NavMeshDetour::Filter(mesh))) {
      const float* p = s.corridor.getPos();
      s.position = {p[0], p[1], p[2]};
    }
  }
  if (reachedStop) s.velocity = Vec3::Zero();

  if (s.desired != Vec3::Zero()) {
    const float turn = std::max(angularSpeed, 0.0f) * dt;
    s.yaw = Repeat(MoveTowardsAngle(s.yaw, YawOf(s.desired, s.yaw), turn), 360.0f);
  }
  if (reachedStop) s.desired = Vec3::Zero();
  RefreshCorners(mesh);
}

void NavMeshAgent::WriteTransform() {
  State& s = *state_;
  if (!s.onMesh) return;
  if (updatePosition) transform().SetPosition(s.position + Vec3::Up() * baseOffset);
  if (updateRotation) transform().SetRotation(Quat::Euler(0, s.yaw, 0));
  s.wrote = true;
  s.writtenPosition = transform().Position();
  s.writtenLocalRotation = transform().LocalRotation();
}

// --- reflection ----------------------------------------------------------------------

void NavMeshAgent::Reflect(Reflector& r) {
  r.Field("speed", speed);
  r.Field("angularSpeed", angularSpeed);
  r.Field("acceleration", acceleration);
  r.Field("stoppingDistance", stoppingDistance);
  r.Field("baseOffset", baseOffset);
  r.Field("autoBraking", autoBraking);
  r.Field("isStopped", isStopped);
  r.Field("updatePosition", updatePosition);
  r.Field("updateRotation", updateRotation);
  r.Computed(
      "destination", ValueKind::Vec3, [this]() -> Value { return Destination(); },
      [this](const Value& value, std::string& error) {
        const auto* target = std::get_if<Vec3>(&value);
        if (!target) {
          error = "expected a vector";
          return false;
        }
        SetDestination(*target);
        return true;
      });
  r.ReadOnly("isOnNavMesh", ValueKind::Bool, [this]() -> Value { return IsOnNavMesh(); });
  r.ReadOnly("hasPath", ValueKind::Bool, [this]() -> Value { return HasPath(); });
  r.ReadOnly("pathStatus", ValueKind::Text,
             [this]() -> Value { return std::string(StatusName(PathStatus())); });
  r.ReadOnly("remainingDistance", ValueKind::Float,
             [this]() -> Value { return RemainingDistance(); });
  r.ReadOnly("velocity", ValueKind::Vec3, [this]() -> Value { return Velocity(); });
  r.ReadOnly("desiredVelocity", ValueKind::Vec3, [this]() -> Value { return DesiredVelocity(); });
  r.ReadOnly("steeringTarget", ValueKind::Vec3, [this]() -> Value { return SteeringTarget(); });
  r.ReadOnly("heading", ValueKind::Float, [this]() -> Value { return Heading(); });
  r.Call("ResetPath", [this] { ResetPath(); });
}

}  // namespace roam::platform
