// Ray casts and overlap queries.

#include <algorithm>
#include <cmath>

#include "platform/physics/collider.h"
#include "platform/physics/detail/physics_scene.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"

namespace roam::platform::detail {
namespace {

// An endless ray is cast this far (metres), which keeps hit points exact to a millimetre.
constexpr float kLongestRay = 10000.0f;

struct RayFilter {
  std::uint32_t mask = 0;
  bool triggers = false;
  const BodyRecord* exclude = nullptr;

  bool Object(const btCollisionObject* object) const {
    if (const BodyRecord* body = PhysicsScene::BodyOf(object)) {
      return body != exclude && body->hasSolids;
    }
    if (object->getUserIndex() != static_cast<int>(ObjectKind::Collider)) return false;
    return Collider(static_cast<const ColliderRecord*>(object->getUserPointer()));
  }
  bool Collider(const ColliderRecord* record) const {
    if (!record) return false;
    if (exclude && record->body == exclude) return false;
    if (record->trigger && !triggers) return false;
    return (mask >> record->layer) & 1u;
  }
};

int ChildIndex(const btCollisionWorld::LocalRayResult& result) {
  return result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
}

// True when the point lies inside the collider's (convex) shape: a ray starting there does
// not hit it.
bool StartsInside(const ColliderRecord& record, const btCollisionObject* object,
                  const btVector3& point) {
  if (!record.shape || !record.shape->isConvex()) return false;
  btTransform frame = object->getWorldTransform();
  if (const BodyRecord* body = PhysicsScene::BodyOf(object)) {
    frame = frame * body->compound->getChildTransform(record.childIndex);
  }
  const btVector3 local = frame.invXform(point);
  btVector3 min, max;
  record.shape->getAabb(btTransform::getIdentity(), min, max);
  const btScalar eps = 1e-4f;
  if (local.x() < min.x() - eps || local.y() < min.y() - eps || local.z() < min.z() - eps ||
      local.x() > max.x() + eps || local.y() > max.y() + eps || local.z() > max.z() + eps) {
    return false;
  }
  const auto* convex = static_cast<const btConvexShape*>(record.shape.get());
  switch (convex->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      return local.length() <= static_cast<const btSphereShape*>(convex)->getRadius() + eps;
    case BOX_SHAPE_PROXYTYPE:
      return true;  // inside the bounds of a box is inside the box
    default: {
      // A point is inside a convex shape when its support in every direction lies beyond it;
      // check the axis directions and diagonals.
      static const btVector3 directions[] = {
          {1, 0, 0},  {-1, 0, 0}, {0, 1, 0},  {0, -1, 0},  {0, 0, 1},   {0, 0, -1},  {1, 1, 1},
          {-1, 1, 1}, {1, -1, 1}, {1, 1, -1}, {-1, -1, 1}, {-1, 1, -1}, {1, -1, -1}, {-1, -1, -1}};
      for (const btVector3& d : directions) {
        const btVector3 n = d.normalized();
        if (convex->localGetSupportingVertex(n).dot(n) < local.dot(n) - eps) return false;
      }
      return true;
    }
  }
}

// Boxes and spheres, the shapes most rays meet, are hit by an exact test of our own and never
// by Bullet's ray test. Bullet casts a point against a convex shape by GJK in single
// precision, whose error grows with the shape's size: a ray starting closer to a face than
// about 1/4000 of the box's extent misses the box altogether (half a metre above a 2 km
// ground box, where wheel rays start), and its hits come centimetres short.
bool ExactShape(const btCollisionShape* shape) {
  if (!shape) return false;
  const int type = shape->getShapeType();
  return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE;
}

// Where the segment from → to first enters a box or sphere placed at `frame`, as a fraction
// of the segment, with the world normal there. Worked out in double precision in the shape's
// own frame, so it is exact for any size. A segment that starts inside the shape or on its
// surface does not hit it.
bool ExactHit(const btCollisionShape& shape, const btTransform& frame, const btVector3& from,
              const btVector3& to, btScalar& fraction, btVector3& normal) {
  const btMatrix3x3& basis = frame.getBasis();
  const btVector3& origin = frame.getOrigin();
  double a[3], d[3];
  for (int i = 0; i < 3; ++i) {
    a[i] = 0;
    d[i] = 0;
    for (int j = 0; j < 3; ++j) {
      a[i] += static_cast<double>(basis[j][i]) *
              (static_cast<double>(from[j]) - static_cast<double>(origin[j]));
      d[i] += static_cast<double>(basis[j][i]) *
              (static_cast<double>(to[j]) - static_cast<double>(from[j]));
    }
  }
  double local[3] = {0, 0, 0};
  double enter = 0;
  if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    const double r = static_cast<const btSphereShape&>(shape).getRadius();
    const double qa = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    const double qb = 2 * (a[0] * d[0] + a[1] * d[1] + a[2] * d[2]);
    const double qc = a[0] * a[0] + a[1] * a[1] + a[2] * a[2] - r * r;
    const double disc = qb * qb - 4 * qa * qc;
    if (qc <= 0 || qa <= 0 || disc < 0) return false;
    enter = (-qb - std::sqrt(disc)) / (2 * qa);
    if (enter < 0 || enter > 1) return false;
    for (int i = 0; i < 3; ++i) local[i] = a[i] + d[i] * enter;
  } else {
    const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
    double leave = 1;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
      const double h = half[i];
      if (d[i] == 0) {
        if (a[i] < -h || a[i] > h) return false;
        continue;
      }
      double t0 = (-h - a[i]) / d[i];
      double t1 = (h - a[i]) / d[i];
      if (t0 > t1) std::swap(t0, t1);
      if (t0 > enter) {
        enter = t0;
        axis = i;
      }
      leave = std::min(leave, t1);
      if (enter > leave) return false;
    }
    if (axis < 0) return false;  // starts inside
    local[axis] = d[axis] > 0 ? -1 : 1;
  }
  fraction = static_cast<btScalar>(enter);
  normal = (basis * btVector3(static_cast<btScalar>(local[0]), static_cast<btScalar>(local[1]),
                              static_cast<btScalar>(local[2])))
               .normalized();
  return true;
}

