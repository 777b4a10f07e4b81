#pragma once

#include "platform/animation/human_bone.h"
#include "platform/math/vec3.h"

namespace roam::platform {

class Object;
class World;

// The proportions of a humanoid skeleton (metres) and a builder for its bone objects.
// Every bone rests with no local rotation: legs and arms hang straight down, the spine
// stands up, the body faces +z. Bones are named as their HumanBone, so an Animator on the
// model finds them, and the procedural clips of HumanoidClips fit them.
struct HumanoidRig {
  float hipWidth = 0.09f;  // from the hips to each upper leg, sideways
  float thigh = 0.44f;     // upper leg to knee
  float shin = 0.42f;      // knee to ankle
  float ankle = 0.08f;     // ankle height above the sole
  float toes = 0.13f;      // ankle to toes, forward
  float spine = 0.12f;     // hips to spine
  float chest = 0.2f;      // spine to chest
  float neck = 0.24f;      // chest to neck
  float head = 0.1f;       // neck to head
  float shoulder = 0.06f;  // chest-high shoulder joint, sideways from the neck's line
  float upperArm = 0.17f;  // shoulder joint to upper arm, sideways
  float arm = 0.28f;       // upper arm to elbow
  float forearm = 0.26f;   // elbow to wrist

  // The hips' height above the soles when standing: their local position under the model.
  float HipsHeight() const { return thigh + shin + ankle + 0.05f; }
  // The bone's local position under its parent bone in the rest pose (the hips': under
  // the model root).
  Vec3 RestPosition(HumanBone bone) const;
  // The parent of a bone in this skeleton; Hips for the hips. False for bones it lacks
  // (eyes, jaw, upper chest).
  static bool HasBone(HumanBone bone);
  static HumanBone ParentOf(HumanBone bone);

  // Creates the bone objects under `model` in the rest pose and returns the hips.
  Object& Build(World& world, Object& model) const;
};

}  // namespace roam::platform
