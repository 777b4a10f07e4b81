#include "platform/animation/animation_system.h"

#include <algorithm>

#include "platform/animation/animator.h"

namespace roam::platform {

void AnimationSystem::Add(Animator& animator) {
  if (std::find(animators_.begin(), animators_.end(), &animator) != animators_.end()) return;
  // Kept in creation order, so clip events and IK run in the same order every run.
  const auto at = std::find_if(animators_.begin(), animators_.end(), [&animator](const auto& ref) {
    return ref && ref->Serial() > animator.Serial();
  });
  animators_.insert(at, Ref<Animator>(&animator));
}

void AnimationSystem::Remove(Animator& animator) {
  std::erase_if(animators_,
                [&animator](const auto& ref) { return !ref || ref.Get() == &animator; });
}

void AnimationSystem::AnimationUpdate(float dt) {
  // Copies: clip events and IK hooks may switch animators on or off.
  const auto animators = animators_;
  for (const auto& ref : animators) {
    if (Animator* animator = ref.Get(); animator && animator->IsLive()) animator->Advance(dt);
  }
  for (const auto& ref : animators) {
    if (Animator* animator = ref.Get(); animator && animator->IsLive()) animator->RunIkPass();
  }
  std::erase_if(animators_, [](const auto& ref) { return !ref; });
}

}  // namespace roam::platform
