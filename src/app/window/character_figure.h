#pragma once

#include <vector>

#include "platform/math/vec3.h"
#include "platform/render/color.h"

namespace roam::platform {
class Animator;
}

namespace roam {

// One limb of a drawn character: a rounded bar from one bone to the next.
struct Limb {
  platform::Vec3 from, to;  // world positions
  float thickness = 0.1f;   // metres across
  platform::Color color;
};

// A humanoid drawn from its animated bones: spine, neck and head, arms and legs, each a
// bar between consecutive bones, so whatever pose animation, IK or a ragdoll gives the
// bones is what the player sees. Bones the model lacks are skipped (a chain jumps over
// them). Empty for an animator that is not humanoid.
std::vector<Limb> FigureOf(const platform::Animator& animator);

}  // namespace roam
