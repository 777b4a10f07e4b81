/*
 * Keeps the playback clock of one main clip and of the one-shots laid over it; it produces no
 * sound itself. Enabling registers the source with the AudioSystem, whose update then calls
 * Advance, and disabling removes it and stops everything. Both ways of starting a sound look up
 * its length in AudioClips and log the start with the system.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_system.h"
#include "platform/math/mathf.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam::platform {

float AudioSource::LengthOf(std::string_view name) const {
  return world().GetService<AudioClips>().Length(name);
}

float AudioSource::ClipLength() const {
  return LengthOf(clip);
}

void AudioSource::Play() {
  if (!IsLive() || clip.empty()) return;
  // The length is fixed at the start, so assigning another clip name during playback does not move
  // the end of the running one.
  length_ = ClipLength();
  playing_ = true;
  paused_ = false;
  // Backward playback starts at the far end and finishes on passing below zero.
  time_ = pitch < 0 ? length_ : 0;
  world().GetService<AudioSystem>().Record(
      {world().Time(), object().name, clip, false, volume, pitch});
}

void AudioSource::PlayOneShot(std::string_view oneShotClip, float volumeScale) {
  if (!IsLive() || oneShotClip.empty()) return;
  OneShot shot;
  shot.clip = std::string(oneShotClip);
  shot.volumeScale = volumeScale;
  shot.length = LengthOf(oneShotClip);
  shot.time = pitch < 0 ? shot.length : 0;
  oneShots_.push_back(shot);
  world().GetService<AudioSystem>().Record(
      {world().Time(), object().name, shot.clip, true, volume * volumeScale, pitch});
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0;
  oneShots_.clear();
}

void AudioSource::Pause() {
  // With no main clip running this does nothing, and one-shots carry on.
  if (playing_) paused_ = true;
}

void AudioSource::UnPause() {
  paused_ = false;
}

void AudioSource::SetTime(float seconds) {
  if (std::isnan(seconds)) return;
  // While playing, the limit is the length taken at the start; otherwise it is that of the
  // currently named clip. A time set to the very end finishes or wraps the clip on the next
  // Advance.
  time_ = Clamp(seconds, 0.0f, playing_ ? length_ : ClipLength());
}

void AudioSource::Advance(float dt) {
  // Also turns away a NaN step. The pause flag holds the one-shots along with the main clip.
  if (!(dt > 0) || paused_) return;
  const float step = dt * pitch;
  if (playing_) {
    time_ += step;
    if (time_ >= length_ || time_ < 0) {
      if (loop && length_ > 0) {
        // Wrapping keeps the overshoot, so a one-second loop that reaches 1.05 goes on from 0.05
        // and stays in rhythm.
        time_ = Repeat(time_, length_);
      } else {
        playing_ = false;
        time_ = 0;
      }
    }
  }
  // One-shots follow the source's present pitch, even if it changed after they began, and are
  // dropped once they leave their range at either end.
  for (OneShot& shot : oneShots_) shot.time += step;
  std::erase_if(oneShots_, [](const OneShot& s) { return s.time >= s.length || s.time < 0; });
}

void AudioSource::OnStart() {
  if (playOnAwake) Play();
}

void AudioSource::OnEnable() {
  world().GetService<AudioSystem>().Add(*this);
  // As when the object first starts: a source that plays on awake plays again when it is
  // switched back on.
  if (HasStarted() && playOnAwake) Play();
}

void AudioSource::OnDisable() {
  // The system may be absent here, hence the lookup that can return null.
  if (auto* audio = world().FindService<AudioSystem>()) audio->Remove(*this);
  Stop();
}

void AudioSource::Reflect(Reflector& reflector) {
  reflector.Field("spatialBlend", spatialBlend);
  reflector.Field("minDistance", minDistance);
  reflector.Field("maxDistance", maxDistance);
  reflector.Field("clip", clip);
  reflector.Field("volume", volume);
  reflector.Field("pitch", pitch);
  reflector.Field("loop", loop);
  reflector.Field("playOnAwake", playOnAwake);
  reflector.Field("mute", mute);
  reflector.ReadOnly("isPlaying", ValueKind::Bool, [this]() -> Value { return IsPlaying(); });
  reflector.ReadOnly("oneShotsPlaying", ValueKind::Int,
                     [this]() -> Value { return static_cast<int>(oneShots_.size()); });
  // Writes go through SetTime, so they are clamped and NaN is ignored.
  reflector.Number(
      "time", [this] { return time_; }, [this](float v) { SetTime(v); });
  reflector.Call("Play", [this] { Play(); });
  reflector.Call("Stop", [this] { Stop(); });
  reflector.Call("Pause", [this] { Pause(); });
  reflector.Call("UnPause", [this] { UnPause(); });
}

}  // namespace roam::platform
