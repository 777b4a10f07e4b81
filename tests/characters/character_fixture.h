#pragma once

#include <gtest/gtest.h>

#include "../platform/scene/world_fixture.h"
#include "characters/character_prefabs.h"
#include "characters/model.h"
#include "characters/player.h"
#include "characters/the_cam.h"
#include "platform/animation/animator.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"

namespace roam::testing {

// A flat ground (a thick box, top at height 0) with the player and its camera rig on it,
// stepped at the game's fixed step (one physics step per frame).
class CharacterWorld : public ::testing::Test, public platform::testing::SteppedWorld {
 public:
  // The test base has a Run of its own; the one the tests call is the world's.
  using SteppedWorld::Run;

 protected:
  void SetUp() override {
    platform::Object& ground = world.CreateObject("Ground");
    ground.transform.SetPosition(platform::Vec3(0, -1, 0));
    ground.AddComponent<platform::BoxCollider>().size = platform::Vec3(400, 2, 400);
    const PlayerWithCamera built = BuildPlayerWithCamera(world);
    playerObject = built.player;
    playerObject->transform.SetPosition(platform::Vec3(0, 1, 0));
    rig = built.cameraRig;
    player = playerObject->GetComponent<Player>();
    cam = rig->GetComponent<TheCam>();
    model = playerObject->GetComponentInChildren<Model>();
  }

  void PressKey(const char* key) {
    world.input().PressKey(key);
    world.Frame(kDt);
    world.input().ReleaseKey(key);
  }
  // A heavy box sliding at `velocity` without gravity or friction, its centre at `at`.
  platform::RigidBody& Slider(platform::Vec3 at, platform::Vec3 velocity) {
    platform::Object& box = world.CreateObject("Slider");
    box.transform.SetPosition(at);
    auto& collider = box.AddComponent<platform::BoxCollider>();
    collider.size = platform::Vec3(1, 1, 1);
    collider.material = platform::PhysicsMaterial{"Ice", 0, 0};
    auto& body = box.AddComponent<platform::RigidBody>();
    body.mass = 500;
    body.useGravity = false;
    body.SetVelocity(velocity);
    return body;
  }
  platform::RigidBody& Body() { return *playerObject->GetComponent<platform::RigidBody>(); }
  float Speed() {
    platform::Vec3 v = Body().Velocity();
    v.y = 0;
    return v.Magnitude();
  }

  platform::Object* playerObject = nullptr;
  platform::Object* rig = nullptr;
  Player* player = nullptr;
  TheCam* cam = nullptr;
  Model* model = nullptr;
};

}  // namespace roam::testing
