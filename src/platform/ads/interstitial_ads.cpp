/*
 * Hands out adverts owned by their callers and steps the living ones each frame, holding only weak
 * pointers so that the list itself keeps no advert alive.
 */
#include "platform/ads/interstitial_ads.h"

#include <algorithm>

#include "platform/scene/world.h"

namespace roam::platform {

InterstitialAds::InterstitialAds(World& world) : world_(world) {}

std::shared_ptr<InterstitialAd> InterstitialAds::Create(std::string unitId) {
  auto ad = std::make_shared<InterstitialAd>(InterstitialAd::Key{}, world_, std::move(unitId));
  ads_.push_back(ad);
  return ad;
}

// Expired entries can stay listed until the next AfterInput, so they are left out here.
std::size_t InterstitialAds::LiveCount() const {
  return static_cast<std::size_t>(
      std::count_if(ads_.begin(), ads_.end(), [](const auto& ad) { return !ad.expired(); }));
}

void InterstitialAds::AfterInput() {
  std::erase_if(ads_, [](const auto& ad) { return ad.expired(); });
  // A callback may create adverts: step a copy of the list, keeping each alive meanwhile.
  const std::vector<std::weak_ptr<InterstitialAd>> current = ads_;
  const float dt = world_.clock().unscaledDeltaTime;
  // An advert created by a callback is not in the copy, so its first step comes with the next
  // call.
  for (const auto& weak : current) {
    if (auto ad = weak.lock()) ad->Step(dt);
  }
}

}  // namespace roam::platform
