/*
 * Fits damage effects and a loose door to vehicles that already exist. Vehicles are looked up by
 * name, and a name that isn't found is skipped, so this has to run after they are built. The
 * effects hang under a holder on the vehicle and start switched off, while the door is a separate
 * child of the car tied to a hinge object.
 */
#include "worlds/demo/demo_recovery.h"

#include <array>
#include <string>

#include "platform/controllers/vehicle_kits.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene/world.h"
#include "vehicles/door_physics.h"
#include "vehicles/vehicle_health_effects.h"

namespace roam::demo {

using namespace roam::platform;

namespace {

struct Effect {
  const char* name;
  Color colour;
  float rate;  // particles per second
  float size;
  bool glows;  // drawn additively
};

// Light smoke, then thick black smoke, then fire, as the vehicle's health falls.
const std::array<Effect, 3> kDamageEffects{{
    {"LightSmoke", Color(0.75f, 0.75f, 0.75f, 0.6f), 6, 0.8f, false},
    {"BlackSmoke", Color(0.15f, 0.15f, 0.15f, 0.8f), 12, 1.2f, false},
    {"Fire", Color(1.0f, 0.45f, 0.1f), 25, 0.9f, true},
}};

// Names must match the built vehicles exactly, since a mismatch just leaves that vehicle without
// effects.
const std::array<const char*, 5> kDamageable{
    {"DemoCar", "DemoCustomCar", "DemoArcadeCar", "DemoCarController", "DemoHeli"}};

void AddDamageEffects(World& world, Object& vehicle) {
  Object& holder = world.CreateObject("DamageEffects", &vehicle);
  holder.transform.SetLocalPosition({0, 1.0f, 1.6f});  // over the engine
  VehicleHealthEffects& effects = holder.AddComponent<VehicleHealthEffects>();
  for (const Effect& e : kDamageEffects) {
    Object& emitter = world.CreateObject(e.name, &holder);
    emitter.transform.SetLocalEulerAngles({-90, 0, 0});  // straight up
    ParticleSystem& particles = emitter.AddComponent<ParticleSystem>();
    particles.emissionRateOverTime = e.rate;
    // With the rate, this sets how many particles live at once: 6 x 1.5 = 9 for light smoke, about
    // 37 for fire.
    particles.startLifetime = 1.5f;
    particles.startSpeed = 1.5f;
    particles.startSize = e.size;
    particles.startColor = e.colour;
    particles.additive = e.glows;
    emitter.SetActive(false);
    // The list keeps the table's order, mildest first, so a new stage belongs at its place in
    // kDamageEffects.
    effects.TheEffects.push_back(&emitter);
  }
}

// The passenger door, hanging from its front hinge; it is drawn only, so it never
// catches on the car it hangs from.
void AddLooseDoor(World& world, Object& car) {
  Object& hinge = world.CreateObject("DoorHinge", &car);
  hinge.transform.SetLocalPosition({0.93f, 0.55f, 0.6f});
  // The door is the hinge's sibling, not its child; sharing the car as parent is what lets the
  // hinge's local position be copied as it is.
  Object& door = world.CreateObject("LooseDoor", &car);
  door.transform.SetLocalPosition(hinge.transform.LocalPosition());
  Object& panel = world.CreateObject("DoorPanel", &door);
  const Vec3 size(0.06f, 0.7f, 1.1f);
  // Centred 0.55 m behind the door's origin, the panel spans z from -1.1 to 0, so turning the door
  // swings it about its front edge.
  panel.AddComponent<MeshFilter>().sharedMesh = MakeBoxMesh(size, {0, 0, -size.z * 0.5f});
  panel.AddComponent<MeshRenderer>().material.color = Color(0.7f, 0.1f, 0.1f);
  DoorPhysics& loose = door.AddComponent<DoorPhysics>();
  loose.TheParent = &car;
  loose.DoorPos = &hinge;
}

}  // namespace

void BuildRecovery(World& world) {
  for (const char* name : kDamageable) {
    if (Object* vehicle = world.FindAny(name)) AddDamageEffects(world, *vehicle);
  }
  if (Object* car = world.FindAny("DemoCustomCar")) AddLooseDoor(world, *car);
}

}  // namespace roam::demo
