#pragma once

#include "platform/scene/component.h"

namespace roam {

// Asks the camera on its object, once at start, to render a depth texture for the
// scene's shaders to sample.
class DepthTexture : public platform::Component {
  ROAM_COMPONENT(DepthTexture)
 public:
  void OnStart() override;
};

}  // namespace roam
