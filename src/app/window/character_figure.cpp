/*
 * Builds a figure of coloured bars from a humanoid animator's bones as they stand at the moment of
 * the call. A fixed table of bone chains gives the bars' order, thickness and colour, and a
 * separate bar makes the head. Nothing is kept between calls, so each new pose needs a new call.
 */
#include "app/window/character_figure.h"

#include <array>
#include <initializer_list>

#include "platform/animation/animator.h"
#include "platform/scene/transform.h"

namespace roam {

using namespace roam::platform;

namespace {

struct Chain {
  // The list does not own its bones, so a Chain must not be kept beyond the table it is written
  // in.
  std::initializer_list<HumanBone> bones;
  float thickness;
  Color color;
};

}  // namespace

std::vector<Limb> FigureOf(const Animator& animator) {
  std::vector<Limb> limbs;
  if (!animator.IsHuman()) return limbs;
  const Color shirt(0.25f, 0.45f, 0.75f, 1), trousers(0.22f, 0.22f, 0.30f, 1),
      skin(0.90f, 0.72f, 0.58f, 1);
  using B = HumanBone;
  // Chains meet by repeating a bone: Neck ends the torso and starts the head chain, and the last
  // two rows tie the arms to the chest.
  const std::array<Chain, 8> chains = {{
      {{B::Hips, B::Spine, B::Chest, B::UpperChest, B::Neck}, 0.32f, shirt},
      {{B::Neck, B::Head}, 0.12f, skin},
      {{B::LeftShoulder, B::LeftUpperArm, B::LeftLowerArm, B::LeftHand}, 0.10f, shirt},
      {{B::RightShoulder, B::RightUpperArm, B::RightLowerArm, B::RightHand}, 0.10f, shirt},
      {{B::Hips, B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot, B::LeftToes}, 0.14f, trousers},
      {{B::Hips, B::RightUpperLeg, B::RightLowerLeg, B::RightFoot, B::RightToes}, 0.14f, trousers},
      {{B::Chest, B::LeftShoulder}, 0.10f, shirt},
      {{B::Chest, B::RightShoulder}, 0.10f, shirt},
  }};
  for (const Chain& chain : chains) {
    // Starts afresh for each chain, or a bar would join one chain's end to the next one's start.
    const Transform* previous = nullptr;
    for (HumanBone bone : chain.bones) {
      const Transform* t = animator.GetBoneTransform(bone);
      if (!t) continue;
      if (previous)
        limbs.push_back({previous->Position(), t->Position(), chain.thickness, chain.color});
      // Reached only for a bone that exists, so without UpperChest the torso runs straight from
      // Chest to Neck.
      previous = t;
    }
  }
  if (const Transform* head = animator.GetBoneTransform(HumanBone::Head)) {
    // The head: a short thick bar up from the head bone.
    const Vec3 top = head->Position() + head->Up() * 0.22f;
    limbs.push_back({head->Position(), top, 0.22f, skin});
  }
  return limbs;
}

}  // namespace roam
