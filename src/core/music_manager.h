#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class AudioSource;
class LowPassFilter;
}  // namespace roam::platform

namespace roam {

class GameManager;

// The background music at the stored volume, muffled while the player is on foot and
// clear while driving, and the challenge countdown cues.
class MusicManager : public platform::Component {
  ROAM_COMPONENT(MusicManager)
 public:
  platform::Ref<GameManager> TheMan;
  platform::Ref<platform::AudioSource> DefaultMusic;
  platform::Ref<platform::LowPassFilter> DefaultMusicFilter;
  // The countdown cues: 0 at zero ("go"), 1 from one second, 2 from two, 3 from 2.8.
  std::vector<platform::Ref<platform::AudioSource>> RaceSound;

  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  void CountdownCue();
};

}  // namespace roam
