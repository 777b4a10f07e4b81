#pragma once

#include <functional>
#include <utility>

#include "core/game_controller.h"
#include "core/game_manager.h"
#include "platform/scene/world.h"

namespace roam::testing {

// A tiny world: the game controller and whatever the test adds, as scene 0, so that a
// restart rebuilds it. Frames run at 60 per second unless a test says otherwise.
class GameWorld {
 public:
  explicit GameWorld(std::function<void(platform::World&)> extra = {},
                     platform::WorldOptions options = {})
      : world(std::move(options)) {
    world.SetScenes({{"world", [extra](platform::World& w) {
                        BuildGameController(w);
                        if (extra) extra(w);
                      }}});
    world.LoadSceneNow(0);
  }

  GameManager& Manager() const {
    return *world.FindWithTag("GameController")->GetComponent<GameManager>();
  }
  void Frames(int count, float dt = 1.0f / 60) {
    for (int i = 0; i < count; ++i) world.Frame(dt);
  }
  // Runs frames until `seconds` of unscaled time have gone by.
  void Run(float seconds, float dt = 1.0f / 60) {
    Frames(static_cast<int>(seconds / dt + 0.5f), dt);
  }

  platform::World world;
};

}  // namespace roam::testing
