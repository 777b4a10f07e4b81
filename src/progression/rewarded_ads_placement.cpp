/*
 * Offers a rewarded video and repairs the player's current vehicle once it has been watched to the
 * end. OnStart initializes the service, OnFrame blinks the indicator while a video is ready, and
 * ShowAd passes the service a callback. The result comes back through AdCallbackhandler, where
 * Finished alone leads to RewardPlayer.
 */
#include "progression/rewarded_ads_placement.h"

#include "characters/player.h"
#include "core/game_manager.h"
#include "platform/controllers/car_damage.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "vehicles/vehicle_manager_old.h"

namespace roam {

using namespace roam::platform;

void RewardedAdsPlacement::OnStart() {
  if (TheId.empty()) TheId = world().settings().GetString("ads.rewardedGameId");
  world().GetService<RewardedAds>().Initialize(TheId);
}

void RewardedAdsPlacement::OnFrame() {
  if (!AdReadyShow) return;
  if (!world().GetService<RewardedAds>().IsReady()) {
    AdReadyShow->SetActive(false);
    return;
  }
  const float now = static_cast<float>(world().Time());
  if (now > CounterTimestamp) {
    // The next flip is timed from this frame: with RateShow 2, a flip at 10 s is followed by one
    // on the first frame past 12 s. The timestamp is left alone while no video is ready, so after
    // a long gap the indicator lights at once.
    CounterTimestamp = now + RateShow;
    AdReadyShow->SetActive(!AdReadyShow->ActiveSelf());
  }
}

void RewardedAdsPlacement::ShowAd(std::string_view zone) {
  RewardedAds& ads = world().GetService<RewardedAds>();
  ShowOptions options;
  // The callback holds a plain pointer to this component, which therefore has to be alive when the
  // result arrives.
  options.resultCallback = [this](ShowResult result) { AdCallbackhandler(result); };
  if (ads.IsReady(zone)) ads.Show(zone, options);
}

void RewardedAdsPlacement::AdCallbackhandler(ShowResult result) {
  switch (result) {
    case ShowResult::Failed:
      world().log().Info("I swear this has never happened to me before");
      break;
    case ShowResult::Skipped:
      world().log().Info("Ad skipped. Son, I am dissapointed in you");
      break;
    case ShowResult::Finished:
      world().log().Info("Ad Finished. Rewarding player...");
      RewardPlayer();
      break;
  }
}

// Free and outside the paid repair's cooldown: the advert was the price.
void RewardedAdsPlacement::RewardPlayer() {
  Object* controller = world().FindWithTag("GameController");
  GameManager* manager = controller ? controller->GetComponent<GameManager>() : nullptr;
  Object* vehicle = manager && manager->TheP ? manager->TheP->TheVehicle.Get() : nullptr;
  // Without a controller, a player or a current vehicle the reward ends here, with no sound and no
  // repair. Past this point manager is known to be set.
  if (!vehicle) return;
  // The two damage components are looked up separately, so a vehicle carrying just one of them
  // still has that one restored.
  if (auto* vehicleManager = vehicle->GetComponent<VehicleManagerOld>()) vehicleManager->HealMe();
  manager->PlayRepairSound();
  if (auto* damage = vehicle->GetComponent<CarDamage>()) damage->Repair();
  manager->AddFixTime();
}

void RewardedAdsPlacement::Reflect(Reflector& r) {
  r.Field("TheId", TheId);
  r.Field("AdReadyShow", AdReadyShow);
  r.Field("RateShow", RateShow);
  r.ReadOnly("CounterTimestamp", CounterTimestamp);
  r.Call("ShowAd", [this] { ShowAd(""); });
}

}  // namespace roam
