#pragma once

#include <memory>

#include "platform/animation/animator_controller.h"

namespace roam {

// The motorbike rider's controller: the seated pose on layer 0 leaning by the float "lean"
// (−1 left .. 1 right), an idle layer 1 where the on-foot controller holds the pistol (so
// the weapon code's layer writes mean the same in both), the push-back pose of reverse on
// layer 2 played at "reverseSpeed", and the foot-down pose of low speed on layer 3. The
// rider component sets "moveAlong" and the two upper layers' weights.
std::shared_ptr<const platform::AnimatorController> BuildBikerController();

}  // namespace roam
