#pragma once

#include <string>
#include <string_view>

#include "platform/ads/rewarded_ads.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam {

// The rewarded video behind the "watch an advert" button: watched to the end it repairs
// the player's vehicle for free. While a video is ready its indicator blinks.
class RewardedAdsPlacement : public platform::Component {
  ROAM_COMPONENT(RewardedAdsPlacement)
 public:
  std::string TheId;  // the game at the video service; at start "ads.rewardedGameId" when empty
  platform::Ref<platform::Object> AdReadyShow;
  float RateShow = 2;  // s on, then s off

  // Shows the placement's video when it is ready; "" is the default placement.
  void ShowAd(std::string_view zone);
  void AdCallbackhandler(platform::ShowResult result);

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  void RewardPlayer();

  float CounterTimestamp = 0;
};

}  // namespace roam
