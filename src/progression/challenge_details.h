#pragma once

#include <array>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class Text;
}  // namespace roam::platform

namespace roam {

// The board at a challenge's entry point (a child of the challenge): the three time
// limits, their rewards and a mark on each tier already paid, shown to a player close by
// and turned to the camera.
class ChallengeDetails : public platform::Component {
  ROAM_COMPONENT(ChallengeDetails)
 public:
  std::array<platform::Ref<platform::Text>, 3> ChallengeDone;  // tier-done marks
  std::array<platform::Ref<platform::Text>, 3> TimeDetails;
  std::array<platform::Ref<platform::Text>, 3> PriceDetails;
  platform::Ref<platform::Object> Details;  // the board
  float MinDist = 5;                        // the board shows within this distance

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  platform::Ref<platform::Object> TheP;
  platform::Ref<platform::Object> Cam;
};

}  // namespace roam
