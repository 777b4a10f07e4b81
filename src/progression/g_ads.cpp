/*
 * Keeps one full-screen advert requested ahead of time and shows it at a break. Callers go through
 * ShowInterstitialAd, which finds the component on the tagged controller; ShowAd then shows what
 * OnStart or the previous break requested.
 */
#include "progression/g_ads.h"

#include "core/game_manager.h"
#include "platform/ads/interstitial_ads.h"
#include "platform/core/settings.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

bool GAds::AdsOff() const {
  return world().store().GetInt("Ads") != 0;
}

void GAds::OnStart() {
  if (MyAppId.empty()) MyAppId = world().settings().GetString("ads.interstitialUnitId");
  // With adverts off, interstitial stays null. If the key goes back to 0 later, the first ShowAd
  // shows nothing and just starts a load.
  if (!AdsOff()) RequestIntertisial();
  TheMan = object().GetComponent<GameManager>();
}

void GAds::RequestIntertisial() {
  interstitial = world().GetService<InterstitialAds>().Create(MyAppId);
  interstitial->LoadAd(AdRequest::Default());
}

void GAds::ShowAd() {
  if (AdsOff()) return;
  if (interstitial && interstitial->IsLoaded()) interstitial->Show();
  // Runs even when nothing was shown, so a failed load is tried again at the next break.
  RequestIntertisial();
}

void GAds::Reflect(Reflector& r) {
  r.Field("MyAppId", MyAppId);
  r.Field("TheMan", TheMan);
  r.Call("ShowAd", [this] { ShowAd(); });
  r.Call("RequestIntertisial", [this] { RequestIntertisial(); });
}

void ShowInterstitialAd(Component& component) {
  Object* controller = component.world().FindWithTag("GameController");
  if (GAds* ads = controller ? controller->GetComponent<GAds>() : nullptr) ads->ShowAd();
}

}  // namespace roam
