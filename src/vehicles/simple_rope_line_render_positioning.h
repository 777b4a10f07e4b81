#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class LineRenderer;
}

namespace roam {

// Draws a rope as a straight line from its own object to a target, every frame.
class SimpleRopeLineRenderPositioning : public platform::Component {
  ROAM_COMPONENT(SimpleRopeLineRenderPositioning)
 public:
  platform::Ref<platform::LineRenderer> LineRenderer;
  platform::Ref<platform::Object> LineRenderStartTarget;

  void OnLateFrame() override;
  void Reflect(platform::Reflector& reflector) override;
};

}  // namespace roam
