#pragma once

#include <string>

namespace roam::platform {
class Animator;
class Object;
class World;
}  // namespace roam::platform

namespace roam {

// The bones a character's components reach for.
struct HumanoidBody {
  platform::Object* model = nullptr;  // the model's root, at the feet
  platform::Animator* animator = nullptr;
  platform::Object* hips = nullptr;
  platform::Object* spine = nullptr;
  platform::Object* head = nullptr;
  platform::Object* rightHand = nullptr;
};

// A humanoid model (the platform's rig, about 1.8 m tall, bones named by the human bone
// names) standing on its parent's origin and facing +z, with its animator and its
// ragdoll: a rigid body and a capsule or box collider on each main bone, each joined to
// the body above it by a character joint. The bodies start held (kinematic) and switched
// off, out of the simulation, and the colliders off, as on an animated model; the whole
// model is on the on-foot layer.
HumanoidBody BuildHumanoidBody(platform::World& world, platform::Object& parent,
                               std::string modelName);

}  // namespace roam
