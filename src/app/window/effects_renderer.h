#pragma once

#include "app/window/sprite_batch.h"

namespace roam::platform {
class World;
class RenderSettings;
}  // namespace roam::platform

namespace roam {

struct CameraView;

// Particles as soft camera-facing discs (additive or alpha-blended, as each system says),
// and trail and line renderers as bands turned to the eye: the grappling rope, skid
// marks, vapour trails.
class EffectsRenderer {
 public:
  void Draw(const CameraView& view, platform::World& world,
            const platform::RenderSettings* settings);

 private:
  SpriteBatch batch_;
};

}  // namespace roam
