#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"

namespace roam::platform {

class Reflector;

// A sound emitter. It plays one clip at a time (`clip`, a name from AudioClips), plus any
// number of one-shot sounds over it. Playback advances with game time × pitch, so pausing
// the game (time scale 0) pauses every sound and pitch 0 holds it still; a clip that does
// not loop stops by itself after its length / pitch seconds. A disabled source plays
// nothing: Play is ignored, and disabling stops it. Headless, sources are records (the
// AudioSystem keeps a history of what was started); the desktop window mixes them.
class AudioSource : public Component {
  ROAM_COMPONENT(AudioSource)
 public:
  struct OneShot {
    std::string clip;
    float volumeScale = 1;
    float time = 0;  // seconds into the clip
    float length = 1;
  };

  std::string clip;
  float volume = 1;  // 0..1 when mixed
  float pitch = 1;   // playback rate; negative plays backwards from the end
  bool loop = false;
  bool playOnAwake = true;  // plays `clip` when the component starts, and when re-enabled
  bool mute = false;
  // 0 heard the same everywhere (music, the interface), 1 placed in the world: fainter with
  // distance from the listener beyond minDistance (as minDistance / distance), silent past
  // maxDistance, and to the side it is on.
  float spatialBlend = 0;
  float minDistance = 1;
  float maxDistance = 500;

  // Starts `clip` from the beginning (restarts it when playing).
  void Play();
  // Plays another clip once over whatever plays; the source's clip is untouched.
  void PlayOneShot(std::string_view oneShotClip, float volumeScale = 1);
  // Stops the clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();

  bool IsPlaying() const { return playing_ && !paused_; }
  bool IsPaused() const { return paused_; }
  // Seconds into the clip; settable while playing or paused (clamped to the clip).
  float Time() const { return time_; }
  void SetTime(float seconds);
  // Length of `clip` from the clip registry.
  float ClipLength() const;
  const std::vector<OneShot>& OneShots() const { return oneShots_; }

  // Engine side (AudioSystem): advances playback by dt seconds of game time.
  void Advance(float dt);

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& reflector) override;

 private:
  float LengthOf(std::string_view name) const;

  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0;
  float length_ = 1;  // of the clip started
  std::vector<OneShot> oneShots_;
};

}  // namespace roam::platform