// A ray through the world's colliders: boxes and spheres by ExactHit, every other shape by
// Bullet's ray test. Bullet asks needsCollision once for each object whose bounds the ray
// crosses, before its own test of that object; the exact shapes are tested there, and Bullet
// is left only objects that have other shapes too. Each hit goes to Report.
class ColliderRay : public btCollisionWorld::RayResultCallback {
 public:
  ColliderRay(const RayFilter& filter, const btVector3& from, const btVector3& to)
      : filter_(filter), from_(from), to_(to) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!filter_.Object(object)) return false;
    // Bullet holds this callback by a non-const reference; needsCollision is only const in
    // its signature.
    return const_cast<ColliderRay*>(this)->TestExactShapes(object);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
    ColliderRecord* record = PhysicsScene::ColliderAt(result.m_collisionObject, ChildIndex(result));
    if (!filter_.Collider(record) || ExactShape(record->shape.get())) return m_closestHitFraction;
    if (result.m_hitFraction <= 1e-6f && StartsInside(*record, result.m_collisionObject, from_)) {
      return m_closestHitFraction;
    }
    const btVector3 n = normalInWorld ? result.m_hitNormalLocal
                                      : result.m_collisionObject->getWorldTransform().getBasis() *
                                            result.m_hitNormalLocal;
    Report(*record, result.m_collisionObject, result.m_hitFraction, n);
    return m_closestHitFraction;
  }

 protected:
  virtual void Report(ColliderRecord& record, const btCollisionObject* object, btScalar fraction,
                      const btVector3& normal) = 0;

 private:
  // Tests the object's boxes and spheres; true when it has other shapes left for Bullet.
  bool TestExactShapes(const btCollisionObject* object) {
    if (const BodyRecord* body = PhysicsScene::BodyOf(object)) {
      if (!body->compound) return false;
      bool others = false;
      for (ColliderRecord* solid : body->solids) {
        if (!ExactShape(solid->shape.get())) {
          others = true;
          continue;
        }
        if (solid->childIndex < 0 || solid->childIndex >= body->compound->getNumChildShapes() ||
            !filter_.Collider(solid)) {
          continue;
        }
        TestExact(
            *solid, object,
            object->getWorldTransform() * body->compound->getChildTransform(solid->childIndex));
      }
      return others;
    }
    auto* record = static_cast<ColliderRecord*>(object->getUserPointer());
    if (!ExactShape(record->shape.get())) return true;
    TestExact(*record, object, object->getWorldTransform());
    return false;
  }

  void TestExact(ColliderRecord& record, const btCollisionObject* object,
                 const btTransform& frame) {
    btScalar fraction = 1;
    btVector3 normal(0, 1, 0);
    if (ExactHit(*record.shape, frame, from_, to_, fraction, normal)) {
      Report(record, object, fraction, normal);
    }
  }

  RayFilter filter_;
  btVector3 from_;
  btVector3 to_;
};

