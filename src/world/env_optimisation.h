#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam {

// Switches groups of scenery on near the player and off beyond the player's "ObjectDistance"
// setting, every `CheckRate` seconds rather than every frame: a lowered setting shows at
// the next check.
class EnvOptimisation : public platform::Component {
  ROAM_COMPONENT(EnvOptimisation)
 public:
  std::vector<platform::Ref<platform::Object>> TheGroups;
  float CheckRate = 3;  // s between checks
  float TheDist = 0;    // m from the player to the group checked last
  float MinDist = 100;  // m; the "ObjectDistance" setting once running

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  platform::Ref<platform::Object> TheP;
  float timestamp = 0;  // game time of the next check
};

}  // namespace roam
