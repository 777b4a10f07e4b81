#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "../core/game_fixture.h"
#include "characters/character_prefabs.h"
#include "characters/player.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/world.h"
#include "platform/ui/slider.h"
#include "vehicles/vehicle_manager_old.h"

namespace roam::testing {

// Holds the engine lever where the pilot puts it, every frame after the HUD and before
// the vehicles read it (made before them).
class LeverHand : public platform::Component {
  ROAM_COMPONENT(LeverHand)
 public:
  float position = 0;
  void OnFrame() override {
    platform::Object* ui = world().FindWithTag("GameController");
    if (auto* lever = ui ? ui->GetComponent<GameManager>()->PlaneEngineSlider.Get() : nullptr)
      lever->SetValue(position);
  }
};

// A flat ground (a thick box, top at height 0), the game controller, the player with its
// camera rig standing at the origin, and whatever a test adds; stepped at the game's
// fixed step (one physics step per frame).
class VehicleWorld : public ::testing::Test {
 protected:
  void Build(const std::function<void(platform::World&)>& extra = {},
             platform::DeviceType device = platform::DeviceType::Desktop) {
    platform::WorldOptions options;
    options.device.type = device;
    game = std::make_unique<GameWorld>(
        [extra](platform::World& w) {
          platform::Object& ground = w.CreateObject("Ground");
          ground.transform.SetPosition(platform::Vec3(0, -1, 0));
          ground.AddComponent<platform::BoxCollider>().size = platform::Vec3(400, 2, 400);
          BuildPlayerWithCamera(w).player->transform.SetPosition(platform::Vec3(0, 1, 0));
          if (extra) extra(w);
        },
        std::move(options));
    player = world().FindWithTag("Player")->GetComponent<Player>();
  }

  platform::World& world() { return game->world; }
  GameManager& Manager() { return game->Manager(); }
  void Run(float seconds) { game->Run(seconds, kDt); }
  void Frames(int count) { game->Frames(count, kDt); }
  // Holds a key down for one frame.
  void Tap(const char* key) {
    world().input().PressKey(key);
    Frames(1);
    world().input().ReleaseKey(key);
  }
  platform::Object& Find(const char* name) { return *world().FindAny(name); }
  VehicleManagerOld& ManagerOf(const char* name) {
    return *Find(name).GetComponent<VehicleManagerOld>();
  }
  // Stands the player `left` metres to the left of a vehicle, within its entry volume.
  void StandBeside(const char* vehicle, float left = 2.2f) {
    const platform::Object& v = Find(vehicle);
    player->transform().SetPosition(v.transform.TransformPoint(platform::Vec3(-left, 0, 0)) +
                                    platform::Vec3(0, 0.5f, 0));
  }

  static constexpr float kDt = 0.02f;
  std::unique_ptr<GameWorld> game;
  Player* player = nullptr;
};

}  // namespace roam::testing