class ClosestRay : public ColliderRay {
 public:
  using ColliderRay::ColliderRay;

  ColliderRecord* collider = nullptr;
  btVector3 normal{0, 1, 0};

 protected:
  void Report(ColliderRecord& record, const btCollisionObject* object, btScalar fraction,
              const btVector3& n) override {
    if (fraction >= m_closestHitFraction) return;
    m_closestHitFraction = fraction;
    m_collisionObject = object;
    collider = &record;
    normal = n;
  }
};

class AllRay : public ColliderRay {
 public:
  using ColliderRay::ColliderRay;

  struct Hit {
    ColliderRecord* collider;
    btScalar fraction;
    btVector3 normal;
  };
  std::vector<Hit> hits;

 protected:
  // m_closestHitFraction stays 1, so the ray goes on through everything.
  void Report(ColliderRecord& record, const btCollisionObject* object, btScalar fraction,
              const btVector3& n) override {
    m_collisionObject = object;
    for (Hit& hit : hits) {
      if (hit.collider == &record) {
        if (fraction < hit.fraction) {
          hit.fraction = fraction;
          hit.normal = n;
        }
        return;
      }
    }
    hits.push_back({&record, fraction, n});
  }
};

RaycastHit MakeHit(ColliderRecord& record, const btVector3& from, const btVector3& to,
                   btScalar fraction, const btVector3& normal) {
  RaycastHit hit;
  hit.point = FromBt(from.lerp(to, fraction));
  hit.normal = FromBt(normal.length2() > 0 ? normal.normalized() : btVector3(0, 1, 0));
  hit.distance = static_cast<float>((to - from).length() * fraction);
  hit.collider = record.collider;
  hit.rigidBody = record.body ? record.body->rb : nullptr;
  hit.object = hit.rigidBody ? &hit.rigidBody->object() : &record.collider->object();
  return hit;
}

// The segment a ray query casts along, at most kLongestRay long; false for a ray with no
// direction or no length.
bool RaySegment(Vec3 origin, Vec3 direction, float maxDistance, btVector3& from, btVector3& to) {
  const Vec3 d = direction.Normalized();
  if (d == Vec3() || !(maxDistance > 0)) return false;
  from = ToBt(origin);
  to = ToBt(origin + d * std::min(maxDistance, kLongestRay));
  return true;
}

bool TriggersWanted(QueryTriggers triggers, bool global) {
  return triggers == QueryTriggers::Collide || (triggers == QueryTriggers::UseGlobal && global);
}

}  // namespace

void PhysicsScene::ProxiesIn(const btVector3& min, const btVector3& max,
                             std::vector<const btBroadphaseProxy*>& proxies) const {
  struct Collect : btBroadphaseAabbCallback {
    std::vector<const btBroadphaseProxy*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
      out->push_back(proxy);
      return true;
    }
  } collect;
  collect.out = &proxies;
  proxies.clear();
  broadphase_->aabbTest(min, max, collect);
}

