/*
 * Each call of ManualUpdate reads the height once and hands it to the pass for the vehicle's kind,
 * which records a good pose, extends the countdown or lets it run. The passes share LastGoodPos,
 * SafeRot and timestamp: Record and DeepFall write them, Restore applies the pose. The timer is
 * tested last, so a deep fall found in a pass ends the wait in that same pass. OnStart has to come
 * first, as it looks up the body that is frozen and released.
 */
#include "vehicles/safe_positions.h"

#include <optional>

#include "core/game_manager.h"
#include "platform/controllers/aeroplane_user_control_4axis.h"
#include "platform/controllers/car_physics_controller.h"
#include "platform/controllers/helicopter_controller.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "vehicles/bike_controller.h"
#include "vehicles/custom_car.h"
#include "vehicles/grappling_hook.h"
#include "vehicles/trailer.h"
#include "vehicles/vehicle_manager_old.h"

namespace roam {

using namespace roam::platform;

namespace {

constexpr float kCheckInterval = 2;  // s between a car's pose checks
constexpr float kSunk = -2;          // below this height a vehicle may be put back
constexpr float kDeepFall = -20;     // below this height the countdown is over at once
constexpr float kAirborne = 1;       // an aircraft above this height counts as safe

// Only the first four wheels count, and a list with fewer is never grounded, so such a car never
// has its pose recorded.
bool AllGrounded(const auto& wheels) {
  if (wheels.size() < 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    if (!wheels[i] || !wheels[i]->isGrounded()) return false;
  }
  return true;
}

// Whether all four wheels of a car touch the ground; nothing if the object is no car.
std::optional<bool> CarGrounded(const Object& vehicle) {
  if (const CustomCar* car = vehicle.GetComponent<CustomCar>()) return AllGrounded(car->TheWheels);
  if (const CarPhysicsController* car = vehicle.GetComponent<CarPhysicsController>())
    return AllGrounded(car->wheelColliders);
  return std::nullopt;
}

}  // namespace

void SafePositions::OnStart() {
  if (Object* controller = world().FindWithTag("GameController"))
    TheMan = controller->GetComponent<GameManager>();
  rbdy_ = object().GetComponent<RigidBody>();
  vehicle_ = object().GetComponent<VehicleManagerOld>();
  if (Object* hook = world().FindWithTag("GrappleHook"))
    hook_ = hook->GetComponent<GrapplingHook>();
}

bool SafePositions::HeldByRope() const {
  return hook_ && hook_->TheObjectPull.Get() == &object();
}

void SafePositions::ManualUpdate() {
  const float now = static_cast<float>(world().Time());
  const float h = object().transform.LocalPosition().y;
  // This tests whether the object is a car at all, not whether it is grounded: an airborne car
  // still takes this branch, with false.
  if (const std::optional<bool> grounded = CarGrounded(object())) {
    CarPass(now, h, *grounded);
  } else if (const BikeController* bike = object().GetComponent<BikeController>()) {
    // A bike on its side in shallow water is left there: only below 2 m is it put back.
    const bool onWheels = bike->coll_frontWheel && bike->coll_frontWheel->isGrounded() &&
                          bike->coll_rearWheel && bike->coll_rearWheel->isGrounded();
    EveryPass(now, h, h > 0 && onWheels);
  } else if (object().GetComponent<AeroplaneUserControl4Axis>() ||
             object().GetComponent<HelicopterController>()) {
    EveryPass(now, h, h > kAirborne);
  } else if (const Trailer* trailer = object().GetComponent<Trailer>()) {
    TrailerPass(now, h, *trailer);
  }
}

void SafePositions::CarPass(float now, float h, bool grounded) {
  const bool playerDrives = vehicle_ && vehicle_->TheP;
  // The timer is extended only at these checks, so the wait after sinking can be shorter than
  // WaitTime: with 10 s, a check at 100 sets 110, and a car that goes under at 101.5 has 8.5 s
  // left.
  if (now > CheckTimestamp) {
    CheckTimestamp = now + kCheckInterval;
    if (h > 0 && grounded) {
      Record(now);
    } else if (h > 0) {
      timestamp = now + WaitTime;
    } else {
      // A car nobody drives has no countdown to watch: it goes back at once.
      const bool driven = vehicle_ && (vehicle_->TheP || vehicle_->AIDriver);
      if (!driven && !HeldByRope()) PutBack();
      DeepFall(h);
    }
  }
  // The height was read before any return in this pass, so a car put back just now stays frozen
  // until a later pass.
  Release(h);
  if (h < kSunk && now > timestamp && playerDrives && !HeldByRope()) PutBack();
}

void SafePositions::EveryPass(float now, float h, bool safe) {
  if (safe) {
    Record(now);
  } else if (h > 0) {
    timestamp = now + WaitTime;
  } else {
    DeepFall(h);
  }
  Release(h);
  // Between 0 and -2 the countdown runs on but nothing is moved; at -3, with timestamp at 110, the
  // return comes on the first pass after 110.
  if (h < kSunk && now > timestamp) PutBack();
}

void SafePositions::TrailerPass(float now, float h, const Trailer& trailer) {
  // A joint that has let go still counts until Trailer removes it. Under water the timer is not
  // extended even while hitched, so it may have run out by then and the trailer goes back at once.
  const bool hitched = static_cast<bool>(trailer.TheJoint);
  const auto& wheels = trailer.TheWheels;
  const bool grounded = wheels.size() >= 2 && wheels[0] && wheels[0]->isGrounded() && wheels[1] &&
                        wheels[1]->isGrounded();
  if (h > 0 && grounded) {
    Record(now);
  } else if (h > 0) {
    timestamp = now + WaitTime;
  } else if (!hitched) {
    DeepFall(h);
  }
  Release(h);
  if (h < kSunk && now > timestamp && !hitched) Restore();
}

void SafePositions::Record(float now) {
  LastGoodPos = object().transform.LocalPosition();
  SafeRot = object().transform.LocalEulerAngles();
  timestamp = now + WaitTime;
}

void SafePositions::DeepFall(float h) {
  if (h >= kDeepFall) return;
  const bool inChallenge = TheMan && TheMan->InChallenge;
  if (!inChallenge && SafePoint) {
    LastGoodPos = SafePoint->transform.Position();
    SafeRot = SafePoint->transform.EulerAngles();
  }
  // Zero makes the caller's timer test succeed. In a challenge, or without a SafePoint, the last
  // recorded pose remains the destination.
  timestamp = 0;
}

void SafePositions::PutBack() {
  // The trailer would drag the vehicle back under; it is recovered on its own.
  if (Object* towed = vehicle_ ? vehicle_->TheTrailer.Get() : nullptr) {
    if (Trailer* trailer = towed->GetComponent<Trailer>()) trailer->DisengageTrailer();
  }
  Restore();
}

void SafePositions::Restore() {
  object().transform.SetLocalPosition(LastGoodPos);
  object().transform.SetLocalEulerAngles(SafeRot);
  if (rbdy_) rbdy_->isKinematic = true;
}

void SafePositions::Release(float h) {
  if (h > 0 && rbdy_) rbdy_->isKinematic = false;
}

void SafePositions::Reflect(Reflector& r) {
  r.Field("LastGoodPos", LastGoodPos);
  r.Field("SafeRot", SafeRot);
  r.Field("WaitTime", WaitTime);
  r.Field("timestamp", timestamp);
  r.Field("SafePoint", SafePoint);
}

}  // namespace roam
