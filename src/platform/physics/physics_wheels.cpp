// The wheel model: a ray per wheel finds the ground, a spring and damper carry the body,
// and the tyre grips by its friction curves. Each substep every wheel applies its impulses
// to the body at once, so the next wheel sees the body's new motion. A tyre's forward and
// sideways grip share one ellipse: a sliding tyre pulls against the way it slides, so a
// locked or spinning wheel still holds sideways and a yawing car is held straight.

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"
#include "platform/physics/detail/physics_scene.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/world.h"

namespace roam::platform::detail {
namespace {

// The most a tyre can hold at a slip: below the extremum slip all of the extremum grip
// (the tyre sticks where it can), above it what the curve leaves while it slides.
float Grip(const WheelFrictionCurve& curve, float slip) {
  if (std::fabs(slip) <= curve.extremumSlip)
    return std::max(0.0f, curve.extremumValue * curve.stiffness);
  return std::max(0.0f, curve.Evaluate(slip));
}

// Solves a small symmetric system A x = b by Gaussian elimination, leaving out equations
// that carry no information (a row of zeros), whose unknowns stay 0.
void SolveSmall(double a[3][3], double b[3], double x[3]) {
  int order[3] = {0, 1, 2};
  bool used[3] = {false, false, false};
  for (int col = 0; col < 3; ++col) {
    int pivot = -1;
    double best = 1e-9;
    for (int row = 0; row < 3; ++row) {
      if (!used[row] && std::fabs(a[row][col]) > best) {
        best = std::fabs(a[row][col]);
        pivot = row;
      }
    }
    order[col] = pivot;
    if (pivot < 0) continue;
    used[pivot] = true;
    for (int row = 0; row < 3; ++row) {
      if (row == pivot) continue;
      const double f = a[row][col] / a[pivot][col];
      for (int k = 0; k < 3; ++k) a[row][k] -= f * a[pivot][k];
      b[row] -= f * b[pivot];
    }
  }
  for (int col = 0; col < 3; ++col) {
    const int row = order[col];
    x[col] = row < 0 ? 0 : b[row] / a[row][col];
  }
}

}  // namespace

void PhysicsScene::UpdateSprungMasses(BodyRecord& record) {
  // Share the body's mass among its wheels as evenly as possible while keeping the centre
  // of mass balanced over them, so every wheel rests at its target position and the body
  // sits level.
  std::vector<ColliderRecord*> wheels;
  for (ColliderRecord* w : record.wheels) {
    if (w->wheel->IsLive()) wheels.push_back(w);
  }
  if (wheels.empty()) return;
  const double n = static_cast<double>(wheels.size());
  const double mass = record.mass;
  double sx = 0, sz = 0, sxx = 0, szz = 0, sxz = 0;
  std::vector<double> xs, zs;
  for (ColliderRecord* w : wheels) {
    const btVector3 p = w->localInBody.getOrigin() - ToBt(record.com);
    xs.push_back(p.x());
    zs.push_back(p.z());
    sx += p.x();
    sz += p.z();
    sxx += p.x() * p.x();
    szz += p.z() * p.z();
    sxz += p.x() * p.z();
  }
  double a[3][3] = {{n, sx, sz}, {sx, sxx, sxz}, {sz, sxz, szz}};
  double b[3] = {0, -mass / n * sx, -mass / n * sz};
  double l[3];
  SolveSmall(a, b, l);
  std::vector<double> shares;
  double total = 0;
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    const double m = std::max(0.0, mass / n + l[0] + l[1] * xs[i] + l[2] * zs[i]);
    shares.push_back(m);
    total += m;
  }
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    wheels[i]->wheel->sprungMass_ =
        static_cast<float>(total > 0 ? shares[i] * mass / total : mass / n);
  }
}

