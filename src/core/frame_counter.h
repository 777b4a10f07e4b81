#pragma once

#include "platform/scene/component.h"

namespace roam {

// The frame counter of the settings: writes the frames drawn per real second into the
// label on its object, twice a second.
class FrameCounter : public platform::Component {
  ROAM_COMPONENT(FrameCounter)
 public:
  float RefreshRate = 0.5f;  // seconds between readings

  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  int frames_ = 0;
  float elapsed_ = 0;
};

}  // namespace roam
