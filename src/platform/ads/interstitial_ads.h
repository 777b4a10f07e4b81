#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/interstitial_ad.h"
#include "platform/scene/service.h"

namespace roam::platform {

class World;

// The interstitial advert service (a local one): makes adverts for unit identifiers and
// steps their loading and closing once a frame in unscaled time, so a paused game still
// loads its adverts.
class InterstitialAds : public Service {
 public:
  explicit InterstitialAds(World& world);

  // A new advert handle for the unit; it is stepped for as long as someone keeps it.
  std::shared_ptr<InterstitialAd> Create(std::string unitId);
  // Handles still kept by someone.
  std::size_t LiveCount() const;

  void AfterInput() override;

 private:
  World& world_;
  std::vector<std::weak_ptr<InterstitialAd>> ads_;
};

}  // namespace roam::platform
