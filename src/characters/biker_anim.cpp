/*
 * Drives the rider's Animator from the controls and the state of the bike. Each frame OnFrame
 * first refreshes the references from the bike's manager, then moves the lean and seat values
 * towards the input or back to the centre, handles a crash, picks the look point and sets the
 * layers for the speed. OnIkPass later uses the grips and the look point chosen there. The lean
 * and seat values are kept between frames, so each step builds on the last.
 */
#include "characters/biker_anim.h"

#include <algorithm>

#include "characters/model.h"
#include "characters/player.h"
#include "platform/animation/animator.h"
#include "platform/math/mathf.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "vehicles/bike_controller.h"
#include "vehicles/bike_manager.h"
#include "vehicles/control_hub.h"

namespace roam {

using namespace roam::platform;

namespace {

// These indices follow the order in which BuildBikerController adds its layers, so a change there
// must be matched here.
constexpr int kReverseLayer = 2;
constexpr int kLowSpeedLayer = 3;
constexpr float kUprightDegrees = 10;

bool Upright(const Object& bike) {
  const Vec3 e = bike.transform.LocalEulerAngles();
  // Expects angles from 0 to 360, where a tilt of 5 degrees the other way reads as 355 and still
  // counts as level.
  const auto level = [](float a) { return a <= kUprightDegrees || a >= 360 - kUprightDegrees; };
  return level(e.z) && level(e.x);
}

// Moves `value` by `step` while it is short of the limit, then keeps it within `bound`.
void Ramp(float& value, float input, float step) {
  // With a step of 0.16 and an input of 1, a value of 0 becomes 0.16; the input itself is the
  // limit, so half a stick stops at 0.5. An input of 0 changes nothing, which leaves the way back
  // to ReturnToCentre.
  if (input < 0 && value > -1) value = std::max(value - step, input);
  if (input > 0 && value < 1) value = std::min(value + step, input);
}

Player* Rider(const Object& model) {
  const Model* m = model.GetComponent<Model>();
  return m ? m->TheP.Get() : nullptr;
}

}  // namespace

void BikerAnim::OnStart() {
  outsideControls = controlHub::Find(world());
  myAnimator = object().GetComponent<Animator>();
  lookPoint = camPoint;
  SetLayer(kReverseLayer, 0);
}

void BikerAnim::OnFrame() {
  Wire();
  const Object* joint = fakeCharPhysJoint.Get();
  const controlHub* hub = outsideControls.Get();
  // Without the joint or the controls the rest of the frame is skipped and the last pose values
  // stay.
  if (!joint || !hub) return;
  const float dt = world().DeltaTime();
  transform().SetLocalRotation(joint->transform.LocalRotation());
  Ramps(*hub, dt);
  // Cleared before Crash reads it below, so a restart takes effect in the same frame.
  if (hub->restartBike) ragdollLaunched = false;
  ReturnToCentre(*hub, dt);
  Crash();
  const Object* poi = poi01.Get();
  const bool poiNear =
      poi && poi->ActiveInHierarchy() &&
      (poi->transform.Position() - transform().Position()).Magnitude() < distanceToPoi;
  lookPoint = poiNear ? poi01 : camPoint;
  SpeedPoses();
}

void BikerAnim::Wire() {
  const Player* p = Rider(object());
  const Object* vehicle = p ? p->TheVehicle.Get() : nullptr;
  const BikeManager* manager = vehicle ? vehicle->GetComponent<BikeManager>() : nullptr;
  // While no player, vehicle or manager is found, the references from the last successful pass are
  // kept.
  if (!manager) return;
  bikeRideOn = manager->bikeRideOn;
  camPoint = manager->camPoint;
  poi01 = manager->poi01;
  distanceToPoi = manager->distanceToPoi;
  fakeCharPhysJoint = manager->fakeCharPhysJoint;
  IK_rightHandTarget = manager->IK_rightHandTarget;
  IK_leftHandTarget = manager->IK_leftHandTarget;
  bikeController = bikeRideOn ? bikeRideOn->GetComponent<BikeController>() : nullptr;
}

void BikerAnim::Ramps(const controlHub& hub, float dt) {
  Ramp(bikerLeanAngle, hub.Horizontal, 8 * dt);
  SetFloat("lean", bikerLeanAngle);
  // Throttle only holds the rider back on the seat; braking slides them forward.
  if (hub.Vertical > 0 && bikerMoveAlong < 1)
    bikerMoveAlong = std::min(bikerMoveAlong, hub.Vertical);
  if (hub.Vertical < 0) Ramp(bikerMoveAlong, hub.Vertical, 3 * dt);
  SetFloat("moveAlong", bikerMoveAlong);
  // The weight shift adds to what the stick did above: with both at 1 and a frame of 0.02 s, the
  // lean goes from 0 to 0.16 and then to 0.28.
  Ramp(bikerLeanAngle, hub.HorizontalMassShift, 6 * dt);
  SetFloat("lean", bikerLeanAngle);
  Ramp(bikerMoveAlong, hub.VerticalMassShift, 3 * dt);
  SetFloat("moveAlong", bikerMoveAlong);
}

void BikerAnim::ReturnToCentre(const controlHub& hub, float dt) {
  const auto centre = [this](float& value, float step, const char* name) {
    if (value > 0) {
      value -= step;
      SetFloat(name, value);
    }
    if (value < 0) {
      value += step;
      SetFloat(name, value);
    }
  };
  // Both inputs must be zero, or this would pull against the ramps that ran just before.
  if (hub.Horizontal == 0 && hub.HorizontalMassShift == 0) centre(bikerLeanAngle, 6 * dt, "lean");
  if (hub.Vertical == 0 && hub.VerticalMassShift == 0) centre(bikerMoveAlong, 2 * dt, "moveAlong");
}

// One throw per crash, whatever the bike is called; a restart arms it again.
void BikerAnim::Crash() {
  const BikeController* bike = bikeController.Get();
  if (!bike || !bike->crashed || ragdollLaunched) return;
  // The bike can stay crashed for many frames, so the latch is set before anything else, even if
  // the player is already a ragdoll.
  ragdollLaunched = true;
  Player* p = Rider(object());
  // Character's ForceExitVehicle toggles the ragdoll, so calling it on one that is already down
  // would start getting it up again.
  if (p && !p->IsRagdoll) p->ForceExitVehicle();
}

void BikerAnim::SpeedPoses() {
  const BikeController* bike = bikeController.Get();
  const auto* body = bikeRideOn ? bikeRideOn->GetComponent<RigidBody>() : nullptr;
  if (!bike || !body) return;
  // Metres per second to km/h, rounded to one decimal: 4.168 m/s gives 15.0, which is not yet
  // above the low-speed limit.
  const float s = RoundHalfEven(body->Velocity().Magnitude() * 3.6f * 10) / 10;
  Animator* anim = myAnimator.Get();
  if (s > kLowSpeed) {
    reverseSpeed = 0;
    SetFloat("reverseSpeed", 0);
    SetLayer(kLowSpeedLayer, 0);
    SetLayer(kReverseLayer, 0);
    // Reverse may have slowed the whole Animator, so normal playback is restored here.
    if (anim) anim->speed = 1;
    return;
  }
  if (!bike->isReverseOn) {
    SetFloat("reverseSpeed", 0);
    // The foot comes down as the bike slows: weight 0 at 15 km/h, 0.6 at 6 and 1 at rest. A tilted
    // bike keeps the weight it had.
    if (Upright(*bikeRideOn)) SetLayer(kLowSpeedLayer, (kLowSpeed - s) / kLowSpeed);
    return;
  }
  SetLayer(kLowSpeedLayer, 0);
  SetLayer(kReverseLayer, 1);
  reverseSpeed = bike->bikeSpeed / 3;
  SetFloat("reverseSpeed", reverseSpeed);
  // The parameter above gets the full value, but playback is capped: a bikeSpeed of 6 sends 2 and
  // plays at 1, while 1.5 gives 0.5 for both.
  reverseSpeed = std::min(reverseSpeed, 1.0f);
  if (anim) anim->speed = reverseSpeed;
}

void BikerAnim::OnIkPass(int) {
  Animator* anim = myAnimator.Get();
  if (!anim) return;
  const auto hand = [anim](AvatarIKGoal goal, const Ref<Object>& grip, int weight) {
    // A hand without a grip is skipped, leaving its goal and weights as they were.
    if (!grip) return;
    anim->SetIKPositionWeight(goal, static_cast<float>(weight));
    anim->SetIKRotationWeight(goal, static_cast<float>(weight));
    anim->SetIKPosition(goal, grip->transform.Position());
    anim->SetIKRotation(goal, grip->transform.Rotation());
  };
  hand(AvatarIKGoal::RightHand, IK_rightHandTarget, IK_rightWeight);
  hand(AvatarIKGoal::LeftHand, IK_leftHandTarget, IK_leftWeight);
  if (lookPoint) {
    anim->SetLookAtPosition(lookPoint->transform.Position());
    anim->SetLookAtWeight(0.5f);
  }
}

void BikerAnim::SetFloat(const char* name, float value) {
  if (myAnimator) myAnimator->SetFloat(name, value);
}

void BikerAnim::SetLayer(int layer, float weight) {
  if (myAnimator) myAnimator->SetLayerWeight(layer, weight);
}

void BikerAnim::Reflect(Reflector& r) {
  r.Field("myAnimator", myAnimator);
  r.Field("outsideControls", outsideControls);
  r.Field("bikeRideOn", bikeRideOn);
  r.Field("bikeController", bikeController);
  r.Field("camPoint", camPoint);
  r.Field("poi01", poi01);
  r.Field("distanceToPoi", distanceToPoi);
  r.Field("IK_rightHandTarget", IK_rightHandTarget);
  r.Field("IK_leftHandTarget", IK_leftHandTarget);
  r.Field("fakeCharPhysJoint", fakeCharPhysJoint);
  r.ReadOnly("lookPoint", ValueKind::Text,
             [this]() -> Value { return lookPoint ? lookPoint->name : std::string(); });
  // The pose values are exposed for reading only, since the frame code is what steps them.
  r.ReadOnly("bikerLeanAngle", ValueKind::Float, [this]() -> Value { return bikerLeanAngle; });
  r.ReadOnly("bikerMoveAlong", ValueKind::Float, [this]() -> Value { return bikerMoveAlong; });
}

}  // namespace roam
