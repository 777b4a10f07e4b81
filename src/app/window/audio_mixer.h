#pragma once

#include <SDL.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/clip_library.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class AudioSource;
class World;
}  // namespace roam::platform

namespace roam {

// Mixes every audible voice of the world into an SDL audio device: each clip at its
// volume, pitch and loop, placed by its spatial blend (fainter with distance from the
// listener, the main camera, and panned to its side), through its low-pass filter, and
// held while the game is paused. The game's own playback time stays the authority: the
// mixer follows it and only keeps its finer place between frames.
class AudioMixer {
 public:
  static constexpr int kDeviceRate = 44100;

  // Opens the default device unless told not to (tests mix into memory).
  explicit AudioMixer(bool openDevice = true);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  bool HasDevice() const { return device_ != 0; }
  // Takes what the world plays now; call once a frame.
  void Update(platform::World& world);
  // Interleaved stereo frames into `out` (what the device asks for).
  void Render(float* out, int frames);

 private:
  struct Playing {
    const void* source;  // identity with the clip and whether it is a one-shot
    std::string clip;
    bool oneShot;
    const std::vector<float>* samples;
    double position;  // samples into the clip
    float step;       // samples per output frame: pitch and time scale
    bool loop;
    float left, right;  // gains
    float lowPass;      // one-pole factor, 1 = open
    float filtered = 0;
    bool seen = true;
  };
  static void Callback(void* self, Uint8* stream, int bytes);

  platform::ClipLibrary library_;
  std::mutex mutex_;
  std::vector<Playing> playing_;
  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
};

}  // namespace roam
