#pragma once

#include <vector>

#include "platform/scene/ref.h"
#include "platform/scene/service.h"

namespace roam::platform {

class World;
class ParticleSystem;
class TrailRenderer;

// Advances particle systems and trails with the frame's scaled delta, at the animation
// step (step 6) of the frame: after every OnFrame, so emission set by the game this frame
// counts at once, and frozen while the game is paused. Effects register themselves while
// they are live.
class EffectsSystem : public Service {
 public:
  explicit EffectsSystem(World& world) : world_(&world) {}

  void AnimationUpdate(float dt) override;

  void Add(ParticleSystem& particles);
  void Remove(ParticleSystem& particles);
  void Add(TrailRenderer& trail);
  void Remove(TrailRenderer& trail);

  World& world() const { return *world_; }

 private:
  World* world_;
  std::vector<Ref<ParticleSystem>> particles_;
  std::vector<Ref<TrailRenderer>> trails_;
};

}  // namespace roam::platform