namespace {

// What btCollisionWorld::rayTest does with the broad phase's leaves along a ray, over a list
// of them gathered beforehand in the same order the tree walk meets them: each leaf's
// bounds against the ray, then the callback's filter and the exact test. Hits, and ties
// between them, come out as Bullet's own walk gives them.
void RayTestAmong(const std::vector<const btBroadphaseProxy*>& proxies, const btVector3& from,
                  const btVector3& to, btCollisionWorld::RayResultCallback& callback) {
  btVector3 direction = to - from;
  direction.normalize();
  const btVector3 inverse(direction[0] == 0 ? BT_LARGE_FLOAT : 1 / direction[0],
                          direction[1] == 0 ? BT_LARGE_FLOAT : 1 / direction[1],
                          direction[2] == 0 ? BT_LARGE_FLOAT : 1 / direction[2]);
  const unsigned signs[3] = {inverse[0] < 0, inverse[1] < 0, inverse[2] < 0};
  const btScalar lambdaMax = direction.dot(to - from);
  btTransform fromFrame = btTransform::getIdentity();
  fromFrame.setOrigin(from);
  btTransform toFrame = btTransform::getIdentity();
  toFrame.setOrigin(to);
  for (const btBroadphaseProxy* proxy : proxies) {
    const btDbvtVolume& volume = static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
    const btVector3 bounds[2] = {volume.Mins(), volume.Maxs()};
    btScalar tmin = 1;
    if (!btRayAabb2(from, inverse, signs, bounds, tmin, 0, lambdaMax)) continue;
    if (callback.m_closestHitFraction == 0) continue;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!callback.needsCollision(object->getBroadphaseHandle())) continue;
    btCollisionWorld::rayTestSingle(fromFrame, toFrame, object, object->getCollisionShape(),
                                    object->getWorldTransform(), callback);
  }
}

}  // namespace

bool PhysicsScene::RayClosest(const btVector3& from, const btVector3& to, std::uint32_t mask,
                              bool triggers, const BodyRecord* exclude, ColliderRecord** collider,
                              btVector3* point, btVector3* normal, float* fraction,
                              const std::vector<const btBroadphaseProxy*>* near) {
  RayFilter filter{mask, triggers, exclude};
  ClosestRay callback(filter, from, to);
  if (near) {
    RayTestAmong(*near, from, to, callback);
  } else {
    dynamics_->rayTest(from, to, callback);
  }
  if (!callback.collider) return false;
  *collider = callback.collider;
  *point = from.lerp(to, callback.m_closestHitFraction);
  *normal = callback.normal.length2() > 0 ? callback.normal.normalized() : btVector3(0, 1, 0);
  *fraction = static_cast<float>(callback.m_closestHitFraction);
  return true;
}

void PhysicsScene::ClampFastMotion(BodyRecord& record) {
  btRigidBody& body = *record.body;
  const btVector3 from = record.preOrigin;
  const btVector3 to = body.getWorldTransform().getOrigin();
  const btVector3 motion = to - from;
  if (!(record.ccdRadius > 0) || motion.length2() < record.ccdRadius * record.ccdRadius) return;
  // Sweep a sphere inside the body along its motion; stop the body where the sphere first
  // touches something solid, keeping its velocity, so the next substep meets the contact.
  struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
    Sweep(const btVector3& a, const btVector3& b) : ClosestConvexResultCallback(a, b) {}
    RayFilter filter;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return filter.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool world) override {
      if (!filter.Collider(PhysicsScene::ColliderAt(
              result.m_hitCollisionObject,
              result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1))) {
        return m_closestHitFraction;
      }
      const btVector3 n = world ? result.m_hitNormalLocal
                                : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                      result.m_hitNormalLocal;
      if (n.dot(m_convexToWorld - m_convexFromWorld) >= 0) return m_closestHitFraction;
      return ClosestConvexResultCallback::addSingleResult(result, world);
    }
  } sweep(from, to);
  sweep.filter = RayFilter{layerMasks[static_cast<std::size_t>(record.layer)], false, &record};
  btSphereShape sphere(record.ccdRadius);
  const btQuaternion rotation = body.getWorldTransform().getRotation();
  dynamics_->convexSweepTest(&sphere, btTransform(rotation, from), btTransform(rotation, to),
                             sweep);
  if (!sweep.hasHit()) return;
  btTransform clamped = body.getWorldTransform();
  clamped.setOrigin(from + motion * sweep.m_closestHitFraction);
  body.setWorldTransform(clamped);
  body.setInterpolationWorldTransform(clamped);
}

