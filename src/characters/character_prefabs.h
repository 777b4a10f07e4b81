#pragma once

namespace roam::platform {
class Object;
class World;
}  // namespace roam::platform

namespace roam {

// The player character: a root tagged "Player" (capsule, rigid body that does not topple,
// `Player`) with the ground sensor's three downward origins, the `ModelHolder` anchor and
// the humanoid model (`Model`, its animator and ragdoll, guns in slots 0 to 2 with slot 0
// empty), the on-foot controller's holder `PlayerAnim`, the companion's `HandTarget`, the
// head's look target, and the camera's two view probes. Its root's origin is 1 m above
// its feet.
platform::Object& BuildPlayerCharacter(platform::World& world);

// A walking NPC on the same body, with `ModelNPC`.
platform::Object& BuildNPCCharacter(platform::World& world);

// The third-person camera rig, tagged "MainCamera" as is its camera `Cam`: `TheCam` with
// its anchors and muzzles, and the three automatic cameras (car camera, follow rig,
// helicopter follow camera), switched off.
platform::Object& BuildCameraRig(platform::World& world);

// Points the rig at the player and the player at the rig.
void ConnectCamera(platform::Object& rig, platform::Object& player);

// Both, wired; the rig is made first, so its camera is the main camera.
struct PlayerWithCamera {
  platform::Object* player = nullptr;
  platform::Object* cameraRig = nullptr;
};
PlayerWithCamera BuildPlayerWithCamera(platform::World& world);

}  // namespace roam
