#pragma once

#include <string>
#include <vector>

#include "../scene/world_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"

namespace roam::platform::testing {

// Counts every contact and trigger callback its object hears, and keeps what it was told.
class ContactLog : public Component {
  ROAM_COMPONENT(ContactLog)
 public:
  int begins = 0, stays = 0, ends = 0;
  int enters = 0, triggerStays = 0, leaves = 0;
  std::vector<Collision> begun;
  std::vector<std::string> ended;    // names of the other sides' objects
  std::vector<std::string> entered;  // names of the other colliders' objects
  std::vector<std::string> left;

  void OnCollisionBegin(const Collision& c) override {
    ++begins;
    begun.push_back(c);
  }
  void OnCollisionStay(const Collision&) override { ++stays; }
  void OnCollisionEnd(const Collision& c) override {
    ++ends;
    ended.push_back(c.object->name);
  }
  void OnTriggerEnter(Collider& other) override {
    ++enters;
    entered.push_back(other.object().name);
  }
  void OnTriggerStay(Collider&) override { ++triggerStays; }
  void OnTriggerLeave(Collider& other) override {
    ++leaves;
    left.push_back(other.object().name);
  }
};

// A small physics world: objects are built directly, frames are one fixed step each.
class PhysicsFixture : public SteppedWorld {
 public:
  PhysicsWorld& physics = PhysicsWorld::Of(world);

  Object& StaticBox(const std::string& name, Vec3 position, Vec3 size, int layer = 0) {
    Object& o = world.CreateObject(name);
    o.transform.SetPosition(position);
    o.SetLayer(layer);
    o.AddComponent<BoxCollider>().size = size;
    return o;
  }

  Object& Ground(float top = 0, Vec3 size = {200, 1, 200}) {
    return StaticBox("Ground", Vec3(0, top - size.y / 2, 0), size);
  }

  RigidBody& DynamicBox(const std::string& name, Vec3 position, Vec3 size = {1, 1, 1},
                        float mass = 1) {
    Object& o = world.CreateObject(name);
    o.transform.SetPosition(position);
    o.AddComponent<BoxCollider>().size = size;
    RigidBody& body = o.AddComponent<RigidBody>();
    body.mass = mass;
    return body;
  }
};

}  // namespace roam::platform::testing
