#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class Text;
}

namespace roam {

// Mirrors a plain label into a rich-text one every frame, so code that writes the plain
// label shows in the styled one.
class TmProCopier : public platform::Component {
  ROAM_COMPONENT(TmProCopier)
 public:
  platform::Ref<platform::Text> TheText;      // rich text
  platform::Ref<platform::Text> DefaultText;  // plain text

  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;
};

}  // namespace roam
