#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam {

// Turns its object every frame so that its forward axis points at `Target`; an NPC's
// fighting points it at what the NPC shoots at, or at a neutral marker ahead of it.
class Look : public platform::Component {
  ROAM_COMPONENT(Look)
 public:
  platform::Ref<platform::Object> Target;

  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;
};

}  // namespace roam
