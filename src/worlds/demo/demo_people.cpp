/*
 * Puts the walkers and the companion into an already built world. Each walker comes from a prefab
 * function, is moved to its starting place and takes a route's children, in order, as its
 * destinations. The companion gets no route here.
 */
#include "worlds/demo/demo_people.h"

#include "characters/npc.h"
#include "characters/npc_prefabs.h"
#include "characters/player.h"
#include "platform/scene/world.h"
#include "worlds/demo/demo_layout.h"

namespace roam::demo {

using namespace roam::platform;

namespace {

// A walker standing at the named route's first waypoint; walking it downward, it wraps to
// the last one at once.
NPC& Walk(World& world, Object& (*prefab)(World&, std::string), const char* name, Vec3 at,
          const char* route, bool reverse) {
  Object& o = prefab(world, name);
  o.transform.SetPosition(at);
  NPC& npc = *o.GetComponent<NPC>();
  // Without the route the walker is still built and placed, but with no destinations added.
  if (const Object* waypoints = world.FindAny(route)) {
    for (Object* waypoint : waypoints->transform.Children()) npc.Destinations.push_back(waypoint);
  }
  npc.IsReverse = reverse;
  return npc;
}

}  // namespace

void BuildPeople(World& world) {
  Walk(world, BuildPedestrian, "DemoPedestrian", kDemoPedestrian, "MainRoadWalk", false);
  Walk(world, BuildPedestrian, "Pedestrian1", kPedestrian1, "MainRoadWalkOuter", true);
  Walk(world, BuildOfficer, "DemoCop", kDemoCop, "CopBeat", false);

  Object& companion = BuildCompanion(world, "Companion");
  companion.transform.SetPosition(kCompanion);
  // The companion exists either way; only the link from the player needs a player carrying the
  // Player component.
  if (Object* player = world.FindWithTag("Player")) {
    if (auto* p = player->GetComponent<Player>()) p->TheCompanion = companion.GetComponent<NPC>();
  }
}

}  // namespace roam::demo
