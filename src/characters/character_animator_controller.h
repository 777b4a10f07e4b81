#pragma once

#include <memory>

#include "platform/animation/animator_controller.h"

namespace roam {

// The characters' on-foot controller: every parameter the models feed, locomotion on
// layer 0 with the jump and the two get-ups (front and back) and their clip events, and
// the two armed layers (1: pistol, 2: rifle) whose weights the player's model sets.
std::shared_ptr<const platform::AnimatorController> BuildCharacterController();

}  // namespace roam
