// Capsules on height fields: for each triangle under the capsule, the closest points of the
// capsule's axis and the triangle give the contact, its normal and its depth.

#include "platform/physics/detail/capsule_height_field.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace roam::platform::detail {
namespace {

// Compared with squared lengths and with products of them, not with distances: as a squared length
// it stands for 1e-6.
constexpr btScalar kTiny = btScalar(1e-12);

// The point of triangle abc closest to p (by the regions of the triangle's corners, edges
// and face).
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b,
                            const btVector3& c) {
  const btVector3 ab = b - a, ac = c - a, ap = p - a;
  const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
  // p lies behind a along both edges, so no point of the triangle is closer than the corner. The
  // tests at b and c work the same way.
  if (d1 <= 0 && d2 <= 0) return a;
  const btVector3 bp = p - b;
  const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const btScalar vc = d1 * d4 - d3 * d2;
  // d1 - d3 is the squared length of ab, so the quotient is the fraction of the way to b. With a
  // at the origin, b = (4, 0, 0) and p = (1, 0, -1), d1 = 4 and d3 = -12 give 4 / 16, the point
  // (1, 0, 0).
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const btVector3 cp = p - c;
  const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const btScalar vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const btScalar va = d3 * d6 - d5 * d4;
  if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) {
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  }
  // The sum is the squared length of ab x ac. Divided by it, vb and vc become the weights of b and
  // c, and a takes the rest.
  const btScalar sum = va + vb + vc;
  if (!(sum > kTiny)) return a;  // a triangle without area
  return a + ab * (vb / sum) + ac * (vc / sum);
}

