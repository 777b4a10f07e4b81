#include "characters/character.h"

#include <algorithm>
#include <string>

#include "characters/character_model.h"
#include "characters/raycast_major.h"
#include "characters/vehicle_boarding.h"
#include "combat/weapon_manager.h"
#include "core/game_manager.h"
#include "platform/math/mathf.h"
#include "platform/math/number_format.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "vehicles/bike_controller.h"
#include "vehicles/floater.h"

namespace roam {

using namespace roam::platform;

namespace {

constexpr float kGroundDrag = 6;
constexpr float kGroundAngularDrag = 30;
constexpr float kImpactSpeed = 5;       // m/s: a body faster than this knocks us down
constexpr float kRestingSpeed = 0.1f;   // m/s: hips slower than this are at rest
constexpr float kGetUpDelay = 1;        // s of rest before getting up
constexpr float kGetUpWindow = 0.1f;    // s in which the model restarts its get-up
constexpr float kAirControl = 0.2f;     // a fifth of the ground control in the air
constexpr float kSwimMultiplier = 5;    // cancels the air factor: swimming at walking pace
constexpr float kUprightGroundRay = 1;  // ground sensor length while upright, m
constexpr float kRagdollGroundRay = 1000;

bool TaggedAsNoStep(const Object& o) {
  for (const char* tag : {"Building", "Player", "NPC", "CopCar", "Car", "CopNPC"}) {
    if (o.CompareTag(tag)) return true;
  }
  return false;
}

}  // namespace

CharacterModel* Character::Model() const {
  return TheModel ? TheModel->GetComponent<CharacterModel>() : nullptr;
}

int Character::SelectedWeapon() const {
  const auto* weapons = object().GetComponent<WeaponManager>();
  return weapons ? weapons->WhichWeapon : 0;
}

Object* Character::Hips() const {
  const CharacterModel* model = Model();
  return model ? model->Hips.Get() : nullptr;
}

bool Character::InWater() const {
  return floater_ && floater_->InWater;
}

void Character::OnStart() {
  Rbdy = object().GetComponent<RigidBody>();
  capsule_ = object().GetComponent<CapsuleCollider>();
  floater_ = object().GetComponent<Floater>();
  if (Object* controller = world().FindWithTag("GameController")) {
    TheManager = controller->GetComponent<GameManager>();
  }
}

void Character::InputStep(bool runGetUpTimer) {
  if (runGetUpTimer) GetUpTimer();
  PlayerReload = world().input().GetKeyDown("R") && SelectedWeapon() != 0;
  // A ragdoll (or death) throws its rider out of the vehicle.
  if (!InputLocked()) {
    VehicleStep(*this);
    ReadMovementInput();
  } else if (TheVehicle) {
    ExitVehicleActions(*this);
  }
  if (world().input().GetKeyDown("G")) ToggleRagdoll();
}

void Character::GetUpTimer() {
  if (!(BodySpeed < kRestingSpeed && IsRagdoll)) return;
  const auto now = static_cast<float>(world().Time());
  if (!passed) {
    passed = true;
    GetUpTimestamp = now + kGetUpDelay;
    if (logGetUp_) world().log().Info("Passed");
  }
  if (GetUpTimestamp < now) {
    passed = false;
    if (logGetUp_) world().log().Info(FormatGeneral(now - GetUpTimestamp));
    if (!IsDead) IsRagdoll = false;
    RagdollTimestamp = now + kGetUpWindow;
  }
}

void Character::ForceExitVehicle() {
  ToggleRagdoll();
}

void Character::ToggleRagdoll() {
  CharacterModel* model = Model();
  if (IsRagdoll) {
    RagdollTimestamp = static_cast<float>(world().Time()) + kGetUpWindow;
    if (!IsDead) IsRagdoll = false;
    if (model) model->TheCancelLoop = !model->TheCancelLoop;
  } else if (model && model->TheCancelLoop) {
    model->TheCancelLoop = false;
  } else {
    if (model) model->TheCancelLoop = true;
    IsRagdoll = true;
  }
}

void Character::StateStep() {
  // Getting in this frame counts too: the seat is about to take the root inside the
  // vehicle, where a solid capsule would shove it at the next physics step.
  if (capsule_) capsule_->isTrigger = InVehicle || TheVehicle || IsRagdoll;

  if (TheVehicle) {
    InVehicle = true;
    SeatInVehicle(*this);
    IsGrounded = true;
    // A motorbike's crash throws its rider off.
    if (const auto* bike = TheVehicle->GetComponent<BikeController>()) IsRagdoll = bike->crashed;
  } else {
    TurnOnFoot();
    InVehicle = false;
    IsGrounded = GroundCheck && GroundCheck->HasHit;
    SpeedMultiplier = IsRunning ? runMultiplier_ : 1;
  }

  Object* hips = Hips();
  if (IsRagdoll && hips) {
    FollowRagdoll(*hips);
  } else {
    if (IsRagdoll) WasRagdolled = true;
    BodySpeed = Rbdy ? Rbdy->Velocity().Magnitude() : 0;
    if (GroundCheck) GroundCheck->Dist = kUprightGroundRay;
  }
}

// The root leaves the body to physics and hovers above the ground under its hips, facing
// the way they face, so the camera and the sensors keep following it.
void Character::FollowRagdoll(Object& hips) {
  IsRunning = false;
  const auto* hipsBody = hips.GetComponent<RigidBody>();
  BodySpeed = hipsBody ? hipsBody->Velocity().Magnitude() : 0;
  const Vec3 hipsPosition = hips.transform.Position();
  transform().SetRotation(Quat::Euler(0, hips.transform.EulerAngles().y, 0));
  WasRagdolled = true;
  if (TheModel) TheModel->transform.SetParent(nullptr);
  if (GroundCheck) {
    GroundCheck->Dist = kRagdollGroundRay;
    RagdolYPos = GroundCheck->HitPos.y;
  }
  transform().SetPosition(Vec3(hipsPosition.x, RagdolYPos + ragdollHover_, hipsPosition.z));
}

void Character::OnPhysicsStep() {
  impactedThisStep_.clear();
  RigidBody* body = Rbdy.Get();
  if (!body) return;
  if (InVehicle) return;

  // On top of the engine's own gravity.
  body->AddForce(Vec3(0, -gravity * body->mass, 0));
  body->useGravity = !InWater();
  if (IsGrounded) {
    body->drag = MoveTowards(body->drag, kGroundDrag, DragSpeed * world().FixedDeltaTime());
    body->angularDrag = kGroundAngularDrag;
  } else {
    body->drag = 0;
    body->angularDrag = 0;
  }
  if (InputLocked()) {
    H = 0;
    V = 0;
    return;
  }
  if (IsGrounded) {
    Move(1, true);
  } else {
    SwimMultiplier = InWater() ? kSwimMultiplier : 1;
    Move(kAirControl * SwimMultiplier, false);
  }
}

// Velocity changes toward the input, clamped per axis; the input is not normalised, so a
// diagonal is faster than a straight line.
void Character::Move(float inputScale, bool mayJump) {
  RigidBody& body = *Rbdy;
  const Vec3 target = transform().TransformDirection(Vec3(H * inputScale, 0, V * inputScale)) *
                      speed * SpeedMultiplier;
  Vec3 change = target - body.Velocity();
  change.x = Clamp(change.x, -maxVelocityChange, maxVelocityChange);
  change.z = Clamp(change.z, -maxVelocityChange, maxVelocityChange);
  change.y = 0;
  body.AddForce(change, ForceMode::VelocityChange);

  // Read in the physics step, the press is seen by exactly one step.
  if (mayJump && canJump && world().input().GetButtonDown("Jump")) {
    body.AddForce(Vec3::Up() * JumpForce);
    if (CharacterModel* model = Model()) model->SetAnimationBool("Jump", true);
  }
}

float Character::ImpactSpeed(const Collision& collision) {
  const RigidBody* other = collision.rigidBody;
  if (!other) return -1;
  if (std::find(impactedThisStep_.begin(), impactedThisStep_.end(), other) !=
      impactedThisStep_.end()) {
    return -1;
  }
  impactedThisStep_.push_back(other);
  // Its velocity in the callback is already the one after the impact: the impulse it gave
  // us takes it back to the speed it came in with.
  if (other->isKinematic) return other->Velocity().Magnitude();
  return (other->Velocity() + collision.impulse / other->mass).Magnitude();
}

void Character::OnCollisionBegin(const Collision& collision) {
  const float otherSpeed = ImpactSpeed(collision);
  if (otherSpeed > kImpactSpeed) OnImpact(collision, otherSpeed);
}

// Climbing: a contact between the step window's heights lifts the root a little, every
// physics step while it lasts.
void Character::OnCollisionStay(const Collision& collision) {
  if (InVehicle || WasRagdolled) return;
  if (collision.object && TaggedAsNoStep(*collision.object)) return;
  if (collision.contacts.empty() || !Rbdy) return;
  const float rootY = transform().Position().y;
  const float contactY = collision.contacts.front().point.y;
  if (contactY > rootY - MinStepHeight && contactY < rootY - MaxStepHeight) {
    transform().SetPosition(transform().Position() + StepUpOffset);
  }
}

void Character::Reflect(Reflector& r) {
  r.Field("JumpForce", JumpForce);
  r.Field("H", H);
  r.Field("V", V);
  r.Field("TheCam", TheCam);
  r.Field("IsGrounded", IsGrounded);
  r.Field("GroundCheck", GroundCheck);
  r.Field("DragSpeed", DragSpeed);
  r.Field("BodySpeed", BodySpeed);
  r.Field("IsRunning", IsRunning);
  r.Field("IsRagdoll", IsRagdoll);
  r.Field("ModelHolder", ModelHolder);
  r.Field("TheModel", TheModel);
  r.Field("RagdolYPos", RagdolYPos);
  r.Field("WasRagdolled", WasRagdolled);
  r.Field("RagdollTimestamp", RagdollTimestamp);
  r.Field("GetUpTimestamp", GetUpTimestamp);
  r.Field("speed", speed);
  r.Field("gravity", gravity);
  r.Field("maxVelocityChange", maxVelocityChange);
  r.Field("canJump", canJump);
  r.Field("PlayerReload", PlayerReload);
  r.Field("TempVeh", TempVeh);
  r.Field("TheVehicle", TheVehicle);
  r.Field("InVehicle", InVehicle);
  r.Field("MinStepHeight", MinStepHeight);
  r.Field("MaxStepHeight", MaxStepHeight);
  r.Field("StepUpOffset", StepUpOffset);
  r.Field("Health", Health);
  r.Field("IsDead", IsDead);
  r.Field("TheManager", TheManager);
  r.Field("SwimMultiplier", SwimMultiplier);
  r.Call("ForceExitVehicle", [this] { ForceExitVehicle(); });
}

}  // namespace roam
