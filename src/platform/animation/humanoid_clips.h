#pragma once

#include <memory>
#include <string>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator_controller.h"
#include "platform/animation/humanoid_rig.h"

namespace roam::platform {

// Procedural clips for a HumanoidRig: the motions a character's controller needs, built
// from a few swing angles rather than captured. Looping cycles (idle, walk, run, sit)
// start with the left leg passing under the body on its way forward; one-shot clips
// (jump, the two get-ups) end standing in the rest pose.
class HumanoidClips {
 public:
  explicit HumanoidClips(HumanoidRig rig = {}) : rig_(rig) {}

  std::shared_ptr<const AnimationClip> Idle() const;
  std::shared_ptr<const AnimationClip> Walk() const;
  std::shared_ptr<const AnimationClip> Run() const;
  // Seated with hands forward, as in a car seat.
  std::shared_ptr<const AnimationClip> Sit() const;
  // Crouch, take off with the legs tucked, land.
  std::shared_ptr<const AnimationClip> Jump() const;
  // From lying face down (front) or on the back up to standing.
  std::shared_ptr<const AnimationClip> GetUpFront() const;
  std::shared_ptr<const AnimationClip> GetUpBack() const;

  // Adds a looping state that blends idle, walk and run by the float `parameter`: idle at
  // 0, walk at `walkAt`, run from `runAt` on.
  AnimatorState& AddLocomotion(AnimatorLayer& layer, std::string state = "Locomotion",
                               std::string parameter = "Speed", float walkAt = 0.2f,
                               float runAt = 0.7f) const;

  const HumanoidRig& rig() const { return rig_; }

 private:
  struct Gait {
    const char* name;
    float length;    // seconds per cycle (two steps)
    float legSwing;  // degrees forward and back at the hips
    float knee;      // most knee bend, degrees
    float armSwing;  // degrees
    float elbow;     // constant elbow bend, degrees
    float bob;       // how far the hips dip, metres
    float lean;      // forward lean of the spine, degrees
  };
  std::shared_ptr<const AnimationClip> Cycle(const Gait& gait) const;
  std::shared_ptr<const AnimationClip> GetUp(const char* name, float lyingPitch) const;

  HumanoidRig rig_;
};

}  // namespace roam::platform
