// Turning the layers' states into a pose: blend trees, transitions and layer weights.

#include <algorithm>
#include <cmath>

#include "platform/animation/animator.h"

namespace roam::platform {

// --- poses ---------------------------------------------------------------------------

Animator::BlendPoint Animator::BlendPointOf(const AnimatorState& state) const {
  // Picks the two clips around the parameter and the share `t` of the second. With thresholds 0, 2
  // and 6 and a value of 3, `upper` lands on 6, so the pair is 2 and 6 and `t` is (3 - 2) / (6 -
  // 2) = 0.25.
  BlendPoint point;
  if (state.blend.empty()) {
    // May be null for a state without clips, which is why SampleState tests `from` before using
    // it.
    point.from = point.to = state.clip.get();
    return point;
  }
  const auto* value = FindValue(state.blendParameter, AnimatorParameterType::Float);
  // A missing or NaN parameter counts as the first threshold, so it never reaches the search,
  // which needs an ordered value.
  const float p = value && !std::isnan(value->f) ? value->f : state.blend.front().threshold;
  const auto upper =
      std::upper_bound(state.blend.begin(), state.blend.end(), p,
                       [](float v, const BlendedClip& blended) { return v < blended.threshold; });
  // A value equal to the last threshold also ends here, because upper_bound looks for a strictly
  // greater one.
  if (upper == state.blend.begin() || upper == state.blend.end()) {
    const BlendedClip& only =
        upper == state.blend.begin() ? state.blend.front() : state.blend.back();
    point.from = point.to = only.clip.get();
    return point;
  }
  const BlendedClip& a = *(upper - 1);
  const BlendedClip& b = *upper;
  point.from = a.clip.get();
  point.to = b.clip.get();
  point.t = b.threshold > a.threshold ? (p - a.threshold) / (b.threshold - a.threshold) : 1.0f;
  return point;
}

float Animator::StateLength(const AnimatorState& state) const {
  if (state.blend.empty()) return state.length;
  const BlendPoint point = BlendPointOf(state);
  // Lengths of 1.0 and 0.6 seconds at `t` 0.25 give 0.9. With a single clip the difference is
  // zero, so `t` has no effect.
  return point.from->length + (point.to->length - point.from->length) * point.t;
}

void Animator::SampleState(const AnimatorState& state, float normalizedTime,
                           AnimationPose& pose) const {
  const BlendPoint point = BlendPointOf(state);
  if (!point.from) return;
  // The state's time, not the clip's: a non-looping state holds its last frame.
  const float n = state.loop ? normalizedTime - std::floor(normalizedTime)
                             : std::clamp(normalizedTime, 0.0f, 1.0f);
  // Both clips are sampled at the same fraction `n` of their own length, which keeps them in step:
  // a looping time of 2.25 reads each clip a quarter of the way in.
  point.from->Sample(n * point.from->length, pose);
  if (point.to == point.from || !(point.t > 0)) return;
  AnimationPose other;
  point.to->Sample(n * point.to->length, other);
  pose.Mix(other, point.t);
}

void Animator::SampleLayer(int layerIndex, AnimationPose& pose) const {
  const AnimatorLayer& def = controller_->layers[static_cast<std::size_t>(layerIndex)];
  const LayerState& ls = layers_[static_cast<std::size_t>(layerIndex)];
  if (ls.state < 0) return;
  SampleState(def.states[static_cast<std::size_t>(ls.state)], ls.time, pose);
  if (ls.next < 0) return;
  AnimationPose next;
  SampleState(def.states[static_cast<std::size_t>(ls.next)], ls.nextTime, next);
  // 0.1 seconds into a 0.25 second blend gives the next state a share of 0.4. A zero duration
  // counts as finished and avoids the division.
  pose.Mix(next, ls.blendDuration > 0 ? ls.blend / ls.blendDuration : 1.0f);
}

void Animator::WritePose() {
  AnimationPose pose;
  for (int i = 0; i < LayerCount(); ++i) {
    const float weight = GetLayerWeight(i);
    // Written as a negation so that a NaN weight skips the layer too.
    if (!(weight > 0)) continue;
    if (i == 0) {
      // The base layer fills the pose directly; the layers after it override what is there, so
      // their order matters.
      SampleLayer(i, pose);
      continue;
    }
    AnimationPose layer;
    SampleLayer(i, layer);
    pose.Override(layer, weight);
  }
  for (int b = 0; b < kHumanBoneCount; ++b) {
    const auto bone = static_cast<HumanBone>(b);
    const BonePose& p = pose[bone];
    if (!(p.rotationWeight > 0) && !(p.positionWeight > 0)) continue;
    Transform* t = GetBoneTransform(bone);
    if (!t) continue;
    // Unchanged channels are left alone, so a held pose does not count as a move.
    if (p.rotationWeight > 0) {
      // Below full weight, the bone's present local rotation supplies the share that the pose
      // leaves open.
      const Quat rotation = p.rotationWeight >= 1
                                ? p.rotation
                                : Slerp(t->LocalRotation(), p.rotation, p.rotationWeight);
      if (!(rotation == t->LocalRotation())) t->SetLocalRotation(rotation);
    }
    if (p.positionWeight > 0) {
      const Vec3 position = p.positionWeight >= 1
                                ? p.position
                                : Lerp(t->LocalPosition(), p.position, p.positionWeight);
      if (!(position == t->LocalPosition())) t->SetLocalPosition(position);
    }
  }
}
}  // namespace roam::platform
