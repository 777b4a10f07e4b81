#pragma once

#include <memory>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class InterstitialAd;
}  // namespace roam::platform

namespace roam {

class GameManager;

// Full-screen adverts at the game's natural breaks (a challenge finished, a card taken, a
// delivery, a drive into a repair shop). One advert is always loading or loaded, so a
// break shows one when it is ready and never waits for it. The store key "Ads" set to
// anything but 0 turns these adverts off altogether.
class GAds : public platform::Component {
  ROAM_COMPONENT(GAds)
 public:
  std::string MyAppId;  // the advert unit; at start the "ads.interstitialUnitId" setting when empty

  // A break: shows the loaded advert, if any, and starts loading the next.
  void ShowAd();
  void RequestIntertisial();

  void OnStart() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  bool AdsOff() const;

  std::shared_ptr<platform::InterstitialAd> interstitial;
  platform::Ref<GameManager> TheMan;
};

// Calls the interstitial break on the game controller of `component`'s world, if it has
// one: the helper every caller of a break goes through.
void ShowInterstitialAd(platform::Component& component);

}  // namespace roam
