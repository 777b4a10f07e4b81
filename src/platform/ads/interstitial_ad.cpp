/*
 * Plays the part of a full-screen advert with a small state machine. LoadAd and Show only set the
 * state; Step moves it on, from Loading to Loaded or FailedToLoad after the delay, and from
 * Showing to Closed one step later.
 */
#include "platform/ads/interstitial_ad.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/world.h"

namespace roam::platform {
namespace {

// Loading counts as done this close to the delay, so a delay of exactly N frames takes N.
constexpr float kLoadTolerance = 1e-5f;

}  // namespace

InterstitialAd::InterstitialAd(Key, World& world, std::string unitId)
    : world_(world), unitId_(std::move(unitId)) {}

void InterstitialAd::LoadAd(const AdRequest& /*request*/) {
  const double delay = world_.settings().GetNumber("ads.loadDelaySeconds");
  // A negative, infinite or NaN delay becomes 0, so the load ends at the next step.
  loadDelay_ = std::isfinite(delay) ? static_cast<float>(std::max(0.0, delay)) : 0.0f;
  // The outcome is fixed here but reported by Step once the delay is over; an empty unit id always
  // fails.
  loadFails_ = world_.settings().GetBool("ads.interstitialFails") || unitId_.empty();
  loadElapsed_ = 0;
  state_ = State::Loading;
}

bool InterstitialAd::Show() {
  if (state_ != State::Loaded) return false;
  world_.log().Info("advert shown: interstitial " + unitId_);
  state_ = State::Showing;
  return true;
}

void InterstitialAd::Step(float unscaledDeltaTime) {
  switch (state_) {
    case State::Loading:
      loadElapsed_ += std::max(0.0f, unscaledDeltaTime);
      if (loadElapsed_ + kLoadTolerance < loadDelay_) return;
      if (loadFails_) {
        state_ = State::FailedToLoad;
        world_.log().Info(unitId_.empty() ? "advert failed to load: interstitial without a unit"
                                          : "advert failed to load: interstitial " + unitId_);
        if (onFailedToLoad) onFailedToLoad();
      } else {
        // The state changes before the callback runs, so onLoaded may call Show at once; the
        // advert then closes at the next step.
        state_ = State::Loaded;
        if (onLoaded) onLoaded();
      }
      return;
    case State::Showing:
      state_ = State::Closed;
      world_.log().Info("advert closed: interstitial " + unitId_);
      if (onClosed) onClosed();
      return;
    default:
      return;
  }
}

}  // namespace roam::platform
