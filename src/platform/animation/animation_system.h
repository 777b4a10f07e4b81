#pragma once

#include <vector>

#include "platform/scene/ref.h"
#include "platform/scene/service.h"

namespace roam::platform {

class World;
class Animator;

// Drives every live Animator at step 6 of the frame: first all of them advance by the
// frame's scaled delta (states, transitions, clip events), then each runs its IK pass, so
// IK sees this frame's poses. Animators register themselves while live and run in
// creation order.
class AnimationSystem : public Service {
 public:
  explicit AnimationSystem(World& world) : world_(&world) {}

  void AnimationUpdate(float dt) override;

  void Add(Animator& animator);
  void Remove(Animator& animator);

  World& world() const { return *world_; }

 private:
  World* world_;
  std::vector<Ref<Animator>> animators_;
};

}  // namespace roam::platform
