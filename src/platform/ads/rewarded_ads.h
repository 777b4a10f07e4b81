#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/scene/service.h"

namespace roam::platform {

class World;

enum class ShowResult { Failed, Skipped, Finished };

std::string_view ShowResultName(ShowResult result);

struct ShowOptions {
  std::function<void(ShowResult)> resultCallback;
};

// The rewarded-video service (a local one). After Initialize, its placement (the setting
// "ads.rewardedPlacement") becomes ready once "ads.loadDelaySeconds" of unscaled time have
// passed. Showing it logs "advert shown: rewarded <placement>"; at the next step the video
// ends with the result the setting "ads.rewardedResult" names ("failed", "skipped" or
// "finished"), logged as "advert result: <result>" and passed to the callback; then the
// next video loads.
class RewardedAds : public Service {
 public:
  explicit RewardedAds(World& world);

  // Starts the service for a game identifier. Again with the same identifier: nothing.
  void Initialize(const std::string& gameId);
  bool IsInitialized() const { return initialized_; }
  const std::string& GameId() const { return gameId_; }
  // The placement "" stands for.
  std::string DefaultPlacement() const;

  // A video can be shown now for this placement ("" is the default placement).
  bool IsReady(std::string_view placement = "") const;
  // Shows the placement's video; one that is not ready fails at once (callback Failed).
  void Show(std::string_view placement, const ShowOptions& options);
  void Show(std::string_view placement, std::function<void(ShowResult)> callback);
  bool IsShowing() const { return showing_; }

  // Reads "ads.rewardedResult"; an unknown value is logged and read as Failed.
  ShowResult ConfiguredResult() const;

  void AfterInput() override;
  // A video playing for the old scene ends unseen: its callback belongs to that scene.
  void SceneUnloading() override;

 private:
  void StartLoading();
  bool KnownPlacement(std::string_view placement) const;
  void Deliver(ShowResult result, const std::function<void(ShowResult)>& callback);

  World& world_;
  std::string gameId_;
  bool initialized_ = false;
  bool loading_ = false;
  bool ready_ = false;
  float loadElapsed_ = 0;
  float loadDelay_ = 0;
  bool showing_ = false;
  std::function<void(ShowResult)> pendingCallback_;
};

}  // namespace roam::platform
