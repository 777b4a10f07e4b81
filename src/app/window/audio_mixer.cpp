/*
 * Two threads meet here over the list of playing clips. Once a frame Update matches the world's
 * voices to that list and works out gains, speed and filter for each; the audio device's callback
 * runs Render, which mixes the list and moves each clip forward. The mutex guards the list, so
 * both hold it while they touch it. Clip samples stay in the library and are only pointed to, so
 * they have to remain in place while a clip plays.
 */
#include "app/window/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

namespace {

// The game's clock and the device's drift apart a little; beyond this the mixer jumps to
// where the game says the clip is.
constexpr double kResyncSeconds = 0.08;
constexpr float kSourceRate = static_cast<float>(ClipLibrary::kSampleRate);

}  // namespace

AudioMixer::AudioMixer(bool openDevice) {
  if (!openDevice) return;
  subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!subsystem_) return;
  SDL_AudioSpec want{};
  want.freq = kDeviceRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioMixer::Callback;
  want.userdata = this;
  SDL_AudioSpec got{};
  // With no changes allowed, SDL converts for the hardware itself, so the callback can count on
  // stereo floats at kDeviceRate. On failure the id stays 0 and the mixer goes on without a
  // device.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (device_) SDL_PauseAudioDevice(device_, 0);
}

AudioMixer::~AudioMixer() {
  // Closing the device ends the callbacks, which has to happen before the list and the mutex they
  // use are destroyed.
  if (device_) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioMixer::Update(World& world) {
  const auto* system = world.FindService<AudioSystem>();
  if (!system) return;
  const Camera* listener = Camera::Main(world);
  const Vec3 ear = listener ? listener->transform().Position() : Vec3::Zero();
  const Vec3 right = listener ? listener->transform().Right() : Vec3::Right();
  const float timeScale = world.TimeScale();
  const std::vector<Voice> voices = system->Voices();
  // Clips are made here, on the game's thread, never in the device's callback.
  std::vector<const std::vector<float>*> samples;
  // Done before the lock is taken, so that making a long clip does not keep the callback waiting.
  for (const Voice& v : voices) samples.push_back(&library_.Samples(v.clip, v.length));

  std::lock_guard lock(mutex_);
  for (Playing& p : playing_) p.seen = false;
  for (std::size_t i = 0; i < voices.size(); ++i) {
    const Voice& v = voices[i];
    const void* source = v.source.Get();
    const bool oneShot = v.oneShot;
    // Spatial: fainter with distance, and to its side.
    const Vec3 offset = v.position - ear;
    const float distance = offset.Magnitude();
    // Full volume up to minDistance, then falling as its inverse: with minDistance 2 and distance
    // 8 this is 0.25, and a spatial blend of 0.5 softens it to 0.625 below.
    float attenuation = v.minDistance / std::max(v.minDistance, distance);
    if (distance > v.maxDistance) attenuation = 0;
    const float gain = v.gain * Lerp(1, attenuation, v.spatialBlend);
    const float side = distance > 1e-3f ? Dot(offset / distance, right) * v.spatialBlend : 0;
    // Side -1 gives angle 0 (left only) and +1 gives a quarter turn (right only). In the middle
    // both cosine and sine are 0.707, which the factor √2 in the gains brings back to 1.
    const float angle = (side + 1) * kPi * 0.25f;  // equal power across the pan
    Playing wanted{source,
                   v.clip,
                   oneShot,
                   samples[i],
                   v.time * kSourceRate,
                   v.pitch * timeScale * kSourceRate / kDeviceRate,
                   v.loop,
                   gain * std::cos(angle) * std::sqrt(2.0f),
                   gain * std::sin(angle) * std::sqrt(2.0f),
                   v.lowPassCutoff > 0
                       ? 1 - std::exp(-2 * kPi * v.lowPassCutoff / static_cast<float>(kDeviceRate))
                       : 1};
    // Skipping entries already seen gives each of two identical voices its own entry instead of
    // both claiming the first.
    auto it = std::find_if(playing_.begin(), playing_.end(), [&](const Playing& p) {
      return !p.seen && p.source == source && p.clip == v.clip && p.oneShot == oneShot;
    });
    if (it == playing_.end()) {
      playing_.push_back(wanted);
      continue;
    }
    const double drift = std::abs(it->position - wanted.position) / kSourceRate;
    // A drift of 0.03 s keeps the mixer's own position, so playback stays smooth; 0.2 s jumps to
    // the game's. Another sample buffer also forces the jump.
    if (drift < kResyncSeconds && it->samples == wanted.samples) wanted.position = it->position;
    // The filter's memory carries over even on a jump, so the output does not restart from zero
    // with a click.
    wanted.filtered = it->filtered;
    *it = wanted;
  }
  std::erase_if(playing_, [](const Playing& p) { return !p.seen; });
}

void AudioMixer::Render(float* out, int frames) {
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
  std::lock_guard lock(mutex_);
  for (Playing& p : playing_) {
    if (p.step == 0) continue;  // paused: the clip holds its place, silent
    const auto& s = *p.samples;
    const auto n = static_cast<double>(s.size());
    for (int f = 0; f < frames; ++f) {
      if (p.position < 0 || p.position >= n) {
        if (!p.loop) break;
        // The second fmod handles negative positions: -3 in a clip of 10 samples becomes 7.
        p.position = std::fmod(std::fmod(p.position, n) + n, n);
      }
      const auto i = static_cast<std::size_t>(p.position);
      const float frac = static_cast<float>(p.position - static_cast<double>(i));
      // The last sample blends into the first when looping, and into itself otherwise, so the read
      // never passes the end.
      const float a = s[i], b = s[i + 1 < s.size() ? i + 1 : (p.loop ? 0 : i)];
      const float x = a + (b - a) * frac;
      p.filtered += p.lowPass * (x - p.filtered);
      out[2 * f] += p.filtered * p.left;
      out[2 * f + 1] += p.filtered * p.right;
      p.position += p.step;
    }
  }
  // Voices add up without a limit, so the sum is cut to the range only after the last one.
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::Callback(void* self, Uint8* stream, int bytes) {
  static_cast<AudioMixer*>(self)->Render(reinterpret_cast<float*>(stream),
                                         bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace roam
