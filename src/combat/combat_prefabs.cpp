/*
 * Builds the combat objects in code: rounds, their pool, guns, the turret and the explosive
 * barrel. Small helpers attach children, draw boxes and make the sphere body shared by bullets and
 * turret balls. The builders wire child objects into the components' references, and where a
 * component needs a template it is given a function, so a copy is made by running that function in
 * the world it is handed.
 */
#include "combat/combat_prefabs.h"

#include <memory>

#include "combat/bullet.h"
#include "combat/canon.h"
#include "combat/gun_manager.h"
#include "combat/gun_parts.h"
#include "combat/health.h"
#include "combat/object_pool_script.h"
#include "combat/suicide.h"
#include "platform/audio/audio_source.h"
#include "platform/controllers/vehicle_kits.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/world.h"
#include "platform/ui/slider.h"

namespace roam {

using namespace roam::platform;

namespace {

Object& Child(World& world, Object& parent, std::string name, Vec3 local) {
  Object& child = world.CreateObject(std::move(name), &parent);
  child.transform.SetLocalPosition(local);
  return child;
}

// Adds only a mesh and its renderer, no collider, so a drawn shape takes no part in contacts;
// whatever must be solid gets its collider separately.
void Draw(Object& obj, Vec3 size, Color color, const char* material) {
  obj.AddComponent<MeshFilter>().SetMesh(MakeBoxMesh(size));
  auto& renderer = obj.AddComponent<MeshRenderer>();
  renderer.material.name = material;
  renderer.material.color = color;
}

// A small sphere body with continuous collision, for anything fired out of a muzzle.
Object& Round(World& world, std::string name, float radius, float mass) {
  Object& round = world.CreateObject(std::move(name));
  round.AddComponent<SphereCollider>().radius = radius;
  auto& body = round.AddComponent<RigidBody>();
  body.mass = mass;
  // A bullet is only 0.1 m across, so at speed it could otherwise cross a thin wall between two
  // physics steps.
  body.continuousCollision = true;
  Draw(round, Vec3(2 * radius, 2 * radius, 2 * radius), Color{0.9f, 0.8f, 0.3f, 1}, "Metal");
  return round;
}

}  // namespace

Object& BuildBullet(World& world) {
  Object& round = Round(world, "Bullet", 0.05f, 0.1f);
  auto& bullet = round.AddComponent<Bullet>();
  Object& trail = Child(world, round, "BulletTrail", Vec3::Zero());
  auto& renderer = trail.AddComponent<TrailRenderer>();
  renderer.time = 0.1f;
  renderer.startWidth = 0.05f;
  // Muzzle stays unset here; until something sets it, the bullet's OnStart leaves the trail point
  // where it is.
  bullet.BulletTrail = &trail;
  return round;
}

Object& BuildBulletPool(World& world) {
  Object& pool = world.CreateObject("BulletPool");
  pool.tag = "BulletPool";
  pool.AddComponent<ObjectPoolScript>().pooledObject = BuildBullet;
  return pool;
}

void EquipGun(World& world, Object& gun, int slot) {
  // Any slot other than 2 gets the pistol's values.
  const bool rifle = slot == 2;
  auto& manager = gun.AddComponent<GunManager>();
  manager.Bullet = BuildBullet;
  manager.FireRate = rifle ? 0.12f : 0.3f;
  manager.ClipSize = rifle ? 30 : 9;
  manager.Damage = rifle ? 8 : 10;
  // Far enough ahead of the grip that a round leaves its own character's capsule.
  const float length = rifle ? 0.8f : 0.5f;
  manager.Muzzle = &Child(world, gun, "Muzzle", Vec3(0, 0, length));
  auto& sound = gun.AddComponent<AudioSource>();
  sound.clip = rifle ? "RifleShot" : "PistolShot";
  sound.playOnAwake = false;
  manager.GunSound = &sound;
  auto& parts = gun.AddComponent<GunParts>();
  parts.RightHand = &Child(world, gun, "RightHand", Vec3::Zero());
  parts.LeftHand = &Child(world, gun, "LeftHand", Vec3(0, 0, rifle ? 0.35f : 0.05f));
  // A box is drawn around its object's position, so half the length puts the back end at the grip
  // and the front at the muzzle: for the rifle, centre 0.4 and span 0 to 0.8.
  Object& body = Child(world, gun, "GunBody", Vec3(0, 0, length / 2));
  Draw(body, Vec3(0.05f, 0.1f, length), Color{0.1f, 0.1f, 0.1f, 1}, "Metal");
}

Object& BuildCanon(World& world, std::string name) {
  Object& post = world.CreateObject(std::move(name));
  auto& base = post.AddComponent<BoxCollider>();
  base.size = Vec3(1, 1.5f, 1);
  // Half the height, so the base stands on the object's origin instead of sinking into the ground.
  base.center = Vec3(0, 0.75f, 0);
  Object& barrel = Child(world, post, "Barrel", Vec3(0, 1.7f, 0.6f));
  Draw(barrel, Vec3(0.4f, 0.4f, 1.6f), Color{0.2f, 0.2f, 0.25f, 1}, "Metal");
  auto& canon = post.AddComponent<Canon>();
  // Rounds of 2 kg: one step of the push sends them off at 10 m/s.
  canon.Projectile = [](World& w) -> Object& {
    // The ball has no Bullet component, so it shoves what it meets but none of Bullet's damage is
    // dealt.
    Object& ball = Round(w, "CanonBall", 0.2f, 2);
    ball.AddComponent<Suicide>().DeathTime = 5;
    return ball;
  };
  // The barrel's front is at 0.6 + 0.8 = 1.4, so a ball of radius 0.2 starts just beyond it and
  // well clear of the base, whose front face is at 0.5.
  canon.Muzzle = &Child(world, post, "Muzzle", Vec3(0, 1.7f, 1.6f));
  return post;
}

Object& BuildBomb(World& world, std::string name) {
  Object& barrel = world.CreateObject(std::move(name));
  // Bullet compares this tag on the object that owns the collider it hit, so the tag and the box
  // collider have to stay on the same object.
  barrel.tag = "Bomb";
  const Vec3 size(0.8f, 1.2f, 0.8f);
  auto& box = barrel.AddComponent<BoxCollider>();
  box.size = size;
  box.center = Vec3(0, size.y / 2, 0);
  Object& shape = Child(world, barrel, "Shape", Vec3(0, size.y / 2, 0));
  Draw(shape, size, Color{0.8f, 0.1f, 0.1f, 1}, "Metal");
  auto& health = barrel.AddComponent<Health>();
  Object& bar = Child(world, barrel, "HealthBar", Vec3(0, size.y + 0.4f, 0));
  health.HealthSlider = &bar.AddComponent<Slider>();
  Object& wreck = Child(world, barrel, "Wreck", Vec3::Zero());
  Draw(wreck, Vec3(1.6f, 0.6f, 1.6f), Color{0.15f, 0.12f, 0.1f, 1}, "Burnt");
  // Hidden from the start and handed to Health through DeadObjs.
  wreck.SetActive(false);
  health.DeadObjs = &wreck;
  return barrel;
}

}  // namespace roam
