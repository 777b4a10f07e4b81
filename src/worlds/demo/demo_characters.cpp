#include "worlds/demo/demo_characters.h"

#include "platform/scene/world.h"
#include "worlds/demo/demo_layout.h"

namespace roam::demo {

using namespace roam::platform;

void BuildCharacters(World& world) {
  world.CreateObject("PlayerStart").transform.SetPosition(kPlayerStart);
}

}  // namespace roam::demo
