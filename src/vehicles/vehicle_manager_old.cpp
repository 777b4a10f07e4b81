/*
 * Runs a vehicle for whoever is at the wheel. Each frame the presence of an AI driver picks one of
 * two paths: following waypoints or a chase target, or passing the player's input to whichever
 * controllers the vehicle has. Controllers are looked up once at start and may be null, so each
 * use is guarded. Health is shared by both paths: collisions lower it, repair shops restore it,
 * and at zero or below the plane, helicopter and bike lose their drive.
 */
#include "vehicles/vehicle_manager_old.h"

#include <cmath>

#include "characters/npc.h"
#include "characters/player.h"
#include "characters/ray_cast.h"
#include "core/game_manager.h"
#include "platform/controllers/aeroplane_controller.h"
#include "platform/controllers/aeroplane_user_control_4axis.h"
#include "platform/controllers/arcade_vehicle_controller.h"
#include "platform/controllers/car_audio.h"
#include "platform/controllers/car_damage.h"
#include "platform/controllers/car_physics_controller.h"
#include "platform/controllers/car_user_control.h"
#include "platform/controllers/helicopter_controller.h"
#include "platform/controllers/on_screen_sticks.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/ui/joystick.h"
#include "platform/ui/slider.h"
#include "progression/auto_shop.h"
#include "progression/card.h"
#include "progression/coin.h"
#include "progression/g_ads.h"
#include "vehicles/bike_controller.h"
#include "world/map_icon.h"

