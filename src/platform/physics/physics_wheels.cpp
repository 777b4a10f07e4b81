// The wheel model: a ray per wheel finds the ground, a spring and damper carry the body,
// and the tyre grips by its friction curves. Each substep every wheel applies its impulses
// to the body at once, so the next wheel sees the body's new motion.

#include <algorithm>
#include <cmath>

#include "platform/physics/detail/physics_scene.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/world.h"

namespace roam::platform::detail {
namespace {

constexpr float kPi = 3.14159265358979f;

// Grip below the extremum slip holds fully (the tyre sticks); above it the curve decides
// how much is left while it slides.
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
  float maxSide = 0;
  float forwardUse = 0;  // share of the forward grip in use, 0..1
  float suspensionImpulse = 0;
  float forwardImpulse = 0;
  bool held = false;  // locked by the brake: forward grip solved in the second pass
  float heldLimit = 0;
  float maxForward = 0;
};

namespace {

btVector3 GroundVelocity(const BodyRecord* ground, const btVector3& point) {
  if (!ground) return btVector3(0, 0, 0);
  const btRigidBody& g = *ground->body;
  return g.getVelocityInLocalPoint(point - g.getCenterOfMassPosition());
}

}  // namespace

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
  // First every wheel's suspension and drive, all from the body's motion at the start of
  // the substep, so no wheel goes first; then the sideways grip wheel by wheel, each seeing
  // the others' corrections, so together they cancel a slide exactly once.
  std::vector<WheelContact> contacts;
  for (ColliderRecord* w : record.wheels) {
    if (!w->wheel->IsLive()) continue;
    WheelContact contact;
    if (StepWheel(record, *w, h, contact)) contacts.push_back(contact);
  }
  if (!dynamic) return;
  const btVector3 com = body.getCenterOfMassPosition();
  for (const WheelContact& c : contacts) {
    const btVector3 impulse = c.up * c.suspensionImpulse + c.forward * c.forwardImpulse;
    body.applyImpulse(impulse, c.applyAt - com);
    if (c.ground && !c.ground->kinematic) {
      btRigidBody& g = *c.ground->body;
      g.activate(true);
      g.applyImpulse(-impulse, c.point - g.getCenterOfMassPosition());
    }
  }
  for (WheelContact& c : contacts) {
    if (!(c.load > 0)) continue;
    if (c.held) {
      const btVector3 relative =
          body.getVelocityInLocalPoint(c.applyAt - com) - GroundVelocity(c.ground, c.point);
      const float vLong = static_cast<float>(relative.dot(c.forward));
      const float denom = static_cast<float>(body.computeImpulseDenominator(c.applyAt, c.forward));
      if (denom > 0) {
        const float jf = std::clamp(-vLong / denom, -c.heldLimit, c.heldLimit);
        body.applyImpulse(c.forward * jf, c.applyAt - com);
        if (c.ground && !c.ground->kinematic) {
          btRigidBody& g = *c.ground->body;
          g.applyImpulse(-c.forward * jf, c.point - g.getCenterOfMassPosition());
        }
        c.forwardUse = c.maxForward > 0 ? std::min(1.0f, std::fabs(jf) / c.maxForward) : 0;
      }
    }
    const btVector3 relative =
        body.getVelocityInLocalPoint(c.applyAt - com) - GroundVelocity(c.ground, c.point);
    const float vLat = static_cast<float>(relative.dot(c.side));
    const float denom = static_cast<float>(body.computeImpulseDenominator(c.applyAt, c.side));
    if (!(denom > 0)) continue;
    // Grip is shared: a spinning or locked wheel holds less sideways.
    const float limit = c.maxSide * std::sqrt(std::max(0.0f, 1 - c.forwardUse * c.forwardUse));
    const float js = std::clamp(-vLat / denom, -limit, limit);
    body.applyImpulse(c.side * js, c.applyAt - com);
    if (c.ground && !c.ground->kinematic) {
      btRigidBody& g = *c.ground->body;
      g.applyImpulse(-c.side * js, c.point - g.getCenterOfMassPosition());
    }
  }
}