// The closest points of segments p1q1 and p2q2.
void ClosestOnSegments(const btVector3& p1, const btVector3& q1, const btVector3& p2,
                       const btVector3& q2, btVector3& c1, btVector3& c2) {
  // s and t are the fractions along the first and the second segment. The nearly zero lengths are
  // dealt with first because a and e are divisors below.
  const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
  btScalar s = 0, t = 0;
  if (a <= kTiny && e <= kTiny) {
    // both are points
  } else if (a <= kTiny) {
    t = btClamped(f / e, btScalar(0), btScalar(1));
  } else {
    const btScalar c = d1.dot(r);
    if (e <= kTiny) {
      s = btClamped(-c / a, btScalar(0), btScalar(1));
    } else {
      const btScalar b = d1.dot(d2);
      const btScalar denominator = a * e - b * b;
      // Parallel segments have no single closest pair, so s starts at 0 and t follows from it.
      s = denominator > kTiny ? btClamped((b * f - c * e) / denominator, btScalar(0), btScalar(1))
                              : btScalar(0);
      // The best t for this s. If it falls off the second segment it is set to that end and s is
      // worked out anew for the end, as the old s belonged to a point outside the segment.
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = btClamped(-c / a, btScalar(0), btScalar(1));
      } else if (t > 1) {
        t = 1;
        s = btClamped((b - c) / a, btScalar(0), btScalar(1));
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
}

// Whether x, on the plane of triangle tri with normal n, lies within the triangle.
bool OverFace(const btVector3& x, const btVector3* tri, const btVector3& n) {
  // n must come from the same corner order as tri, so that the inside is on the non-negative side
  // of each edge. A point right on an edge counts as inside.
  for (int edge = 0; edge < 3; ++edge) {
    const btVector3& a = tri[edge];
    const btVector3& b = tri[(edge + 1) % 3];
    if ((b - a).cross(x - a).dot(n) < 0) return false;
  }
  return true;
}

// When crosses is set both points are the same, so their difference gives no direction and the
// caller has to take the normal from the face.
struct SegmentToTriangle {
  btVector3 onSegment;
  btVector3 onTriangle;
  bool crosses = false;  // the segment passes through the triangle
};

// Tries a crossing of the face first, then the nearer end above the face, and only then compares
// the ends and edges one by one. n is not normalized, so dp and dq are signed distances times its
// length.
SegmentToTriangle ClosestOnSegmentAndTriangle(const btVector3& p, const btVector3& q,
                                              const btVector3* tri) {
  SegmentToTriangle best;
  const btVector3 n = (tri[1] - tri[0]).cross(tri[2] - tri[0]);
  const btScalar dp = n.dot(p - tri[0]), dq = n.dot(q - tri[0]);
  // Unequal values rule out an axis parallel to the plane, which would divide by zero. With dp = 3
  // and dq = -1 the crossing is 3/4 of the way from p to q.
  if (dp * dq <= 0 && dp != dq) {
    const btVector3 x = p + (q - p) * (dp / (dp - dq));
    const btVector3 onTriangle = ClosestOnTriangle(x, tri[0], tri[1], tri[2]);
    // x is on the plane, so its closest point is x itself when it is inside the triangle. The
    // limit is a squared distance and allows 1e-5 for rounding.
    if ((onTriangle - x).length2() <= btScalar(1e-10)) {
      best.onSegment = best.onTriangle = x;
      best.crosses = true;
      return best;
    }
  }
  // Both ends on one side: the distance to the face's plane is least at the nearer end, so
  // where that end lies over the face, its foot on the face is the closest point (a capsule
  // standing on the ground).
  if (const btScalar area2 = n.length2(); area2 > kTiny) {
    const bool pNearer = std::fabs(dp) <= std::fabs(dq);
    const btVector3& nearer = pNearer ? p : q;
    // Dividing by the squared length cancels both the factor in dp and the length of n. For n =
    // (0, 2, 0) and an end 3 above the plane, 6 / 4 = 1.5 and the step down is (0, 3, 0).
    const btVector3 foot = nearer - n * ((pNearer ? dp : dq) / area2);
    if (OverFace(foot, tri, n)) {
      best.onSegment = nearer;
      best.onTriangle = foot;
      return best;
    }
  }
  btScalar bestDistance = std::numeric_limits<btScalar>::infinity();
  const auto consider = [&](const btVector3& s, const btVector3& t) {
    const btScalar d = (s - t).length2();
    if (d < bestDistance) {
      bestDistance = d;
      best.onSegment = s;
      best.onTriangle = t;
    }
  };
  consider(p, ClosestOnTriangle(p, tri[0], tri[1], tri[2]));
  consider(q, ClosestOnTriangle(q, tri[0], tri[1], tri[2]));
  // The middle of the axis can be the closest part, as when a capsule lies across a ridge, and the
  // two ends alone would miss that.
  for (int edge = 0; edge < 3; ++edge) {
    btVector3 s, t;
    ClosestOnSegments(p, q, tri[edge], tri[(edge + 1) % 3], s, t);
    consider(s, t);
  }
  return best;
}

// Adds one contact per triangle near the capsule, as the general search does.
class TriangleContacts : public btTriangleCallback {
 public:
  // p and q are the ends of the capsule's axis in the field's space, where the triangles are given
  // too; field takes the finished contacts to world space.
  TriangleContacts(const btVector3& p, const btVector3& q, btScalar radius, btScalar margin,
                   const btTransform& field, bool fieldIsB, btScalar breaking,
                   btManifoldResult& result)
      : p_(p),
        q_(q),
        radius_(radius),
        margin_(margin),
        field_(field),
        fieldIsB_(fieldIsB),
        breaking_(breaking),
        result_(result) {}

  void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
    const SegmentToTriangle closest = ClosestOnSegmentAndTriangle(p_, q_, triangle);
    btVector3 normal;  // from the triangle toward the capsule's axis, field space
    btScalar distance;
    btVector3 onTriangle = closest.onTriangle;
    btVector3 onAxis = closest.onSegment;
    const btVector3 apart = closest.onSegment - closest.onTriangle;
    // Points closer than 1e-7 are treated as touching, since a direction from so short a
    // difference would be mostly rounding error.
    if (!closest.crosses && apart.length2() > btScalar(1e-14)) {
      distance = apart.length();
      normal = apart / distance;
    } else {
      // The axis touches or passes through the triangle: out along the face, from the end
      // of the axis that lies deeper below it.
      normal = (triangle[1] - triangle[0]).cross(triangle[2] - triangle[0]);
      if (normal.length2() <= kTiny) return;
      normal.normalize();
      // The corner order may face either way, so the side holding the middle of the axis counts as
      // outside. With ends 1.2 above and 0.2 below the face, the normal points to the upper one
      // and the lower one gives a distance of -0.2.
      if (normal.dot((p_ + q_) * btScalar(0.5) - triangle[0]) < 0) normal = -normal;
      const btScalar dp = normal.dot(p_ - triangle[0]), dq = normal.dot(q_ - triangle[0]);
      onAxis = dp < dq ? p_ : q_;
      distance = std::min(btScalar(0), std::min(dp, dq));
      onTriangle = onAxis - normal * distance;
    }
    // Negative when they overlap: a distance of 0.4, a radius of 0.5 and a margin of 0.04 give
    // -0.14. Small positive gaps up to the breaking threshold are still added as contacts.
    const btScalar depth = distance - radius_ - margin_;
    if (depth > breaking_) return;
    const btVector3 worldNormal = field_.getBasis() * normal;
    // Bullet expects the point on body B and the normal from B toward A. With the field as B that
    // is the triangle raised by its margin; with the capsule as B it is the capsule's own surface,
    // and the normal turns around.
    if (fieldIsB_) {
      // Set before the point is added, because addContactPoint copies the current identifiers into
      // it.
      result_.setShapeIdentifiersB(partId, triangleIndex);
      result_.addContactPoint(worldNormal, field_ * (onTriangle + normal * margin_), depth);
    } else {
      result_.setShapeIdentifiersA(partId, triangleIndex);
      result_.addContactPoint(-worldNormal, field_ * (onAxis - normal * radius_), depth);
    }
  }

 private:
  btVector3 p_, q_;
  btScalar radius_, margin_;
  btTransform field_;
  bool fieldIsB_;
  btScalar breaking_;
  btManifoldResult& result_;
};

class CapsuleHeightFieldAlgorithm : public btActivatingCollisionAlgorithm {
 public:
  // Takes the capsule first whatever the order of the pair, so the manifold's first body is the
  // capsule.
  CapsuleHeightFieldAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                              const btCollisionObjectWrapper* capsule,
                              const btCollisionObjectWrapper* field)
      : btActivatingCollisionAlgorithm(info, capsule, field),
        manifold_(m_dispatcher->getNewManifold(capsule->getCollisionObject(),
                                               field->getCollisionObject())) {}

  ~CapsuleHeightFieldAlgorithm() override { m_dispatcher->releaseManifold(manifold_); }

  void processCollision(const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, const btDispatcherInfo& /*info*/,
                        btManifoldResult* result) override {
    // The wrappers arrive in the pair's order, which can differ from the constructor's, so the
    // shape type tells which is which.
    const bool capsuleFirst = body0->getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* capsuleWrap = capsuleFirst ? body0 : body1;
    const btCollisionObjectWrapper* fieldWrap = capsuleFirst ? body1 : body0;
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
    const auto* field =
        static_cast<const btHeightfieldTerrainShape*>(fieldWrap->getCollisionShape());
    // Has to come before the triangles are visited, as addContactPoint writes into this manifold.
    result->setPersistentManifold(manifold_);

    const btTransform& fieldFrame = fieldWrap->getWorldTransform();
    const btTransform inField = fieldFrame.inverse() * capsuleWrap->getWorldTransform();
    btVector3 half(0, 0, 0);
    // Bullet's half height leaves out the caps, so p and q are the cap centers: a capsule 2 long
    // with radius 0.5 has them at 0.5 and -0.5 along its axis.
    half[capsule->getUpAxis()] = capsule->getHalfHeight();
    const btVector3 p = inField * half;
    const btVector3 q = inField * -half;
    const btScalar margin = field->getMargin();
    btVector3 min, max;
    capsule->getAabb(inField, min, max);
    // The capsule's bounds are widened so that triangles it does not touch yet, but whose margin
    // or the query's distance threshold reaches it, are visited too.
    const btScalar extra = margin + result->m_closestPointDistanceThreshold;
    min -= btVector3(extra, extra, extra);
    max += btVector3(extra, extra, extra);

    TriangleContacts contacts(p, q, capsule->getRadius(), margin, fieldFrame, capsuleFirst,
                              manifold_->getContactBreakingThreshold(), *result);
    field->processAllTriangles(&contacts, min, max);
    // Measures the manifold's points again at the current transforms and drops those that have
    // come apart, including ones kept from earlier steps.
    result->refreshContactPoints();
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    // The full step: this algorithm reports no earlier time of impact.
    return 1;
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override {
    manifolds.push_back(manifold_);
  }

 private:
  // Owned from constructor to destructor. Using the same manifold on each call lets contacts
  // persist between steps.
  btPersistentManifold* manifold_;
};

struct CreateCapsuleHeightField : btCollisionAlgorithmCreateFunc {
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                 const btCollisionObjectWrapper* body0,
                                                 const btCollisionObjectWrapper* body1) override {
    // The dispatcher provides the memory, so the object is built in place there and is not freed
    // with delete.
    void* memory =
        info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleHeightFieldAlgorithm));
    return m_swapped ? new (memory) CapsuleHeightFieldAlgorithm(info, body1, body0)
                     : new (memory) CapsuleHeightFieldAlgorithm(info, body0, body1);
  }
};

}  // namespace

// Bullet looks up algorithms by the ordered pair of shape types, so both orders are registered.
void UseCapsuleHeightFieldContacts(btCollisionDispatcher& dispatcher) {
  // Stateless, so shared by every dispatcher.
  static CreateCapsuleHeightField capsuleFirst;
  // In this order the field is body 0, and m_swapped makes the factory hand the capsule to the
  // constructor first. The dispatcher keeps bare pointers to both factories, which is why they are
  // static.
  static CreateCapsuleHeightField fieldFirst = [] {
    CreateCapsuleHeightField swapped;
    swapped.m_swapped = true;
    return swapped;
  }();
  dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, TERRAIN_SHAPE_PROXYTYPE,
                                         &capsuleFirst);
  dispatcher.registerCollisionCreateFunc(TERRAIN_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE,
                                         &fieldFirst);
}

}  // namespace roam::platform::detail
