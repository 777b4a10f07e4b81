#include "vehicles/vehicle_prefabs.h"

#include <array>
#include <vector>

#include "characters/ray_cast.h"
#include "platform/audio/audio_source.h"
#include "platform/controllers/aeroplane_controller.h"
#include "platform/controllers/vehicle_kits.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/world.h"
#include "vehicles/bike_audio.h"
#include "vehicles/bike_controller.h"
#include "vehicles/bike_manager.h"
#include "vehicles/boat_particles.h"
#include "vehicles/boost_manager.h"
#include "vehicles/car_controller.h"
#include "vehicles/custom_car.h"
#include "vehicles/floater.h"
#include "vehicles/grapple_detect.h"
#include "vehicles/safe_positions.h"
#include "vehicles/vehicle_manager_old.h"
#include "vehicles/wheel.h"
#include "vehicles/wheel_particles_manager.h"
#include "world/particles.h"

namespace roam {

using namespace roam::platform;

namespace {

constexpr int kParkedLayer = 10;
constexpr float kEntryReach = 1.6f;  // m beyond the body on either side
constexpr float kDoorGap = 0.9f;     // m from the body's side to the door point
constexpr float kDoorHeight = 0.6f;  // above the vehicle's origin: a standing character's root

const std::array<const char*, 4> kWheelPlaces = {"FL", "FR", "RL", "RR"};

// Where a vehicle's body and driver's seat are, in the root's axes.
struct Cabin {
  Vec3 bodySize;
  Vec3 bodyCentre;
  Vec3 seat;
  int whichCam = 0;
};

Object& Point(World& world, Object& root, const char* name, Vec3 local) {
  Object& point = world.CreateObject(name, &root);
  point.transform.SetLocalPosition(local);
  return point;
}

// The manager, the seats and doors, the limb and rope points and the entry volume.
VehicleManagerOld& FitVehicle(World& world, Object& root, const Cabin& cabin) {
  root.tag = "Car";
  BoxCollider& entry = root.AddComponent<BoxCollider>();
  entry.isTrigger = true;
  entry.size = cabin.bodySize + Vec3(2 * kEntryReach, 0.5f, 1);
  // Its floor is the body's: a volume reaching the road below would be tested against the
  // ground every physics step for nothing.
  entry.center = cabin.bodyCentre + Vec3(0, 0.25f, 0);

  VehicleManagerOld& vehicle = root.AddComponent<VehicleManagerOld>();
  const Vec3 seat = cabin.seat;
  const Vec3 passenger(-seat.x, seat.y, seat.z);
  const float doorX = cabin.bodySize.x * 0.5f + kDoorGap;
  vehicle.Seat = &Point(world, root, "Seat", seat);
  vehicle.PSeat = &Point(world, root, "PSeat", passenger);
  vehicle.PShootSeat = &Point(world, root, "PShootSeat", passenger + Vec3(0, 0.6f, 0));
  vehicle.LeftDoor = &Point(world, root, "LeftDoor", {-doorX, kDoorHeight, seat.z});
  vehicle.RightDoor = &Point(world, root, "RightDoor", {doorX, kDoorHeight, seat.z});
  const Vec3 hand(0.2f, 0.45f, 0.45f);
  const Vec3 foot(0.15f, -0.1f, 0.7f);
  vehicle.LHand = &Point(world, root, "LHand", seat + Vec3(-hand.x, hand.y, hand.z));
  vehicle.RHand = &Point(world, root, "RHand", seat + hand);
  vehicle.LLeg = &Point(world, root, "LLeg", seat + Vec3(-foot.x, foot.y, foot.z));
  vehicle.RLeg = &Point(world, root, "RLeg", seat + foot);
  vehicle.PLHand = &Point(world, root, "PLHand", passenger + Vec3(-hand.x, hand.y, hand.z));
  vehicle.PRHand = &Point(world, root, "PRHand", passenger + hand);
  vehicle.PLLeg = &Point(world, root, "PLLeg", passenger + Vec3(-foot.x, foot.y, foot.z));
  vehicle.PRLeg = &Point(world, root, "PRLeg", passenger + foot);
  const Vec3 half = cabin.bodySize * 0.5f;
  vehicle.GrapplePoint =
      &Point(world, root, "GrapplePoint", cabin.bodyCentre + Vec3(0, half.y, half.z * 0.5f));
  vehicle.GrapplePullPoint =
      &Point(world, root, "GrapplePullPoint", cabin.bodyCentre + Vec3(0, 0, -half.z - 0.3f));
  vehicle.WhichCam = cabin.whichCam;

  // Tapped, a vehicle nobody drives is pulled in by the rope like any loose object. The
  // rope's swing force runs along the anchor's forward axis, which points from the anchor
  // to the vehicle: a negative multiplier makes it pull the vehicle in, not push it off.
  GrappleDetect& grapple = root.AddComponent<GrappleDetect>();
  grapple.IsObject = true;
  grapple.PullPoint = vehicle.GrapplePullPoint;
  grapple.GrappleForceMultiplier = -1;

  // The boost flame behind the body, shown while the boost runs.
  Object& flame = Point(world, root, "BoostEffect", cabin.bodyCentre + Vec3(0, 0, -half.z - 0.4f));
  flame.AddComponent<MeshFilter>().sharedMesh = MakeBoxMesh(Vec3(0.5f, 0.3f, 0.6f));
  flame.AddComponent<MeshRenderer>().material.color = Color(1, 0.5f, 0.1f);
  flame.SetActive(false);
  root.AddComponent<BoostManager>().Holder = &flame;
  return vehicle;
}

Object& Parked(Object& root) {
  root.SetLayerRecursive(kParkedLayer);
  return root;
}

// The kinds of vehicle that are put back on land when they sink.
Object& Recovered(Object& root) {
  root.AddComponent<SafePositions>();
  return Parked(root);
}

WheelCollider& KitWheel(const Object& root, const char* place) {
  return *root.FindChild(std::string("Wheel") + place)->GetComponent<WheelCollider>();
}

Object& KitWheelMesh(const Object& root, const char* place) {
  return *root.FindChild(std::string("WheelMesh") + place);
}

Object& DustEmitter(World& world, Object& root, const std::string& name, Vec3 local, Color colour) {
  Object& emitter = world.CreateObject(name, &root);
  emitter.transform.SetLocalPosition(local);
  emitter.transform.SetLocalEulerAngles({-30, 180, 0});  // up and back from the tyre
  emitter.AddComponent<Particles>();
  ParticleSystem& dust = emitter.AddComponent<ParticleSystem>();
  dust.playOnAwake = false;
  dust.emissionRateOverTime = 0;
  dust.startLifetime = 1.2f;
  dust.startSpeed = 1.5f;
  dust.startSize = 0.6f;
  dust.coneAngle = 40;
  dust.startColor = colour;
  emitter.SetActive(false);
  return emitter;
}

TrailRenderer& Trail(World& world, Object& root, const std::string& name, Vec3 local,
                     Color colour) {
  Object& holder = world.CreateObject(name, &root);
  holder.transform.SetLocalPosition(local);
  TrailRenderer& trail = holder.AddComponent<TrailRenderer>();
  trail.emitting = false;
  trail.time = 2;
  trail.startWidth = 0.25f;
  trail.startColor = colour;
  trail.endColor = colour.WithAlpha(0);
  return trail;
}

// Sand and grass under each wheel of a car built by a kit, and the splash at sea level.
void AddWheelDust(World& world, Object& root) {
  const Color sand(0.85f, 0.75f, 0.5f);
  const Color grass(0.35f, 0.5f, 0.2f);
  WheelParticlesManager& dust = root.AddComponent<WheelParticlesManager>();
  for (const char* place : kWheelPlaces) {
    WheelCollider& wheel = KitWheel(root, place);
    const Vec3 foot = wheel.transform().LocalPosition() - Vec3(0, wheel.radius, 0);
    const std::string side(place);
    dust.TheWheels.push_back(&wheel);
    dust.SandParticles.push_back(&DustEmitter(world, root, "SandDust" + side, foot, sand));
    dust.GrassParticles.push_back(&DustEmitter(world, root, "GrassDust" + side, foot, grass));
    dust.SandTrails.push_back(&Trail(world, root, "SandTrail" + side, foot, sand));
    dust.GrassTrails.push_back(&Trail(world, root, "GrassTrail" + side, foot, grass));
  }
  Object& splash = world.CreateObject("WaterSplash", &root);
  ParticleSystem& spray = splash.AddComponent<ParticleSystem>();
  spray.emissionRateOverTime = 40;
  spray.startLifetime = 0.8f;
  spray.startSpeed = 3;
  spray.startSize = 0.4f;
  spray.gravityModifier = 1;
  spray.startColor = Color(0.85f, 0.92f, 1.0f, 0.8f);
  splash.transform.SetLocalEulerAngles({-80, 0, 0});
  splash.SetActive(false);
  dust.WaterParticle = &splash;
}

RayCast& FrontSensor(World& world, Object& root, const char* name, Vec3 local, float yaw) {
  Object& sensor = world.CreateObject(name, &root);
  sensor.transform.SetLocalPosition(local);
  sensor.transform.SetLocalEulerAngles({0, yaw, 0});
  RayCast& ray = sensor.AddComponent<RayCast>();
  ray.Dist = 8;
  return ray;
}

const Cabin kCarCabin{{1.8f, 1.1f, 4.3f}, {0, 0.5f, 0}, {-0.38f, 0.35f, -0.2f}, 0};

}  // namespace

Object& BuildPhysicsCar(World& world, const std::string& name, Vec3 position, Quat rotation) {
  const VehicleKitOptions options{.name = name, .drivenLayer = 11};
  Object& root = BuildTestCar(world, position, rotation, options);
  AddWheelDust(world, root);
  FitVehicle(world, root, kCarCabin);
  return Recovered(root);
}

Object& BuildArcadeCar(World& world, const std::string& name, Vec3 position, Quat rotation) {
  const VehicleKitOptions options{.name = name};
  Object& root = BuildTestArcadeCar(world, position, rotation, options);
  VehicleManagerOld& vehicle = FitVehicle(world, root, kCarCabin);

  Object& agentObject = world.CreateObject("Agent", &root);
  NavMeshAgent& agent = agentObject.AddComponent<NavMeshAgent>();
  agent.speed = 25;
  agent.angularSpeed = 240;
  agent.acceleration = 50;
  agent.SetEnabled(false);
  vehicle.TheAgent = &agent;
  vehicle.AgentPos = &Point(world, root, "AgentPos", {0, -0.4f, 1.6f});
  const Vec3 bumper(0, 0.3f, 2.1f);
  vehicle.FrontCheck = &FrontSensor(world, root, "FrontCheck", bumper, 0);
  vehicle.FrontCheck1 = &FrontSensor(world, root, "FrontCheck1", bumper + Vec3(-0.7f, 0, 0), -15);
  vehicle.FrontCheck2 = &FrontSensor(world, root, "FrontCheck2", bumper + Vec3(0.7f, 0, 0), 15);
  return Parked(root);
}

Object& BuildTrafficCar(World& world, Color paint) {
  Object& root = BuildArcadeCar(world, "TrafficCar", Vec3::Zero());
  root.FindChild("Body")->GetComponent<MeshRenderer>()->material.color = paint;
  return root;
}

Object& BuildPoliceCar(World& world) {
  Object& root = BuildTrafficCar(world, Color(0.92f, 0.92f, 0.95f));
  root.name = "PoliceCar";
  root.tag = "CopCar";
  // The light bar is only for show: no collider, on the car's layer.
  Object& lights = Point(world, root, "LightBar", {0, 1.1f, -0.2f});
  lights.AddComponent<MeshFilter>().sharedMesh = MakeBoxMesh(Vec3(1.1f, 0.15f, 0.3f));
  lights.AddComponent<MeshRenderer>().material.color = Color(0.1f, 0.3f, 1.0f);
  lights.SetLayer(root.Layer());
  return root;
}

Object& BuildCustomCar(World& world, const std::string& name, Vec3 position, Quat rotation) {
  const VehicleKitOptions options{.name = name};
  Object& root = BuildTestWheelCar(world, position, rotation, options);
  CustomCar& car = root.AddComponent<CustomCar>();
  car.AccTorque = 450;
  car.BrakeTorque = 3000;
  for (const char* place : kWheelPlaces) {
    car.TheWheels.push_back(&KitWheel(root, place));
    car.WheelMesh.push_back(&KitWheelMesh(root, place));
  }
  car.TheCog = &Point(world, root, "Cog", {0, -0.15f, 0});
  AddWheelDust(world, root);
  FitVehicle(world, root, kCarCabin);
  return Recovered(root);
}

Object& BuildControllerCar(World& world, const std::string& name, Vec3 position, Quat rotation) {
  const VehicleKitOptions options{.name = name};
  Object& root = BuildTestWheelCar(world, position, rotation, options);
  CarController& car = root.AddComponent<CarController>();
  car.WheelFL = &KitWheel(root, "FL");
  car.WheelFR = &KitWheel(root, "FR");
  car.WheelRL = &KitWheel(root, "RL");
  car.WheelRR = &KitWheel(root, "RR");
  car.WheelFLtrans = &KitWheelMesh(root, "FL");
  car.WheelFRtrans = &KitWheelMesh(root, "FR");
  car.WheelRLtrans = &KitWheelMesh(root, "RL");
  car.WheelRRtrans = &KitWheelMesh(root, "RR");
  car.maxTorque = 900;
  // Rear tyres that hold the full drive and still grip sideways: with the kit's tyres the
  // driven wheels spun up under full throttle in a turn, or spun backwards on S, and the
  // car swapped ends.
  for (WheelCollider* rear : {car.WheelRL.Get(), car.WheelRR.Get()}) {
    rear->forwardFriction.stiffness = 1.5f;
    rear->sidewaysFriction.stiffness = 2.4f;
  }
  car.centreofmass = &Point(world, root, "CentreOfMass", {0, -0.2f, 0.05f});
  FitVehicle(world, root, kCarCabin);
  return Parked(root);
}

namespace {

// The aeroplane kit's landing gear braked and steered by the game's Wheels: the
// controller's own wheel lists would overwrite them every step.
void FitLandingGear(Object& root) {
  AeroplaneController& plane = *root.GetComponent<AeroplaneController>();
  plane.steeringWheels.clear();
  plane.brakeWheels.clear();
  for (const char* gear : {"WheelNose", "WheelLeft", "WheelRight"}) {
    Object& visual = *root.FindChild(std::string(gear) + "Mesh");
    Wheel& wheel = visual.AddComponent<Wheel>();
    wheel.wheelC = root.FindChild(gear)->GetComponent<WheelCollider>();
    wheel.IsPlaneWheel = true;
    wheel.IsSteerWheel = std::string(gear) == "WheelNose";
  }
}

const Cabin kAeroplaneCabin{{10.0f, 1.6f, 7.5f}, {0, 0.2f, 0}, {0, 0.1f, 1.2f}, 1};

}  // namespace

Object& BuildAeroplane(World& world, const std::string& name, Vec3 position, Quat rotation) {
  const VehicleKitOptions options{.name = name};
  Object& root = BuildTestAeroplane(world, position, rotation, options);
  FitLandingGear(root);
  FitVehicle(world, root, kAeroplaneCabin).IsPlane = true;
  return Recovered(root);
}

Object& BuildHelicopter(World& world, const std::string& name, Vec3 position, Quat rotation) {
  const VehicleKitOptions options{.name = name};
  Object& root = BuildTestHelicopter(world, position, rotation, options);
  FitVehicle(world, root, {{2.0f, 2.4f, 7.5f}, {0, 1.3f, -1.5f}, {-0.4f, 1.0f, 0.5f}, 2});
  return Recovered(root);
}

namespace {

// The foam behind a hull at `stern` (root axes), under a holder that shows it by speed.
void AddWake(World& world, Object& root, Vec3 stern) {
  Object& holder = world.CreateObject("Wake", &root);
  holder.transform.SetLocalPosition(stern);
  holder.AddComponent<BoatParticles>();
  Object& foam = world.CreateObject("WakeFoam", &holder);
  foam.transform.SetLocalEulerAngles({-20, 180, 0});  // up and back from the stern
  ParticleSystem& spray = foam.AddComponent<ParticleSystem>();
  spray.emissionRateOverTime = 30;
  spray.startLifetime = 1.5f;
  spray.startSpeed = 2;
  spray.startSize = 0.7f;
  spray.coneAngle = 35;
  spray.startColor = Color(0.92f, 0.96f, 1.0f, 0.8f);
  foam.SetActive(false);
}

}  // namespace

Object& BuildBoat(World& world, const std::string& name, Vec3 position, Quat rotation) {
  const VehicleKitOptions options{.name = name};
  Object& root = BuildTestBoatHull(world, position, rotation, options);
  Floater& floater = root.AddComponent<Floater>();
  floater.waterLevel = 0;
  floater.floatHeight = 1;
  floater.bounceDamp = 0.3f;
  AddWake(world, root, {0, 0, -2.8f});
  FitVehicle(world, root, {{2.2f, 1.7f, 5.5f}, {0, 0.35f, 0}, {-0.4f, 0.6f, -0.9f}, 3});
  return Parked(root);
}

namespace {

// Two floats under the fuselage, one solid box each, held by `holder`.
Object& Floats(World& world, Object& root, const char* holder, Vec3 size, float height) {
  Object& set = world.CreateObject(holder, &root);
  for (const float side : {-1.3f, 1.3f}) {
    Object& pontoon = world.CreateObject(side < 0 ? "FloatLeft" : "FloatRight", &set);
    pontoon.transform.SetLocalPosition({side, height, 0.2f});
    pontoon.AddComponent<BoxCollider>().size = size;
    pontoon.AddComponent<MeshFilter>().sharedMesh = MakeBoxMesh(size);
    pontoon.AddComponent<MeshRenderer>().material.color = Color(0.3f, 0.3f, 0.35f);
  }
  return set;
}

}  // namespace

Object& BuildSeaplane(World& world, const std::string& name, Vec3 position, Quat rotation) {
  const VehicleKitOptions options{.name = name};
  Object& root = BuildTestAeroplane(world, position, rotation, options);
  // Low enough that it floats upright on the single lift point above it.
  root.GetComponent<RigidBody>()->SetCenterOfMass({0, -0.9f, 0.1f});
  Floater& floater = root.AddComponent<Floater>();
  floater.waterLevel = 0;
  floater.floatHeight = 1;
  floater.bounceDamp = 0.3f;
  floater.buoyancyCentreOffset = Vec3(0, -0.6f, 0.1f);  // right above the centre of mass
  floater.IsPlane = true;
  // Streamlined floats in the air; broad flat ones to sit on the water.
  floater.AirColliders = &Floats(world, root, "AirColliders", {0.45f, 0.4f, 4.5f}, -1.55f);
  floater.WaterColliders = &Floats(world, root, "WaterColliders", {0.7f, 0.5f, 5.0f}, -1.5f);
  floater.AirColliders->SetActive(false);
  AddWake(world, root, {0, -1.7f, -2.3f});
  FitVehicle(world, root, kAeroplaneCabin).IsPlane = true;
  return Recovered(root);
}

namespace {

constexpr float kBikeWheelRadius = 0.32f;
constexpr float kBikeAxle = 0.7f;  // m from the middle to each axle

// A part of the bike to look at, solid where the body needs a shape.
Object& BikePart(World& world, Object& parent, const char* name, Vec3 size, Vec3 centre,
                 Color colour, bool solid = false) {
  Object& part = Point(world, parent, name, centre);
  part.AddComponent<MeshFilter>().sharedMesh = MakeBoxMesh(size);
  part.AddComponent<MeshRenderer>().material.color = colour;
  if (solid) part.AddComponent<BoxCollider>().size = size;
  return part;
}

// A wheel collider with its visual wheel as its first child.
WheelCollider& BikeWheel(World& world, Object& root, const char* name, const char* mesh, float z) {
  Object& holder = Point(world, root, name, {0, 0, z});
  WheelCollider& wheel = holder.AddComponent<WheelCollider>();
  wheel.radius = kBikeWheelRadius;
  wheel.suspensionDistance = 0.15f;
  wheel.suspensionSpring = {20000, 1800, 0.5f};
  wheel.mass = 15;
  Object& visual = Point(world, holder, mesh, {});
  visual.AddComponent<MeshFilter>().sharedMesh = MakeWheelMesh(kBikeWheelRadius, 0.12f, 20);
  visual.AddComponent<MeshRenderer>().material.color = Color::Black();
  return wheel;
}

// Wide enough an entry volume that a rider standing 2.2 m to its left is inside it.
const Cabin kBikeCabin{{1.4f, 1.0f, 2.1f}, {0, 0.3f, 0}, {0, 0.95f, -0.25f}, 0};

}  // namespace

Object& BuildMotorbike(World& world, const std::string& name, Vec3 position, Quat rotation) {
  Object& root = world.CreateObject(name.empty() ? "rigid_bike" : name);
  root.transform.SetPositionAndRotation(position, rotation);
  RigidBody& body = root.AddComponent<RigidBody>();
  body.mass = 220;
  body.interpolate = true;
  const Color paint(0.85f, 0.45f, 0.05f);
  const Color metal(0.25f, 0.25f, 0.28f);
  BikePart(world, root, "Frame", {0.28f, 0.32f, 1.0f}, {0, 0.32f, 0}, metal, true);
  BikePart(world, root, "Tank", {0.36f, 0.24f, 0.5f}, {0, 0.58f, 0.2f}, paint, true);
  BikePart(world, root, "Saddle", {0.3f, 0.1f, 0.6f}, {0, 0.55f, -0.3f}, Color(0.1f, 0.1f, 0.1f));
  BikePart(world, root, "Headlight", {0.2f, 0.16f, 0.06f}, {0, 0.72f, 0.62f},
           Color(1, 0.95f, 0.7f));

  BikeController& bike = root.AddComponent<BikeController>();
  bike.coll_frontWheel = &BikeWheel(world, root, "coll_front_wheel", "meshFrontWheel", kBikeAxle);
  bike.coll_rearWheel = &BikeWheel(world, root, "coll_rear_wheel", "meshRearWheel", -kBikeAxle);
  bike.meshFrontWheel = root.FindChild("coll_front_wheel/meshFrontWheel");
  bike.meshRearWheel = root.FindChild("coll_rear_wheel/meshRearWheel");
  bike.suspensionFront_down = &BikePart(world, *root.FindChild("coll_front_wheel"), "ForkLower",
                                        {0.2f, 0.35f, 0.06f}, {0, -0.225f, 0}, metal);
  BikePart(world, root, "ForkUpper", {0.18f, 0.45f, 0.06f}, {0, 0.42f, 0.62f}, metal);
  Object& swingArm = Point(world, root, "rearPendulumn", {0, 0.05f, -0.2f});
  BikePart(world, swingArm, "SwingArm", {0.22f, 0.06f, 0.5f}, {0, 0, -0.25f}, metal);
  bike.rearPendulumn = &swingArm;
  Object& bar =
      BikePart(world, root, "steeringWheel", {0.72f, 0.04f, 0.04f}, {0, 0.78f, 0.5f}, metal);
  bike.steeringWheel = &bar;
  // Low under the wheels: the bike hangs from its tyres like a pendulum and stays upright.
  bike.normalCoM = -0.75f;
  bike.CoMWhenCrahsed = 0.4f;  // high: a crashed bike falls over and stays down
  bike.CoM = &Point(world, root, "CoM", {0, bike.normalCoM, 0});
  bike.EngineTorque = 12;
  bike.frontBrakePower = 20;
  bike.airRes = 1;
  bike.MaxEngineRPM = 7000;
  bike.MinEngineRPM = 3000;
  bike.EngineRedline = 9000;
  bike.GearRatio = {40, 26, 19, 14, 11, 9};
  // The handlebar turns no further than a turn of about 0.6 g needs (tan angle = wheelbase ×
  // 6 m/s² / speed²): a rider holding A or D at speed leans well into the turn, where a
  // wider bar asked more than the tyres hold and the bike went down in every bend.
  bike.wheelbarRestrictCurve = Curve({{0, 20, 0, 0},
                                      {12, 20, 0, 0},
                                      {20, 15.2f, -0.73f, -0.73f},
                                      {30, 6.9f, -0.57f, -0.57f},
                                      {40, 3.9f, -0.19f, -0.19f},
                                      {55, 2.1f, -0.08f, -0.08f},
                                      {75, 1.1f, -0.03f, -0.03f},
                                      {100, 0.6f, 0, 0}});
  // A full restart brings the bike back where it was built.
  bike.fullRestartPosition = position;

  VehicleManagerOld& vehicle = FitVehicle(world, root, kBikeCabin);
  BikeManager& manager = root.AddComponent<BikeManager>();
  manager.bikeRideOn = &root;
  manager.camPoint = &Point(world, root, "camPoint", {0, 1.4f, 8});
  manager.IK_rightHandTarget = &Point(world, bar, "IK_rightHandTarget", {0.3f, 0, 0});
  manager.IK_leftHandTarget = &Point(world, bar, "IK_leftHandTarget", {-0.3f, 0, 0});
  manager.fakeCharPhysJoint =
      &Point(world, root, "fakeCharPhysJoint", vehicle.Seat->transform.LocalPosition());

  AudioSource& engine = root.AddComponent<AudioSource>();
  engine.loop = true;
  engine.playOnAwake = false;
  engine.spatialBlend = 1;
  root.AddComponent<BikeAudio>();
  return Recovered(root);
}

}  // namespace roam
