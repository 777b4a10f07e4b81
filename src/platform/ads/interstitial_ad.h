#pragma once

#include <functional>
#include <string>
#include <vector>

namespace roam::platform {

class World;
class InterstitialAds;

// What an advert is asked for with. The local service serves any request.
struct AdRequest {
  std::vector<std::string> keywords;
  static AdRequest Default() { return {}; }
};

// One full-screen advert for an advert unit: load it, ask whether it has loaded, show it
// once. Made by InterstitialAds::Create, which steps its loading each frame; callbacks run
// on the game thread during that step.
class InterstitialAd {
 public:
  enum class State { Empty, Loading, Loaded, FailedToLoad, Showing, Closed };

  // Only the service makes adverts (see InterstitialAds::Create).
  class Key {
    friend class InterstitialAds;
    Key() = default;
  };
  InterstitialAd(Key, World& world, std::string unitId);
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  std::function<void()> onLoaded;
  std::function<void()> onFailedToLoad;
  std::function<void()> onClosed;

  const std::string& UnitId() const { return unitId_; }
  // Starts loading; it completes after the "ads.loadDelaySeconds" setting of unscaled
  // time, or fails then when "ads.interstitialFails" is set. A new load replaces the last.
  void LoadAd(const AdRequest& request = AdRequest::Default());
  bool IsLoaded() const { return state_ == State::Loaded; }
  State CurrentState() const { return state_; }
  // Shows a loaded advert (logged as "advert shown: interstitial <unit>"); it closes at
  // the next step. False, and nothing shown, when it has not loaded.
  bool Show();
  // Set once a shown advert has closed.
  bool WasClosed() const { return state_ == State::Closed; }

 private:
  friend class InterstitialAds;
  void Step(float unscaledDeltaTime);

  World& world_;
  std::string unitId_;
  State state_ = State::Empty;
  float loadElapsed_ = 0;
  float loadDelay_ = 0;
  bool loadFails_ = false;
};

}  // namespace roam::platform