bool PhysicsScene::Raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t mask,
                           QueryTriggers triggers, RaycastHit* hit) {
  btVector3 from, to;
  if (!RaySegment(origin, direction, maxDistance, from, to)) return false;
  PrepareQuery();
  RayFilter filter{mask, TriggersWanted(triggers, queriesHitTriggers), nullptr};
  ClosestRay callback(filter, from, to);
  dynamics_->rayTest(from, to, callback);
  if (!callback.collider) return false;
  if (hit)
    *hit = MakeHit(*callback.collider, from, to, callback.m_closestHitFraction, callback.normal);
  return true;
}

std::vector<RaycastHit> PhysicsScene::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 std::uint32_t mask, QueryTriggers triggers) {
  std::vector<RaycastHit> result;
  btVector3 from, to;
  if (!RaySegment(origin, direction, maxDistance, from, to)) return result;
  PrepareQuery();
  RayFilter filter{mask, TriggersWanted(triggers, queriesHitTriggers), nullptr};
  AllRay callback(filter, from, to);
  dynamics_->rayTest(from, to, callback);
  std::sort(callback.hits.begin(), callback.hits.end(), [](const auto& a, const auto& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->id < b.collider->id;
  });
  for (const auto& h : callback.hits) {
    result.push_back(MakeHit(*h.collider, from, to, h.fraction, h.normal));
  }
  return result;
}

namespace {

// Every collider the probe touches (exact shapes) that the filter lets through, in
// creation order.
std::vector<Collider*> Touching(btCollisionWorld& world, btCollisionObject& probe,
                                const RayFilter& filter) {
  struct Overlaps : btCollisionWorld::ContactResultCallback {
    RayFilter filter;
    const btCollisionObject* probe = nullptr;
    std::vector<ColliderRecord*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return filter.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0,
                             int /*part0*/, int index0, const btCollisionObjectWrapper* wrap1,
                             int /*part1*/, int index1) override {
      if (point.getDistance() > 0) return 0;
      const bool firstIsProbe = wrap0->getCollisionObject() == probe;
      const btCollisionObject* other =
          firstIsProbe ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
      ColliderRecord* record = PhysicsScene::ColliderAt(other, firstIsProbe ? index1 : index0);
      if (!filter.Collider(record)) return 0;
      if (std::find(found.begin(), found.end(), record) == found.end()) found.push_back(record);
      return 0;
    }
  } callback;
  callback.filter = filter;
  callback.probe = &probe;
  world.contactTest(&probe, callback);
  std::sort(callback.found.begin(), callback.found.end(),
            [](const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; });
  std::vector<Collider*> result;
  for (ColliderRecord* record : callback.found) result.push_back(record->collider);
  return result;
}

}  // namespace

std::vector<Collider*> PhysicsScene::OverlapSphere(Vec3 center, float radius, std::uint32_t mask,
                                                   QueryTriggers triggers) {
  if (!(radius >= 0)) return {};
  PrepareQuery();
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(Translation(ToBt(center)));
  return Touching(*dynamics_, probe,
                  RayFilter{mask, TriggersWanted(triggers, queriesHitTriggers), nullptr});
}

std::vector<Collider*> PhysicsScene::OverlapBody(const RigidBody& rb, std::uint32_t mask,
                                                 QueryTriggers triggers) {
  PrepareQuery();
  const BodyRecord* record = RecordOf(rb);
  if (!record || !record->compound || !record->hasSolids) return {};
  // Where the body's object stands now, which may be ahead of the simulation (a body just
  // put somewhere).
  const Transform& t = rb.object().transform;
  btCollisionObject probe;
  probe.setCollisionShape(record->compound.get());
  probe.setWorldTransform(ToBt(t.Position(), t.Rotation()) * Translation(ToBt(record->com)));
  return Touching(*dynamics_, probe,
                  RayFilter{mask, TriggersWanted(triggers, queriesHitTriggers), record});
}

}  // namespace roam::platform::detail
