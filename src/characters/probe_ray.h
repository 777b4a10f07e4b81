#pragma once

#include "platform/math/vec3.h"

namespace roam::platform {
class Object;
class World;
}  // namespace roam::platform

namespace roam {

class Character;

// What the probe sensors share: whose sensor it is, and one ray that looks past the
// player's own body.

// The character a sensor works for: the Player among its object and parents, or else the
// NPC among them; null when there is neither (such a sensor never casts).
Character* ProbeOwner(const platform::Object& sensor);

// Layer mask value 9: layers 0 and 3, the world and the ground. Character models (layer 9)
// and vehicles (10, 11, 13) are not probed.
inline constexpr int kProbeLayerMask = 9;

// One probe ray of `length` along `direction`. True with the point when it meets a
// collider that is not on an object tagged "Player".
bool CastProbe(platform::World& world, platform::Vec3 origin, platform::Vec3 direction,
               float length, platform::Vec3& hitPoint);

}  // namespace roam
