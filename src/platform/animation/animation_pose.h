#pragma once

#include <array>

#include "platform/animation/human_bone.h"
#include "platform/math/quat.h"
#include "platform/math/vec3.h"

namespace roam::platform {

// One bone's part of a pose: a local rotation and a local position, each with the weight
// it applies with (0: the channel is not animated and the bone keeps what it has).
struct BonePose {
  Quat rotation;
  Vec3 position;
  float rotationWeight = 0;
  float positionWeight = 0;
};

// The local pose of a humanoid's bones, as sampled from clips and blended by the animator.
class AnimationPose {
 public:
  BonePose& operator[](HumanBone bone) { return bones_[static_cast<std::size_t>(bone)]; }
  const BonePose& operator[](HumanBone bone) const {
    return bones_[static_cast<std::size_t>(bone)];
  }

  // Moves this pose toward `other` by t (0..1): a channel both poses animate is
  // interpolated; a channel only one of them animates is taken as it is, so a transition
  // into a clip that leaves the arms alone does not drop them to the rest pose.
  void Mix(const AnimationPose& other, float t);
  // Lays `layer` over this pose with `weight`: each channel the layer animates moves
  // toward the layer's value by weight; the others stay.
  void Override(const AnimationPose& layer, float weight);

 private:
  // Calls blend(value, weight, otherValue, otherWeight) for each channel of each bone.
  template <class Blend>
  void BlendWith(const AnimationPose& other, Blend blend);

  std::array<BonePose, kHumanBoneCount> bones_{};
};

}  // namespace roam::platform
