#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace roam::platform {

class AudioClips;

// The game's sounds, made by code rather than loaded. A clip's name picks its recipe by the
// words in it, so the names the game gives its clips are the names that play: an engine hum
// ("car_engine", "engine", played faster or slower by its pitch), "coin" a chime, "crash"
// or "hit" a smash, "payment" a till, "gun" or "shot" a gunshot, "countdown" or "beep" a
// beep ("countdown0" the higher go), "music" a loop, "repair" a ratchet, "nitro" a whoosh, "skid"
// a tyre's squeal;
// anything else a short soft tone. Mono samples, -1..1.
class ClipLibrary {
 public:
  static constexpr int kSampleRate = 22050;

  // The lengths of the clips the game plays, into the registry that times every source (so
  // headless runs keep the same records as the window that hears them).
  static void RegisterLengths(AudioClips& clips);

  // The clip's samples for `length` seconds, made on first use.
  const std::vector<float>& Samples(const std::string& name, float length);

  // The samples as made, without keeping them.
  static std::vector<float> Make(std::string_view name, float length);

 private:
  std::map<std::string, std::vector<float>, std::less<>> made_;
};

}  // namespace roam::platform