// One wheel's contact in the current substep, between the two passes.
struct WheelContact {
  ColliderRecord* record = nullptr;
  BodyRecord* ground = nullptr;
  btVector3 applyAt, up, forward, side, point;
  float load = 0;
  float suspensionImpulse = 0;
  // Grip this substep (impulse, N·s) along the rolling direction and sideways.
  float maxForward = 0;
  float maxSide = 0;
  float sideBySlip = 0;  // sideways, what the slip angle it runs at gives (≤ maxSide)
  // The wheel's spin after this substep's motor and brake.
  float omega = 0;
  float inertia = 1;
  float radius = 1;
  float brakeLeft = 0;  // angular impulse of brake not used on the spin
  bool held = false;    // locked by the brake: the tyre holds the ground still, or slides
  // How the contact patch slid over the ground at the start of the substep (m/s, forward
  // and sideways): the way a sliding tyre pulls against.
  float slideForward = 0;
  float slideSide = 0;
  // The body's response to an impulse at the contact (1 / effective mass); 0 when kinematic.
  float forwardDenom = 0;
  float sideDenom = 0;
  // Tyre impulses given so far this substep.
  float forwardImpulse = 0;
  float sideImpulse = 0;
  float pullPastBrake = 0;  // held: the tyre's pull the brake could not hold
};

namespace {

btVector3 GroundVelocity(const BodyRecord* ground, const btVector3& point) {
  if (!ground) return btVector3(0, 0, 0);
  const btRigidBody& g = *ground->body;
  return g.getVelocityInLocalPoint(point - g.getCenterOfMassPosition());
}

// The tyre's two impulses, forward and sideways, that hold it to the ground where its grip
// allows. `want*` would stop its slip along each axis; together they must stay inside the
// grip ellipse of `maxForward` × `maxSide`. When they do not, the tyre slides, and a sliding
// tyre pulls against the way its contact patch slides over the ground (`slideForward`,
// `slideSide`, m/s), with all its grip: a locked or spinning wheel still holds sideways in
// proportion to how fast it slides sideways, and one sliding sideways still drives.
void ShareGrip(float wantForward, float wantSide, float maxForward, float maxSide, float sideBySlip,
               float slideForward, float slideSide, float& forward, float& side) {
  forward = 0;
  side = 0;
  if (!(maxForward > 0) && !(maxSide > 0)) return;
  const float uf = maxForward > 0 ? wantForward / maxForward : (wantForward != 0 ? 1e6f : 0);
  const float us = maxSide > 0 ? wantSide / maxSide : (wantSide != 0 ? 1e6f : 0);
  if (uf * uf + us * us <= 1) {
    forward = wantForward;
    side = wantSide;
  } else {
    // The direction of the pull, in grip units: the slide where there is one, else (a tyre
    // just breaking away, still rolling true) what it was asked for.
    float df = maxForward > 0 ? slideForward / maxForward : 0;
    float ds = maxSide > 0 ? slideSide / maxSide : 0;
    float length = std::sqrt(df * df + ds * ds);
    constexpr float kSlideFloor = 1e-3f;  // m/s per unit of grip impulse, about a mm/s
    if (!(length > kSlideFloor / std::max(maxForward, maxSide))) {
      df = uf;
      ds = us;
      length = std::sqrt(df * df + ds * ds);
    }
    forward = maxForward * df / length;
    side = maxSide * ds / length;
    // Never more along an axis than stops the slip there, nor against it.
    forward = wantForward >= 0 ? std::clamp(forward, 0.0f, wantForward)
                               : std::clamp(forward, wantForward, 0.0f);
    side = wantSide >= 0 ? std::clamp(side, 0.0f, wantSide) : std::clamp(side, wantSide, 0.0f);
  }
  // Short of its best slip angle a tyre holds sideways only as hard as its slip makes it
  // (the rising part of its curve): the axle that slips more holds harder, which is what
  // straightens a car that yaws. What it does not use sideways is left for the drive.
  if (std::fabs(side) > sideBySlip) {
    side = std::copysign(std::max(0.0f, sideBySlip), side);
    const float s = maxSide > 0 ? side / maxSide : 0;
    const float room = maxForward * std::sqrt(std::max(0.0f, 1 - s * s));
    forward = std::clamp(wantForward, -room, room);
  }
}

}  // namespace

// The wheel's frame and spin this substep, and its suspension ray.
struct WheelProbe {
  btVector3 center, up, forward;
  float radius = 0, travelMax = 0, length = 0, inertia = 0;
  float brakeCapacity = 0;  // angular impulse the brake can take off this substep
  float omega0 = 0;         // spin brought into the substep
  float omega = 0;          // after the motor and the bearing's damping
  ColliderRecord* ground = nullptr;
  btVector3 hitPoint, hitNormal;
  float fraction = 1;
};

