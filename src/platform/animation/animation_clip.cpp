/*
 * Stores keyframes per bone and turns a clip time into bone values. The Add methods find or create
 * the bone's track and insert the key in time order, which the binary search in SampleKeys relies
 * on. Sample first brings the time into the clip, then writes value and weight for the channels
 * that have keys and leaves the pose's other channels as they were.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace roam::platform {
namespace {

template <typename T>
void Insert(std::vector<Keyframe<T>>& keys, float time, T value) {
  const auto at = std::lower_bound(keys.begin(), keys.end(), time,
                                   [](const Keyframe<T>& key, float t) { return key.time < t; });
  // Equal times overwrite, so no two keys of a channel share a time.
  if (at != keys.end() && at->time == time) {
    at->value = value;
  } else {
    keys.insert(at, {time, value});
  }
}

Quat Interpolate(Quat a, Quat b, float t) {
  return Slerp(a, b, t);
}
Vec3 Interpolate(Vec3 a, Vec3 b, float t) {
  return Lerp(a, b, t);
}

// The keys' value at `time`, which lies in 0..length; a looping clip wraps from its last
// key to its first across the clip's end.
template <typename T>
T SampleKeys(const std::vector<Keyframe<T>>& keys, float time, float length, bool loop) {
  // Finds the first key strictly after the time; a time exactly on a key therefore blends from
  // that key with factor 0.
  const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const Keyframe<T>& key) { return t < key.time; });
  if (keys.size() == 1) return keys.front().value;
  if (next == keys.begin() || next == keys.end()) {
    if (!loop) return next == keys.begin() ? keys.front().value : keys.back().value;
    // Between the last key and the first key of the next loop.
    const Keyframe<T>& last = keys.back();
    const Keyframe<T>& first = keys.front();
    const float span = first.time + length - last.time;
    // With length 2 and keys at 0.5 and 1.5 the span is 1: time 1.75 is 0.25 into it, and time
    // 0.25, past the wrap, is 0.75 into it.
    const float into = time >= last.time ? time - last.time : time + length - last.time;
    return span > 0 ? Interpolate(last.value, first.value, into / span) : first.value;
  }
  const Keyframe<T>& b = *next;
  const Keyframe<T>& a = *(next - 1);
  const float span = b.time - a.time;
  return Interpolate(a.value, b.value, span > 0 ? (time - a.time) / span : 1.0f);
}

}  // namespace

BoneTrack& AnimationClip::Track(HumanBone bone) {
  auto it = std::find_if(tracks_.begin(), tracks_.end(),
                         [bone](const BoneTrack& track) { return track.bone == bone; });
  if (it != tracks_.end()) return *it;
  // Adding a track may move the others, so a returned reference holds only until the next new
  // bone.
  BoneTrack& track = tracks_.emplace_back();
  track.bone = bone;
  return track;
}

AnimationClip& AnimationClip::AddRotationKey(HumanBone bone, float time, Quat rotation) {
  Insert(Track(bone).rotations, time, rotation.Normalized());
  return *this;
}

AnimationClip& AnimationClip::AddPositionKey(HumanBone bone, float time, Vec3 position) {
  Insert(Track(bone).positions, time, position);
  return *this;
}

void AnimationClip::Sample(float time, AnimationPose& pose) const {
  const float span = std::max(length, 0.0f);
  float t = std::isfinite(time) ? time : 0.0f;
  if (loop && span > 0) {
    t = std::fmod(t, span);
    // fmod keeps the sign: -0.5 in a clip of length 2 stays -0.5 and becomes 1.5 here. A time of
    // exactly 2 wraps to 0.
    if (t < 0) t += span;
  } else {
    t = std::clamp(t, 0.0f, span);
  }
  for (const BoneTrack& track : tracks_) {
    BonePose& bone = pose[track.bone];
    if (!track.rotations.empty()) {
      bone.rotation = SampleKeys(track.rotations, t, span, loop);
      bone.rotationWeight = 1;
    }
    if (!track.positions.empty()) {
      bone.position = SampleKeys(track.positions, t, span, loop);
      bone.positionWeight = 1;
    }
  }
}

}  // namespace roam::platform
