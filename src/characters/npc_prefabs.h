#pragma once

#include <string>

namespace roam::platform {
class Object;
class World;
}  // namespace roam::platform

namespace roam {

// The non-player characters, each a walking NPC (`BuildNPCCharacter`) with its navigation
// agent on the child "Agent", its steering markers "NPCTarget" and "OffMeshPos", the
// neutral look marker "NullTarget" and the turning "Sight" (a `Look`, whose point "SightPoint"
// the hands' IK looks at while fighting), and its bodies under the model's chest, all off
// until the NPC picks one when it starts. Its root's origin is 1 m above its feet. Place
// the root where it should stand.

// A walker for a waypoint route: fill its `Destinations` (and `IsReverse`) before it starts.
platform::Object& BuildPedestrian(platform::World& world, std::string name);

// A police officer (`IsCop`, tagged "CopNPC") with its pistol in slot 1: it walks a route
// like a pedestrian until the player is wanted.
platform::Object& BuildOfficer(platform::World& world, std::string name);

// A zombie (`IsZombie`) that walks at the player; the companion shoots it once the player
// is near (`ShootMe`).
platform::Object& BuildZombie(platform::World& world, std::string name);

// The player's companion (`IsCompanion`), in the body no other walker wears. Link it to
// the player (`Player.TheCompanion`) for it to ride along and be given targets.
platform::Object& BuildCompanion(platform::World& world, std::string name);

}  // namespace roam