bool PhysicsScene::StepWheel(BodyRecord& record, ColliderRecord& wheelRecord, float h,
                             WheelContact& contact) {
  WheelCollider& wheel = *wheelRecord.wheel;
  btRigidBody& body = *record.body;
  const bool dynamic = !record.kinematic;
  const btTransform frame = BodyObjectTransform(record) * wheelRecord.localInBody;
  const btVector3 center = frame.getOrigin();
  const btVector3 up = frame.getBasis().getColumn(1).normalized();
  const btVector3 forward0 = frame.getBasis().getColumn(2).normalized();
  const btVector3 forward = forward0.rotate(up, wheel.steerAngle * kPi / 180.0f);

  const float radius = std::max(0.01f, wheel.radius);
  const float travelMax = std::max(0.0f, wheel.suspensionDistance);
  const float length = travelMax + radius;
  const float inertia = std::max(0.5f * wheel.mass * radius * radius, 0.01f);
  const float brakeCapacity = std::max(0.0f, wheel.brakeTorque) * h;  // angular impulse
  float omega = wheel.angularVelocity_;
  omega += wheel.motorTorque / inertia * h;
  omega -= omega * std::min(1.0f, std::max(0.0f, wheel.wheelDampingRate) * h / inertia);

  ColliderRecord* ground = nullptr;
  btVector3 hitPoint, hitNormal;
  float fraction = 1;
  const std::uint32_t mask =
      layerMasks[static_cast<std::size_t>(std::clamp(wheel.object().Layer(), 0, 31))];
  const bool hit = RayClosest(center, center - up * length, mask, false, &record, &ground,
                              &hitPoint, &hitNormal, &fraction);
  auto finish = [&]() {
    wheel.angularVelocity_ = omega;
    wheel.rpm_ = omega * 60.0f / (2 * kPi);
    wheel.spinAngle_ = std::fmod(wheel.spinAngle_ + omega * h * 180.0f / kPi, 360.0f);
  };
  if (!hit) {
    // In the air the brake simply slows the wheel.
    const float brake = brakeCapacity / inertia;
    omega = std::fabs(omega) <= brake ? 0 : omega - std::copysign(brake, omega);
    wheel.grounded_ = false;
    wheel.travel_ = travelMax;
    wheel.compressionSpeed_ = 0;
    finish();
    return false;
  }
  const float distance = fraction * length;
  const float travel = std::clamp(distance - radius, 0.0f, travelMax);
  wheel.grounded_ = true;
  wheel.travel_ = travel;
  BodyRecord* groundBody = ground->body && ground->body->body ? ground->body : nullptr;
  const btVector3 applyAt = hitPoint + up * wheel.forceAppPointDistance;
  const btVector3 com = body.getCenterOfMassPosition();
  const btVector3 relative =
      body.getVelocityInLocalPoint(applyAt - com) - GroundVelocity(groundBody, hitPoint);

  // Suspension: the wheel's share of the weight at the target position, plus the spring
  // away from it and the damper.
  const JointSpring& spring = wheel.suspensionSpring;
  const float compression = travelMax - travel;
  const float target = travelMax * (1 - std::clamp(spring.targetPosition, 0.0f, 1.0f));
  // The damper sees the motion without this substep's pull of gravity, which the weight
  // term already carries; otherwise a parked car would sag by damper × g × h / spring.
  const btVector3 gravityStep =
      record.rb->useGravity ? ToBt(gravity) * h * body.getLinearFactor() : btVector3(0, 0, 0);
  const float compressionSpeed =
      static_cast<float>(-(relative - (dynamic ? gravityStep : btVector3(0, 0, 0))).dot(up));
  float weight = 0;
  if (record.rb->useGravity) {
    weight = wheel.sprungMass_ * std::max(0.0f, static_cast<float>(-ToBt(gravity).dot(up)));
  }
  const float force = std::max(
      0.0f, weight + spring.spring * (compression - target) + spring.damper * compressionSpeed);
  wheel.compressionSpeed_ = compressionSpeed;
  float suspensionImpulse = force * h;
  if (dynamic && distance < radius) {
    // Bottomed out: stop the body from going further down at this wheel.
    const float denomUp = static_cast<float>(body.computeImpulseDenominator(applyAt, up));
    const float after = static_cast<float>(relative.dot(up)) + suspensionImpulse * denomUp;
    if (denomUp > 0 && after < 0) suspensionImpulse += -after / denomUp;
  }

  // Tyre directions on the ground.
  btVector3 f = forward - hitNormal * forward.dot(hitNormal);
  if (f.length2() < 1e-8f) f = forward;
  f.normalize();
  const btVector3 s = hitNormal.cross(f).normalized();
  const float vLong = static_cast<float>(relative.dot(f));
  const float vLat = static_cast<float>(relative.dot(s));
  const float sideSlip = std::atan2(vLat, std::max(std::fabs(vLong), 0.5f));
  const float load = force;
  const float bodyDenom =
      dynamic ? static_cast<float>(body.computeImpulseDenominator(applyAt, f)) : 0;

  float jf = 0;
  float forwardSlip = 0;
  float maxForward = 0;
  // The brake first slows the wheel's own spin; what is left of it this substep may hold
  // a stopped wheel still against the ground.
  float brakeLeft = brakeCapacity;
  if (std::fabs(omega) * inertia >= brakeLeft) {
    omega -= std::copysign(brakeLeft / inertia, omega);
    brakeLeft = 0;
  } else {
    brakeLeft -= std::fabs(omega) * inertia;
    omega = 0;
  }
  bool held = false;
  float heldLimit = 0;
  if (omega == 0 && brakeLeft > 0 && dynamic) {
    // Locked: the wheel stays still and the tyre grips (or slides) with up to what the
    // brake has left; solved with the sideways grip, one wheel after another.
    held = true;
    forwardSlip = -vLong / std::max(std::fabs(vLong), 1.0f);
    maxForward = Grip(wheel.forwardFriction, forwardSlip) * load * h;
    heldLimit = std::min(maxForward, brakeLeft / radius);
  }
  if (!held) {
    // The tyre turns the wheel toward rolling with the ground; any brake left holds it back.
    const float slipVelocity = omega * radius - vLong;
    forwardSlip = slipVelocity / std::max(std::fabs(vLong), 1.0f);
    maxForward = Grip(wheel.forwardFriction, forwardSlip) * load * h;
    jf =
        std::clamp(slipVelocity / (bodyDenom + radius * radius / inertia), -maxForward, maxForward);
    omega -= jf * radius / inertia;
    if (brakeLeft > 0) {
      const float brake = brakeLeft / inertia;
      omega = std::fabs(omega) <= brake ? 0 : omega - std::copysign(brake, omega);
    }
  }

  contact.record = &wheelRecord;
  contact.ground = groundBody;
  contact.applyAt = applyAt;
  contact.up = up;
  contact.forward = f;
  contact.side = s;
  contact.point = hitPoint;
  contact.load = load;
  contact.maxSide = Grip(wheel.sidewaysFriction, sideSlip) * load * h;
  contact.forwardUse = maxForward > 0 ? std::min(1.0f, std::fabs(jf) / maxForward) : 0;
  contact.held = held;
  contact.heldLimit = heldLimit;
  contact.maxForward = maxForward;
  contact.suspensionImpulse = suspensionImpulse;
  contact.forwardImpulse = jf;

  WheelHit& out = wheel.hit_;
  out.point = FromBt(hitPoint);
  out.normal = FromBt(hitNormal);
  out.forwardDir = FromBt(f);
  out.sidewaysDir = FromBt(s);
  out.collider = ground->collider;
  out.forwardSlip = forwardSlip;
  out.sidewaysSlip = sideSlip;
  out.force = force;
  finish();
  return true;
}

}  // namespace roam::platform::detail