struct WheelScratch {
  std::vector<WheelProbe> probes;
  std::vector<const btBroadphaseProxy*> near;  // what the wheels' rays may meet
  std::vector<WheelContact> contacts;
};

void PhysicsScene::StepWheels(BodyRecord& record, float h) {
  btRigidBody& body = *record.body;
  const bool dynamic = !record.kinematic;
  if (dynamic && !body.isActive()) {
    // A parked car sleeps until a wheel is driven.
    bool driven = false;
    for (ColliderRecord* w : record.wheels) {
      driven = driven || (w->wheel->IsLive() && w->wheel->motorTorque != 0);
    }
    if (!driven) return;
    body.activate(true);
  }
  // First every wheel's suspension and the grip its tyre has, all from the body's motion at
  // the start of the substep, so no wheel goes first; then the tyres grip wheel by wheel,
  // forward and sideways together, each seeing the others' corrections, so together they
  // cancel a slide exactly once.
  // Every wheel's ray first, so the broad phase is searched once for all of them.
  if (!wheelScratch_) wheelScratch_ = std::make_shared<WheelScratch>();
  std::vector<WheelProbe>& probes = wheelScratch_->probes;
  probes.clear();
  btVector3 min(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
  btVector3 max = -min;
  for (ColliderRecord* w : record.wheels) {
    if (!w->wheel->IsLive()) continue;
    WheelProbe& probe = probes.emplace_back();
    AimWheel(record, *w, h, probe);
    const btVector3 bottom = probe.center - probe.up * probe.length;
    min.setMin(probe.center);
    min.setMin(bottom);
    max.setMax(probe.center);
    max.setMax(bottom);
  }
  if (probes.empty()) return;
  const btVector3 pad(0.01f, 0.01f, 0.01f);  // rounding: every leaf a ray may meet is in
  ProxiesIn(min - pad, max + pad, wheelScratch_->near);
  std::vector<WheelContact>& contacts = wheelScratch_->contacts;
  contacts.clear();
  std::size_t next = 0;
  for (ColliderRecord* w : record.wheels) {
    if (!w->wheel->IsLive()) continue;
    WheelProbe& probe = probes[next++];
    if (CastWheel(record, *w, probe)) {
      GripGround(record, *w, probe, h, contacts.emplace_back());
    } else {
      SpinInTheAir(*w->wheel, probe, h);
    }
  }
  const btVector3 com = body.getCenterOfMassPosition();
  auto push = [&](const WheelContact& c, const btVector3& impulse) {
    if (!dynamic) return;
    body.applyImpulse(impulse, c.applyAt - com);
    if (c.ground && !c.ground->kinematic) {
      btRigidBody& g = *c.ground->body;
      g.activate(true);
      g.applyImpulse(-impulse, c.point - g.getCenterOfMassPosition());
    }
  };
  for (const WheelContact& c : contacts) push(c, c.up * c.suspensionImpulse);
  // A few rounds over the wheels, each correcting what the ones before it changed, settle
  // on the impulses all four need together, whichever wheel comes first.
  const int rounds = dynamic && contacts.size() > 1 ? 4 : 1;
  for (int round = 0; round < rounds; ++round) {
    for (WheelContact& c : contacts) {
      if (!(c.load > 0)) continue;
      const btVector3 relative =
          body.getVelocityInLocalPoint(c.applyAt - com) - GroundVelocity(c.ground, c.point);
      const float vLong = static_cast<float>(relative.dot(c.forward));
      const float vLat = static_cast<float>(relative.dot(c.side));
      float wantForward = c.forwardImpulse;
      if (c.held) {
        if (c.forwardDenom > 0) wantForward -= vLong / c.forwardDenom;
      } else {
        const float omega = c.omega - c.forwardImpulse * c.radius / c.inertia;
        wantForward +=
            (omega * c.radius - vLong) / (c.forwardDenom + c.radius * c.radius / c.inertia);
      }
      const float wantSide = c.sideImpulse - (c.sideDenom > 0 ? vLat / c.sideDenom : 0);
      float jf = 0, js = 0;
      ShareGrip(wantForward, wantSide, c.maxForward, c.maxSide, c.sideBySlip, c.slideForward,
                c.slideSide, jf, js);
      if (c.held) {
        // The brake holds the wheel still only up to what it has left this substep; what
        // the tyre pulls beyond that turns the wheel (below).
        const float hold = c.brakeLeft / c.radius;
        c.pullPastBrake = jf - std::clamp(jf, -hold, hold);
        jf -= c.pullPastBrake;
      }
      push(c, c.forward * (jf - c.forwardImpulse) + c.side * (js - c.sideImpulse));
      c.forwardImpulse = jf;
      c.sideImpulse = js;
    }
  }
  for (const WheelContact& c : contacts) {
    WheelCollider& wheel = *c.record->wheel;
    float omega = c.omega;
    if (c.held) {
      // A brake too weak for the tyre lets it turn the wheel: a wheel stopped in the air by
      // the engine's drag rolls again once it lands.
      omega = -c.pullPastBrake * c.radius / c.inertia;
    } else {
      // The tyre turned the wheel toward rolling with the ground; any brake left holds it
      // back.
      omega -= c.forwardImpulse * c.radius / c.inertia;
      if (c.brakeLeft > 0) {
        const float brake = c.brakeLeft / c.inertia;
        omega = std::fabs(omega) <= brake ? 0 : omega - std::copysign(brake, omega);
      }
    }
    // Reported: the slip the wheel is left with.
    const float vLong = static_cast<float>(
        (body.getVelocityInLocalPoint(c.applyAt - com) - GroundVelocity(c.ground, c.point))
            .dot(c.forward));
    wheel.hit_.forwardSlip = (omega * c.radius - vLong) / std::max(std::fabs(vLong), 1.0f);
    wheel.angularVelocity_ = omega;
    wheel.rpm_ = omega * 60.0f / (2 * kPi);
    wheel.spinAngle_ = std::fmod(wheel.spinAngle_ + omega * h * 180.0f / kPi, 360.0f);
  }
}

void PhysicsScene::AimWheel(BodyRecord& record, ColliderRecord& wheelRecord, float h,
                            WheelProbe& probe) {
  WheelCollider& wheel = *wheelRecord.wheel;
  const btTransform frame = BodyObjectTransform(record) * wheelRecord.localInBody;
  probe.center = frame.getOrigin();
  probe.up = frame.getBasis().getColumn(1).normalized();
  const btVector3 forward0 = frame.getBasis().getColumn(2).normalized();
  probe.forward = forward0.rotate(probe.up, wheel.steerAngle * kPi / 180.0f);

  probe.radius = std::max(0.01f, wheel.radius);
  probe.travelMax = std::max(0.0f, wheel.suspensionDistance);
  probe.length = probe.travelMax + probe.radius;
  probe.inertia = std::max(0.5f * wheel.mass * probe.radius * probe.radius, 0.01f);
  probe.brakeCapacity = std::max(0.0f, wheel.brakeTorque) * h;  // angular impulse
  probe.omega0 = wheel.angularVelocity_;
  float omega = probe.omega0;
  omega += wheel.motorTorque / probe.inertia * h;
  omega -= omega * std::min(1.0f, std::max(0.0f, wheel.wheelDampingRate) * h / probe.inertia);
  probe.omega = omega;
}

bool PhysicsScene::CastWheel(BodyRecord& record, ColliderRecord& wheelRecord, WheelProbe& probe) {
  const std::uint32_t mask =
      layerMasks[static_cast<std::size_t>(std::clamp(wheelRecord.wheel->object().Layer(), 0, 31))];
  return RayClosest(probe.center, probe.center - probe.up * probe.length, mask, false, &record,
                    &probe.ground, &probe.hitPoint, &probe.hitNormal, &probe.fraction,
                    &wheelScratch_->near);
}

void PhysicsScene::SpinInTheAir(WheelCollider& wheel, const WheelProbe& probe, float h) {
  const float inertia = probe.inertia;
  const float travelMax = probe.travelMax;
  float omega = probe.omega;
  // In the air the brake simply slows the wheel.
  const float brake = probe.brakeCapacity / inertia;
  omega = std::fabs(omega) <= brake ? 0 : omega - std::copysign(brake, omega);
  wheel.grounded_ = false;
  wheel.travel_ = travelMax;
  wheel.compressionSpeed_ = 0;
  wheel.angularVelocity_ = omega;
  wheel.rpm_ = omega * 60.0f / (2 * kPi);
  wheel.spinAngle_ = std::fmod(wheel.spinAngle_ + omega * h * 180.0f / kPi, 360.0f);
}

namespace {

// The suspension's push along the wheel's up axis this substep.
struct SuspensionPush {
  float force = 0;  // N, also the tyre's load
  float compressionSpeed = 0;
  float impulse = 0;  // N·s, with what stops a bottomed-out wheel
};

// The wheel's share of the weight (`sprungMass`) at the target position, plus the spring away
// from it and the damper. `relative` is the body's motion at `applyAt` against the ground's.
SuspensionPush PushSuspension(const BodyRecord& record, const WheelCollider& wheel,
                              float sprungMass, const WheelProbe& probe, const Vec3& gravity,
                              float distance, float travel, const btVector3& applyAt,
                              const btVector3& relative, float h) {
  const btRigidBody& body = *record.body;
  const bool dynamic = !record.kinematic;
  const btVector3 up = probe.up;
  const JointSpring& spring = wheel.suspensionSpring;
  const float compression = probe.travelMax - travel;
  const float target = probe.travelMax * (1 - std::clamp(spring.targetPosition, 0.0f, 1.0f));
  // The damper sees the motion without this substep's pull of gravity, which the weight
  // term already carries; otherwise a parked car would sag by damper × g × h / spring.
  const btVector3 gravityStep =
      record.rb->useGravity ? ToBt(gravity) * h * body.getLinearFactor() : btVector3(0, 0, 0);
  SuspensionPush push;
  push.compressionSpeed =
      static_cast<float>(-(relative - (dynamic ? gravityStep : btVector3(0, 0, 0))).dot(up));
  float weight = 0;
  if (record.rb->useGravity) {
    weight = sprungMass * std::max(0.0f, static_cast<float>(-ToBt(gravity).dot(up)));
  }
  push.force = std::max(0.0f, weight + spring.spring * (compression - target) +
                                  spring.damper * push.compressionSpeed);
  push.impulse = push.force * h;
  if (dynamic && distance < probe.radius) {
    // Bottomed out: stop the body from going further down at this wheel.
    const float denomUp = static_cast<float>(body.computeImpulseDenominator(applyAt, up));
    const float after = static_cast<float>(relative.dot(up)) + push.impulse * denomUp;
    if (denomUp > 0 && after < 0) push.impulse += -after / denomUp;
  }
  return push;
}

// The tyre's directions on the ground, and how its contact patch moves along them.
struct TyreMotion {
  btVector3 forward, side;
  float vLong = 0, vLat = 0;  // m/s
  float sideSlip = 0;         // slip angle, radians
};

TyreMotion TyreOnGround(const btVector3& forward, const btVector3& normal,
                        const btVector3& relative) {
  TyreMotion tyre;
  btVector3 f = forward - normal * forward.dot(normal);
  if (f.length2() < 1e-8f) f = forward;
  f.normalize();
  tyre.forward = f;
  tyre.side = normal.cross(f).normalized();
  tyre.vLong = static_cast<float>(relative.dot(tyre.forward));
  tyre.vLat = static_cast<float>(relative.dot(tyre.side));
  tyre.sideSlip = std::atan2(tyre.vLat, std::max(std::fabs(tyre.vLong), 0.5f));
  return tyre;
}

// The brake and the tyre's grip under `load` for the contact; returns the forward slip the
// grip curve reads.
float GripTyre(const WheelCollider& wheel, const WheelProbe& probe, const TyreMotion& tyre,
               float load, bool dynamic, float h, WheelContact& contact) {
  // The brake first slows the wheel's own spin; what is left of it this substep may hold
  // a stopped wheel still against the ground.
  const float inertia = probe.inertia;
  float omega = probe.omega;
  float brakeLeft = probe.brakeCapacity;
  if (std::fabs(omega) * inertia >= brakeLeft) {
    omega -= std::copysign(brakeLeft / inertia, omega);
    brakeLeft = 0;
  } else {
    brakeLeft -= std::fabs(omega) * inertia;
    omega = 0;
  }
  // The grip curves read the slip the tyre brings into this substep: the spin the wheel
  // had, not the kick this substep's motor or brake gives it, which the tyre takes up.
  const float vLong = tyre.vLong;
  const float vLat = tyre.vLat;
  const float spinSlip = probe.omega0 * probe.radius - vLong;
  const bool held = omega == 0 && brakeLeft > 0 && dynamic;
  const float forwardSlip = (held ? -vLong : spinSlip) / std::max(std::fabs(vLong), 1.0f);
  contact.maxForward = Grip(wheel.forwardFriction, forwardSlip) * load * h;
  const WheelFrictionCurve& sideCurve = wheel.sidewaysFriction;
  contact.maxSide = Grip(sideCurve, tyre.sideSlip) * load * h;
  // At walking pace the contact patch simply holds the ground, so a parked car does not
  // creep down a slope.
  constexpr float kHoldSpeed = 1.0f;  // m/s
  const float hold =
      std::clamp(1 - std::sqrt(vLong * vLong + vLat * vLat) / kHoldSpeed, 0.0f, 1.0f);
  contact.sideBySlip =
      std::max(sideCurve.Evaluate(tyre.sideSlip), Grip(sideCurve, tyre.sideSlip) * hold) * load * h;
  contact.omega = omega;
  contact.brakeLeft = brakeLeft;
  // Rolling, the tyre pushes the body and turns the wheel until its surface moves with the
  // ground; locked, the wheel stays still and the tyre holds the ground (or slides) with up
  // to what the brake has left.
  contact.held = held;
  contact.slideForward = held ? -vLong : spinSlip;
  contact.slideSide = -vLat;
  return forwardSlip;
}

}  // namespace

// On the ground: the suspension's push, the tyre's directions and grip, and the brake,
// for the body's share of the substep (WheelContact); the ground hit is reported.
void PhysicsScene::GripGround(BodyRecord& record, ColliderRecord& wheelRecord,
                              const WheelProbe& probe, float h, WheelContact& contact) {
  WheelCollider& wheel = *wheelRecord.wheel;
  btRigidBody& body = *record.body;
  const bool dynamic = !record.kinematic;
  const float distance = probe.fraction * probe.length;
  const float travel = std::clamp(distance - probe.radius, 0.0f, probe.travelMax);
  wheel.grounded_ = true;
  wheel.travel_ = travel;
  ColliderRecord* ground = probe.ground;
  BodyRecord* groundBody = ground->body && ground->body->body ? ground->body : nullptr;
  const btVector3 applyAt = probe.hitPoint + probe.up * wheel.forceAppPointDistance;
  const btVector3 com = body.getCenterOfMassPosition();
  const btVector3 relative =
      body.getVelocityInLocalPoint(applyAt - com) - GroundVelocity(groundBody, probe.hitPoint);

  const SuspensionPush push = PushSuspension(record, wheel, wheel.sprungMass_, probe, gravity,
                                             distance, travel, applyAt, relative, h);
  wheel.compressionSpeed_ = push.compressionSpeed;
  const TyreMotion tyre = TyreOnGround(probe.forward, probe.hitNormal, relative);
  const float forwardSlip = GripTyre(wheel, probe, tyre, push.force, dynamic, h, contact);

  contact.record = &wheelRecord;
  contact.ground = groundBody;
  contact.applyAt = applyAt;
  contact.up = probe.up;
  contact.forward = tyre.forward;
  contact.side = tyre.side;
  contact.point = probe.hitPoint;
  contact.load = push.force;
  contact.suspensionImpulse = push.impulse;
  contact.inertia = probe.inertia;
  contact.radius = probe.radius;
  contact.forwardDenom =
      dynamic ? static_cast<float>(body.computeImpulseDenominator(applyAt, tyre.forward)) : 0;
  contact.sideDenom =
      dynamic ? static_cast<float>(body.computeImpulseDenominator(applyAt, tyre.side)) : 0;

  WheelHit& out = wheel.hit_;
  out.point = FromBt(probe.hitPoint);
  out.normal = FromBt(probe.hitNormal);
  out.forwardDir = FromBt(tyre.forward);
  out.sidewaysDir = FromBt(tyre.side);
  out.collider = ground->collider;
  out.forwardSlip = forwardSlip;
  out.sidewaysSlip = tyre.sideSlip;
  out.force = push.force;
}

}  // namespace roam::platform::detail
