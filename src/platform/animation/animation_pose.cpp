#include "platform/animation/animation_pose.h"

namespace roam::platform {
namespace {

// One channel of a bone: value and weight, for rotations and positions alike.
template <typename T>
void MixChannel(T& value, float& weight, T other, float otherWeight, float t) {
  if (!(otherWeight > 0)) return;
  if (!(weight > 0)) {
    value = other;
    weight = otherWeight;
    return;
  }
  value = Lerp(value, other, t);
  weight += (otherWeight - weight) * t;
}

template <typename T>
void OverrideChannel(T& value, float& weight, T layer, float layerWeight, float t) {
  if (!(layerWeight > 0)) return;
  const float w = layerWeight * t;
  if (!(weight > 0)) {
    // Nothing below this layer animates the channel: it blends from the bone's own pose,
    // which the weight leaves to the writer.
    value = layer;
    weight = w;
    return;
  }
  value = Lerp(value, layer, w);
  weight += (1 - weight) * w;
}

}  // namespace

template <class Blend>
void AnimationPose::BlendWith(const AnimationPose& other, Blend blend) {
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    BonePose& bone = bones_[i];
    const BonePose& o = other.bones_[i];
    blend(bone.rotation, bone.rotationWeight, o.rotation, o.rotationWeight);
    blend(bone.position, bone.positionWeight, o.position, o.positionWeight);
  }
}

void AnimationPose::Mix(const AnimationPose& other, float t) {
  BlendWith(other, [t](auto& value, float& weight, auto with, float withWeight) {
    MixChannel(value, weight, with, withWeight, t);
  });
}

void AnimationPose::Override(const AnimationPose& layer, float weight) {
  BlendWith(layer, [weight](auto& value, float& w, auto with, float withWeight) {
    OverrideChannel(value, w, with, withWeight, weight);
  });
}

}  // namespace roam::platform