namespace roam {

using namespace roam::platform;

namespace {

constexpr float kCruiseDrag = 0.02f;
constexpr float kClosingInDrag = 2.5f;  // an AI car brakes as it closes in on its target

// Characters, standing or carried on a parent, never damage the car that runs them over.
bool IsCharacter(const Object* object) {
  return object && (object->GetComponentInParent<Player>() || object->GetComponentInParent<NPC>());
}

}  // namespace

void VehicleManagerOld::HealMe() {
  Health = MaxHealth;
}

// Health is refilled here, so a value set before the start does not last. Controllers added to the
// object later are not picked up.
void VehicleManagerOld::OnStart() {
  Health = MaxHealth;
  rbdy = object().GetComponent<RigidBody>();
  // Starts beyond the 20 m closing-in range, so an AI car does not brake before its first distance
  // is measured.
  Dist = 100;
  if (Object* controller = world().FindWithTag("GameController"))
    TheMan = controller->GetComponent<GameManager>();

  carAudio_ = object().GetComponent<CarAudio>();
  // Kept because an empty vehicle is muted by setting the live volume to 0; this is the value to
  // return to.
  if (carAudio_) OrigiEngineVolume = carAudio_->engineMaxVolume;
  aeroplane_ = object().GetComponent<AeroplaneController>();
  aeroplaneControl_ = object().GetComponent<AeroplaneUserControl4Axis>();
  helicopter_ = object().GetComponent<HelicopterController>();
  arcade_ = object().GetComponent<ArcadeVehicleController>();
  physicsCar_ = object().GetComponent<CarPhysicsController>();
  physicsCarKeys_ = object().GetComponent<CarUserControl>();
  bike_ = object().GetComponent<BikeController>();

  // The helicopter's lift follows the game's engine slider and its tilt the flight sticks.
  if (HelicopterController* heli = helicopter_.Get(); heli && TheMan) {
    heli->EngineSlider = TheMan->PlaneEngineSlider;
    if (Object* sticks = TheMan->PlaneDirections.Get()) WireFlightSticks(*heli, *sticks);
  }
  // An AI driver steers the arcade car through the agent's heading.
  if (ArcadeVehicleController* arcade = arcade_.Get(); arcade && TheAgent)
    arcade->AgentObject = &TheAgent->object();
}

// IsAi is derived from AIDriver here each frame, so setting it from elsewhere has no lasting
// effect. Drag is set before the control step because RouteInput replaces it for helicopters.
void VehicleManagerOld::OnFrame() {
  if (IsPlane) AeroplaneInput();

  // Engine sound and reverse.
  if (AIDriver || TheP) {
    if (carAudio_) carAudio_->engineMaxVolume = OrigiEngineVolume;
    if (aeroplane_ && TheMan) aeroplane_->Reverse = TheMan->Reverse;
  } else if (carAudio_) {
    carAudio_->engineMaxVolume = 0;
  }

  BodySpeed = rbdy ? rbdy->Velocity().Magnitude() : 0.0f;
  // The helicopter controller holds a copy of the health; this component's value is the one that
  // counts and overwrites it each frame.
  if (helicopter_) helicopter_->Health = Health;

  // Drag and AI flag.
  if (AIDriver) {
    IsAi = true;
    if (TheAgent) TheAgent->SetEnabled(true);
    // Dist is still last frame's value, as AiControl measures it later. At 15 m and speed 8 the
    // car brakes; once down to 5 it gets cruise drag again and can roll the rest of the way.
    if (rbdy) rbdy->drag = Dist < 20 && BodySpeed > 5 ? kClosingInDrag : kCruiseDrag;
  } else {
    IsAi = false;
    if (rbdy) rbdy->drag = kCruiseDrag;
  }

  if (IsAi) {
    AiControl();
  } else {
    RouteInput();
  }
}

void VehicleManagerOld::OnPhysicsStep() {
  // On a handheld device a car on the car physics controller takes the on-screen driving
  // buttons from here, in this very step, in place of the key axes its own input reads.
  CarPhysicsController* car = physicsCar_.Get();
  if (!car || !TheMan || !TheMan->IsAndroid) return;
  // The key input component drives the same controller, so it is switched off to leave the Move
  // below as the one in charge.
  if (physicsCarKeys_ && physicsCarKeys_->Enabled()) physicsCarKeys_->SetEnabled(false);
  if (TheP) {
    car->Move(TheMan->TouchX, TheMan->TouchY, TheMan->HandBrake);
  } else {
    // With no player aboard the car gets no steering or throttle and its hand brake is held.
    car->Move(0, 0, true);
  }
}

void VehicleManagerOld::AeroplaneInput() {
  AeroplaneUserControl4Axis* control = aeroplaneControl_.Get();
  if (!control) return;
  // An empty plane gets zero throttle and air brakes, whatever the slider says.
  if (!TheP) {
    control->ThrottleInput = 0;
    control->AirBrakes = true;
    return;
  }
  // The slider may be missing, in which case a healthy engine gets zero throttle.
  Slider* slider = TheMan ? TheMan->PlaneEngineSlider.Get() : nullptr;
  if (Health > 0) {
    PlaneThrotle = slider ? slider->Value() : 0.0f;
    control->AirBrakes = TheMan && TheMan->HandBrake;
  } else {
    // A dead engine holds the lever shut.
    if (slider) slider->SetValue(-1);
    PlaneThrotle = -1;
    control->AirBrakes = false;
  }
  control->ThrottleInput = PlaneThrotle;
  const Joystick* stick = nullptr;
  if (TheMan && TheMan->IsAndroid && TheMan->PlaneDirections)
    stick = FindFlightStick(*TheMan->PlaneDirections);
  // The stick is looked up on handheld devices alone, and the key axes are read on the others, so
  // the two never compete.
  if (stick) {
    control->RollInput = stick->Horizontal();
    control->PitchInput = stick->Vertical();
  } else if (!TheMan || !TheMan->IsAndroid) {
    control->RollInput = world().input().GetAxis("Horizontal");
    control->PitchInput = world().input().GetAxis("Vertical");
  }
}

// Runs each frame without an AI driver, with or without a player. It ends any chase and disables
// the agent, which OnFrame enables again once an AI driver is set.
void VehicleManagerOld::RouteInput() {
  ChaseCar = false;
  if (TheAgent) TheAgent->SetEnabled(false);
  AIDriver.Reset();

  const bool running = TheP && Health > 0;
  if (HelicopterController* heli = helicopter_.Get()) {
    heli->HasDriver = running;
    if (rbdy) {
      // Replaces the cruise drag OnFrame has just set: damped while flown, and no drag at all with
      // the engine dead or the seat empty, so the helicopter drops freely.
      rbdy->drag = running ? 1.0f : 0.0f;
      rbdy->angularDrag = running ? 2.0f : 0.0f;
    }
  }
  if (ArcadeVehicleController* arcade = arcade_.Get()) {
    if (Player* player = TheP.Get()) {
      arcade->PlayerControl = true;
      arcade->Handbrake = false;
      arcade->ThrottleInput = player->V;
      arcade->SteerInput = player->H;
    } else {
      // An empty arcade car is held by its hand brake; the throttle and steering inputs keep their
      // last values.
      arcade->Handbrake = true;
      arcade->PlayerControl = false;
    }
  }
  if (BikeController* bike = bike_.Get()) bike->PlayerOn = running;
}

// One sensor with a hit is enough, and sensors that are not assigned are skipped.
bool VehicleManagerOld::AnyFrontHit() const {
  for (const Ref<RayCast>* sensor : {&FrontCheck, &FrontCheck1, &FrontCheck2}) {
    if (*sensor && (*sensor)->HasHit) return true;
  }
  return false;
}

// WhichDest is an exposed field and can hold any number, so it is checked against the list. Null
// means an empty list, an index out of range or an entry whose object is unset.
Object* VehicleManagerOld::CurrentWaypoint() const {
  if (Destinations.empty()) return nullptr;
  const int count = static_cast<int>(Destinations.size());
  if (WhichDest < 0 || WhichDest >= count) return nullptr;
  return Destinations[static_cast<std::size_t>(WhichDest)].Get();
}

void VehicleManagerOld::AiControl() {
  NPC* driver = AIDriver.Get();
  // Done once per driver: after AICar is set the test fails, so EnterVehicle is not raised again
  // from here.
  if (driver && !driver->AICar) {
    driver->EnterVehicle = true;
    driver->AICar = &object();
  }
  // A player aboard ends the AI step before it touches throttle, agent or waypoints.
  if (TheP) {
    IsAi = false;
    return;
  }

  // An obstacle ahead: creep on at half throttle, steering held (the arcade controller
  // keeps the angle it had when the obstacle appeared).
  IsReverse = AnyFrontHit();
  if (ArcadeVehicleController* arcade = arcade_.Get()) {
    arcade->ThrottleInput = IsReverse ? 0.5f : 1.0f;
    arcade->PlayerControl = true;
    arcade->Handbrake = false;
    arcade->IsReverse = IsReverse;
  }

  // While chasing, the agent heads for ChaseTarget, yet the waypoint is still measured below, so
  // passing close to it moves the route on.
  Object* waypoint = CurrentWaypoint();
  Object* target = ChaseCar ? ChaseTarget.Get() : waypoint;
  if (NavMeshAgent* agent = TheAgent.Get()) {
    // The agent is put back on the car's anchor each frame, so it supplies a heading without
    // travelling ahead by itself.
    if (AgentPos) agent->transform().SetPosition(AgentPos->transform.Position());
    if (target) agent->SetDestination(target->transform.Position());
  }
  const Vec3 here = transform().Position();
  // Without a target Dist keeps its last value, which the drag choice in OnFrame goes on using.
  if (target) Dist = Distance(here, target->transform.Position());
  if (waypoint && Distance(here, waypoint->transform.Position()) < MinDist) AdvanceWaypoint();
}

// Wraps at both ends: with four waypoints, 3 is followed by 0, and in reverse 0 by 3. The caller
// has already found a valid waypoint, so the list is not empty.
void VehicleManagerOld::AdvanceWaypoint() {
  const int count = static_cast<int>(Destinations.size());
  if (ReverseDest) {
    WhichDest = WhichDest <= 0 ? count - 1 : WhichDest - 1;
  } else {
    WhichDest = WhichDest >= count - 1 ? 0 : WhichDest + 1;
  }
}

void VehicleManagerOld::OnCollisionBegin(const Collision& collision) {
  // Impact speed is both the threshold and the damage: with MinDamageHealth at 10, a hit at 12
  // costs 12 health and one at 9 costs nothing.
  const float speed = collision.relativeVelocity.Magnitude();
  if (speed < MinDamageHealth) return;
  const Object* other = collision.object;
  // The hit collider may sit on a different object from the one reported, so both are tested.
  if (IsCharacter(other) || (collision.collider && IsCharacter(&collision.collider->object())))
    return;
  // Several colliders can report the same crash within one physics step. The list holds the
  // objects already counted in this step, so each costs health once; its pointers are compared,
  // never dereferenced.
  const long long step = PhysicsWorld::Of(world()).StepCount();
  if (step != damageStep_) {
    damageStep_ = step;
    damagedBy_.clear();
  }
  for (const Object* already : damagedBy_) {
    if (already == other) return;
  }
  // Hits below the threshold returned earlier and are not recorded, so a harder contact with the
  // same object in this step still counts.
  damagedBy_.push_back(other);
  // Not clamped, so health can go below zero.
  Health -= speed;
}

void VehicleManagerOld::OnTriggerEnter(Collider& other) {
  // Only the player's driving collects coins, with the coin sound.
  if (TheP) CollectCoin(other, TheMan.Get());
  RepairShopZone(other);
  // Whoever drives, and with nobody at the wheel too.
  CollectCard(other);
}

// Any vehicle driving into a repair shop is healed for free, at most once every 5 s (a
// car of several colliders enters the volume several times); only the player's car has its
// body mended.
void VehicleManagerOld::RepairShopZone(Collider& other) {
  const float now = static_cast<float>(world().Time());
  // Entering at 12 s sets adtime to 17; entries up to and including 17 s are ignored and the next
  // one after that heals again.
  if (!other.object().GetComponentInParent<AutoShop>() || now <= adtime) return;
  adtime = now + 5;
  Health = MaxHealth;
  if (TheMan) {
    TheMan->PlayRepairSound();
    TheMan->AddFixTime();
  }
  ShowInterstitialAd(*this);
  // Body repair needs a player aboard whose TheVehicle is set, and a CarDamage on this object;
  // otherwise just the health is restored.
  Object* playerVehicle = TheP ? TheP->TheVehicle.Get() : nullptr;
  if (CarDamage* damage = playerVehicle ? object().GetComponent<CarDamage>() : nullptr)
    damage->Repair();
}

void VehicleManagerOld::Reflect(Reflector& r) {
  r.Field("Seat", Seat);
  r.Field("LeftDoor", LeftDoor);
  r.Field("RightDoor", RightDoor);
  r.Field("PSeat", PSeat);
  r.Field("PShootSeat", PShootSeat);
  r.Field("LHand", LHand);
  r.Field("RHand", RHand);
  r.Field("LLeg", LLeg);
  r.Field("RLeg", RLeg);
  r.Field("PLHand", PLHand);
  r.Field("PRHand", PRHand);
  r.Field("PLLeg", PLLeg);
  r.Field("PRLeg", PRLeg);
  r.Field("GrapplePoint", GrapplePoint);
  r.Field("GrapplePullPoint", GrapplePullPoint);
  r.Field("TheP", TheP);
  r.Field("AIDriver", AIDriver);
  r.Field("IsAi", IsAi);
  r.Field("TheMan", TheMan);
  r.Field("TheIcon", TheIcon);
  r.Field("IsPlane", IsPlane);
  r.Field("PlaneThrotle", PlaneThrotle);
  r.Field("BodySpeed", BodySpeed);
  r.Field("TheAgent", TheAgent);
  r.Field("AgentPos", AgentPos);
  // Computed on each read, so it follows the list as it changes; the list itself is not exposed.
  r.ReadOnly("DestinationCount", ValueKind::Int,
             [this]() -> Value { return static_cast<int>(Destinations.size()); });
  r.Field("WhichDest", WhichDest);
  r.Field("ReverseDest", ReverseDest);
  r.Field("MinDist", MinDist);
  r.Field("FrontCheck", FrontCheck);
  r.Field("FrontCheck1", FrontCheck1);
  r.Field("FrontCheck2", FrontCheck2);
  r.Field("IsReverse", IsReverse);
  r.Field("ChaseCar", ChaseCar);
  r.Field("ChaseTarget", ChaseTarget);
  r.Field("Dist", Dist);
  r.Field("Health", Health);
  r.Field("MaxHealth", MaxHealth);
  r.Field("MinDamageHealth", MinDamageHealth);
  r.Field("TheTrailer", TheTrailer);
  r.Field("WhichCam", WhichCam);
  r.Field("DoorDist", DoorDist);
  r.Field("GpsDist", GpsDist);
  r.Field("GpsScale", GpsScale);
  // Makes the full heal callable by name, without the shop's waiting time, sound or ad.
  r.Call("HealMe", [this] { HealMe(); });
}

}  // namespace roam
