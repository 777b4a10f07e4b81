#pragma once

#include <string>

namespace roam::platform {
class Object;
class World;
}  // namespace roam::platform

namespace roam {

// A round: a 0.1 kg sphere with continuous collision (it leaves the muzzle at about
// 200 m/s), a `Bullet` and the trail point that chases it.
platform::Object& BuildBullet(platform::World& world);

// The round pool, tagged "BulletPool", holding copies of `BuildBullet`.
platform::Object& BuildBulletPool(platform::World& world);

// Makes a gun slot's object a gun: slot 1 a pistol, slot 2 a quicker rifle with a longer
// clip. Each has a muzzle ahead of the grip, its grip points and its sound.
void EquipGun(platform::World& world, platform::Object& gun, int slot);

// A cannon on a post: its barrel's muzzle faces the post's forward axis and fires a heavy
// round every second; the rounds remove themselves.
platform::Object& BuildCanon(platform::World& world, std::string name);

// An explosive barrel tagged "Bomb": a solid prop with `Health` and a health bar, and the
// wreck (a burnt heap) shown once rounds have used its health up.
platform::Object& BuildBomb(platform::World& world, std::string name);

}  // namespace roam
