#include "worlds/demo/demo_characters.h"

#include "characters/character_prefabs.h"
#include "platform/scene/world.h"
#include "worlds/demo/demo_layout.h"

namespace roam::demo {

using namespace roam::platform;

namespace {

// The player's root stands this high above its feet.
constexpr float kPlayerRootHeight = 1;

}  // namespace

void BuildCharacters(World& world) {
  world.CreateObject("PlayerStart").transform.SetPosition(kPlayerStart);
  const PlayerWithCamera characters = BuildPlayerWithCamera(world);
  characters.player->transform.SetPosition(kPlayerStart + Vec3(0, kPlayerRootHeight, 0));
}

}  // namespace roam::demo
