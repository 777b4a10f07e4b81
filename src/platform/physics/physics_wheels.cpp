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
  for (ColliderRecord* w : record.wheels) {
    if (w->wheel->IsLive()) StepWheel(record, *w, h);
  }
}

void PhysicsScene::StepWheel(BodyRecord& record, ColliderRecord& wheelRecord, float h) {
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
  float omega = wheel.angularVelocity_;

  // The wheel's own torques first: drive, brake, bearing drag.
  omega += wheel.motorTorque / inertia * h;
  const float brake = std::max(0.0f, wheel.brakeTorque) / inertia * h;
  if (std::fabs(omega) <= brake) {
    omega = 0;
  } else {
    omega -= std::copysign(brake, omega);
  }
  omega -= omega * std::min(1.0f, std::max(0.0f, wheel.wheelDampingRate) * h / inertia);

  ColliderRecord* ground = nullptr;
  btVector3 hitPoint, hitNormal;
  float fraction = 1;
  const std::uint32_t mask =
      layerMasks[static_cast<std::size_t>(std::clamp(wheel.object().Layer(), 0, 31))];
  const bool hit = RayClosest(center, center - up * length, mask, false, &record, &ground,
                              &hitPoint, &hitNormal, &fraction);
  if (!hit) {
    wheel.grounded_ = false;
    wheel.travel_ = travelMax;
    wheel.compressionSpeed_ = 0;
  } else {
    const float distance = fraction * length;
    const float travel = std::clamp(distance - radius, 0.0f, travelMax);
    wheel.grounded_ = true;
    wheel.travel_ = travel;
    BodyRecord* groundBody = ground->body && ground->body->body ? ground->body : nullptr;
    const btVector3 applyAt = hitPoint + up * wheel.forceAppPointDistance;
    const btVector3 com = body.getCenterOfMassPosition();
    auto groundVelocity = [&]() {
      if (!groundBody) return btVector3(0, 0, 0);
      const btRigidBody& g = *groundBody->body;
      return g.getVelocityInLocalPoint(hitPoint - g.getCenterOfMassPosition());
    };
    btVector3 relative = body.getVelocityInLocalPoint(applyAt - com) - groundVelocity();

    // Suspension: the wheel's share of the weight at the target position, plus the spring
    // away from it and the damper.
    const JointSpring& spring = wheel.suspensionSpring;
    const float compression = travelMax - travel;
    const float target = travelMax * (1 - std::clamp(spring.targetPosition, 0.0f, 1.0f));
    const float compressionSpeed = static_cast<float>(-relative.dot(up));
    float weight = 0;
    if (record.rb->useGravity) {
      weight = wheel.sprungMass_ * std::max(0.0f, static_cast<float>(-ToBt(gravity).dot(up)));
    }
    float force =
        weight + spring.spring * (compression - target) + spring.damper * compressionSpeed;
    force = std::max(0.0f, force);
    wheel.compressionSpeed_ = compressionSpeed;
    float suspensionImpulse = force * h;
    float denomUp = dynamic ? static_cast<float>(body.computeImpulseDenominator(applyAt, up)) : 0;
    if (dynamic && distance < radius && denomUp > 0) {
      // Bottomed out: stop the body from going further down at this wheel.
      const float after = static_cast<float>(relative.dot(up)) + suspensionImpulse * denomUp;
      if (after < 0) suspensionImpulse += -after / denomUp;
    }
    if (dynamic) {
      body.applyImpulse(up * suspensionImpulse, applyAt - com);
      relative = body.getVelocityInLocalPoint(applyAt - com) - groundVelocity();
    }

    // Tyre directions on the ground.
    btVector3 f = forward - hitNormal * forward.dot(hitNormal);
    if (f.length2() < 1e-8f) f = forward;
    f.normalize();
    const btVector3 s = hitNormal.cross(f).normalized();
    const float vLong = static_cast<float>(relative.dot(f));
    const float vLat = static_cast<float>(relative.dot(s));
    const float slipVelocity = omega * radius - vLong;
    const float forwardSlip = slipVelocity / std::max(std::fabs(vLong), 1.0f);
    const float sideSlip = std::atan2(vLat, std::max(std::fabs(vLong), 0.5f));

    float jf = 0, js = 0;
    const float load = force;
    if (load > 0) {
      const float maxForward = Grip(wheel.forwardFriction, forwardSlip) * load * h;
      const float maxSide = Grip(wheel.sidewaysFriction, sideSlip) * load * h;
      const float wheelDenom = radius * radius / inertia;
      const float bodyDenomF =
          dynamic ? static_cast<float>(body.computeImpulseDenominator(applyAt, f)) : 0;
      const float bodyDenomS =
          dynamic ? static_cast<float>(body.computeImpulseDenominator(applyAt, s)) : 0;
      jf = slipVelocity / (bodyDenomF + wheelDenom);
      js = bodyDenomS > 0 ? -vLat / bodyDenomS : 0;
      jf = std::clamp(jf, -maxForward, maxForward);
      js = std::clamp(js, -maxSide, maxSide);
      // Grip is shared: a spinning or locked wheel holds less sideways, and the reverse.
      const float ef = maxForward > 0 ? jf / maxForward : 0;
      const float es = maxSide > 0 ? js / maxSide : 0;
      const float e = ef * ef + es * es;
      if (e > 1) {
        const float k = 1 / std::sqrt(e);
        jf *= k;
        js *= k;
      }
    }
    omega -= jf * radius / inertia;
    if (dynamic) {
      const btVector3 impulse = f * jf + s * js;
      body.applyImpulse(impulse, applyAt - com);
      if (groundBody && !groundBody->kinematic) {
        btRigidBody& g = *groundBody->body;
        g.activate(true);
        g.applyImpulse(-(impulse + up * suspensionImpulse), hitPoint - g.getCenterOfMassPosition());
      }
    }
    WheelHit& out = wheel.hit_;
    out.point = FromBt(hitPoint);
    out.normal = FromBt(hitNormal);
    out.forwardDir = FromBt(f);
    out.sidewaysDir = FromBt(s);
    out.collider = ground->collider;
    out.forwardSlip = forwardSlip;
    out.sidewaysSlip = sideSlip;
    out.force = force;
  }
  wheel.angularVelocity_ = omega;
  wheel.rpm_ = omega * 60.0f / (2 * kPi);
  wheel.spinAngle_ = std::fmod(wheel.spinAngle_ + omega * h * 180.0f / kPi, 360.0f);
}

}  // namespace roam::platform::detail
