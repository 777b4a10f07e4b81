#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/world.h"

namespace roam::platform {

// A world the program can run: its scenes by build index, and which of them is the world
// itself (the others are the loading screen and such).
struct WorldDefinition {
  std::string name;
  std::string description;
  std::vector<SceneInfo> scenes;
  int loadingScene = 0;  // where the game starts
  int worldScene = 0;    // the world proper
};

// The worlds built into the program, by name. Entries stay where they are: what Find
// returns stays valid while more worlds are added.
class WorldCatalog {
 public:
  // False, keeping the world already there, when a world of that name exists.
  static bool Add(WorldDefinition definition);
  static const WorldDefinition* Find(std::string_view name);
  static std::vector<std::string> Names();
};

}  // namespace roam::platform
