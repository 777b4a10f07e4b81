#pragma once

#include <string>
#include <vector>

#include "platform/animation/animation_pose.h"
#include "platform/animation/human_bone.h"
#include "platform/math/quat.h"
#include "platform/math/vec3.h"

namespace roam::platform {

template <typename T>
struct Keyframe {
  float time = 0;  // seconds into the clip
  T value;
};

// The keys of one bone: local rotations, and local positions for bones that move (the
// hips carry the body's bob and crouch).
struct BoneTrack {
  HumanBone bone = HumanBone::Hips;
  std::vector<Keyframe<Quat>> rotations;
  std::vector<Keyframe<Vec3>> positions;
};

// Keyframed motion of a humanoid's bones, `length` seconds long. Between keys a bone
// turns along the shortest arc and moves in a straight line; before the first key and
// after the last it holds them, except that a looping clip runs from its last key back
// into its first, so a cycle needs no closing key. Clips are data the game's recipes
// build (see HumanoidClips) and share between the states that play them.
class AnimationClip {
 public:
  std::string name;
  float length = 1;
  bool loop = true;

  // Keys may be added in any order; a key at the time of an existing one replaces it.
  AnimationClip& AddRotationKey(HumanBone bone, float time, Quat rotation);
  AnimationClip& AddPositionKey(HumanBone bone, float time, Vec3 position);

  const std::vector<BoneTrack>& Tracks() const { return tracks_; }
  // The clip's pose `time` seconds in (wrapped into the clip when it loops, clamped to it
  // otherwise), at full weight for every channel the clip has keys for.
  void Sample(float time, AnimationPose& pose) const;

 private:
  BoneTrack& Track(HumanBone bone);

  std::vector<BoneTrack> tracks_;
};

}  // namespace roam::platform
