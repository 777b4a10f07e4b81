/*
 * Runs rewarded videos as a small state machine over loading_, ready_ and showing_. Initialize
 * starts a load, AfterInput counts it down once a step, and Show turns a ready video into a
 * showing one and keeps the caller's callback. The next AfterInput ends the video, starts the
 * following load and hands the result to that callback. Requests that cannot be met are answered
 * inside Show itself, so a caller may get its result before Show returns.
 */
#include "platform/ads/rewarded_ads.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/world.h"

namespace roam::platform {
namespace {

// Absorbs rounding in the summed frame times: 0.999995 elapsed against a delay of 1 already counts
// as loaded instead of costing another frame.
constexpr float kLoadTolerance = 1e-5f;

}  // namespace

std::string_view ShowResultName(ShowResult result) {
  switch (result) {
    case ShowResult::Failed:
      return "failed";
    case ShowResult::Skipped:
      return "skipped";
    case ShowResult::Finished:
      return "finished";
  }
  return "failed";
}

RewardedAds::RewardedAds(World& world) : world_(world) {}

std::string RewardedAds::DefaultPlacement() const {
  return world_.settings().GetString("ads.rewardedPlacement");
}

void RewardedAds::Initialize(const std::string& gameId) {
  if (initialized_ && gameId == gameId_) return;
  // An empty identifier leaves a service that is already running as it was, under its old
  // identifier.
  if (gameId.empty()) {
    world_.log().Warning("rewarded adverts not started: no game identifier");
    return;
  }
  gameId_ = gameId;
  initialized_ = true;
  ready_ = false;
  StartLoading();
}

void RewardedAds::StartLoading() {
  const double delay = world_.settings().GetNumber("ads.loadDelaySeconds");
  // A negative, infinite or NaN delay becomes 0. Even then ready_ is set by a later AfterInput,
  // not here.
  loadDelay_ = std::isfinite(delay) ? static_cast<float>(std::max(0.0, delay)) : 0.0f;
  loadElapsed_ = 0;
  loading_ = true;
}

bool RewardedAds::KnownPlacement(std::string_view placement) const {
  const std::string standard = DefaultPlacement();
  return placement.empty() || placement == standard;
}

bool RewardedAds::IsReady(std::string_view placement) const {
  return initialized_ && ready_ && !showing_ && KnownPlacement(placement);
}

ShowResult RewardedAds::ConfiguredResult() const {
  const std::string value = world_.settings().GetString("ads.rewardedResult");
  if (value == "finished") return ShowResult::Finished;
  if (value == "skipped") return ShowResult::Skipped;
  if (value == "failed") return ShowResult::Failed;
  world_.log().Warning("ads.rewardedResult: unknown value \"" + value +
                       "\" (expected failed, skipped or finished); the video fails");
  return ShowResult::Failed;
}

void RewardedAds::Deliver(ShowResult result, const std::function<void(ShowResult)>& callback) {
  world_.log().Info("advert result: " + std::string(ShowResultName(result)));
  if (callback) callback(result);
}

void RewardedAds::Show(std::string_view placement, const ShowOptions& options) {
  const std::string name = placement.empty() ? DefaultPlacement() : std::string(placement);
  if (!IsReady(placement)) {
    if (!KnownPlacement(placement)) world_.log().Warning("advert placement unknown: " + name);
    Deliver(ShowResult::Failed, options.resultCallback);
    return;
  }
  world_.log().Info("advert shown: rewarded " + name);
  ready_ = false;
  showing_ = true;
  // Copied because the options belong to the caller and may be gone when the video ends.
  pendingCallback_ = options.resultCallback;
}

void RewardedAds::Show(std::string_view placement, std::function<void(ShowResult)> callback) {
  Show(placement, ShowOptions{std::move(callback)});
}

void RewardedAds::AfterInput() {
  if (showing_) {
    // The video ended; the next one starts loading before the callback, which may ask.
    showing_ = false;
    auto callback = std::move(pendingCallback_);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    pendingCallback_ = nullptr;
    StartLoading();
    // The result setting is read now, not in Show, so a change made while the video shows still
    // counts.
    Deliver(ConfiguredResult(), callback);
    // The step that ends a video adds nothing to the new load's elapsed time.
    return;
  }
  if (!loading_) return;
  loadElapsed_ += std::max(0.0f, world_.clock().unscaledDeltaTime);
  if (loadElapsed_ + kLoadTolerance >= loadDelay_) {
    loading_ = false;
    ready_ = true;
  }
}

void RewardedAds::SceneUnloading() {
  // A loaded or loading video belongs to no scene and carries over; only a showing one is dropped,
  // with no result logged or delivered.
  if (!showing_) return;
  showing_ = false;
  pendingCallback_ = nullptr;
  StartLoading();
}

}  // namespace roam::platform
