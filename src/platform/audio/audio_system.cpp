/*
 * Tracks the enabled audio sources, moves their playback on each frame and logs every start they
 * report. Sources add and remove themselves as they are switched on and off. Voices builds a fresh
 * list from their current state on each call and changes nothing.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/audio/low_pass_filter.h"
#include "platform/scene/world.h"

namespace roam::platform {

void AudioSystem::Add(AudioSource& source) {
  // A source listed twice would advance twice per frame and sound at double speed.
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) {
    sources_.emplace_back(&source);
  }
}

void AudioSystem::Remove(AudioSource& source) {
  // References whose source is gone are cleared out on the way.
  std::erase_if(sources_, [&source](const auto& ref) { return !ref || ref.Get() == &source; });
}

void AudioSystem::AnimationUpdate(float dt) {
  for (const auto& ref : sources_) {
    if (AudioSource* source = ref.Get(); source && source->IsLive()) source->Advance(dt);
  }
  // Dead references are removed after the loop, so the list is not reshaped by this function while
  // it is being walked.
  std::erase_if(sources_, [](const auto& ref) { return !ref; });
}

void AudioSystem::Record(PlayRecord record) {
  history_.push_back(std::move(record));
  // The 1025th start pushes out the oldest, while the running total keeps counting.
  if (history_.size() > kHistory) history_.pop_front();
  ++totalStarts_;
}

int AudioSystem::CountStarts(const std::string& clip, const std::string& object) const {
  return static_cast<int>(std::count_if(history_.begin(), history_.end(), [&](const PlayRecord& r) {
    return r.clip == clip && (object.empty() || r.object == object);
  }));
}

std::vector<Voice> AudioSystem::Voices() const {
  std::vector<Voice> voices;
  for (const auto& ref : sources_) {
    AudioSource* source = ref.Get();
    if (!source || !source->IsLive()) continue;
    float cutoff = 0;
    if (const auto* filter = source->object().GetComponent<LowPassFilter>();
        filter && filter->IsLive()) {
      cutoff = filter->cutoffFrequency;
    }
    // A muted source still yields its voices, at gain 0, so their positions in the clip stay
    // known. A volume of 0.5 with a one-shot scale of 0.5 gives that shot 0.25.
    const float gain = source->mute ? 0.0f : source->volume;
    const Vec3 position = source->transform().Position();
    // The main clip and its one-shots share the source's pitch, filter and place in the world;
    // one-shots never loop.
    auto voice = [&](const std::string& clip, float time, float voiceGain, bool loop, float length,
                     bool oneShot) {
      voices.push_back({ref, clip, time, voiceGain, source->pitch, loop, cutoff, position, length,
                        source->spatialBlend, source->minDistance, source->maxDistance, oneShot});
    };
    if (source->IsPlaying()) {
      voice(source->clip, source->Time(), gain, source->loop, source->ClipLength(), false);
    }
    for (const auto& shot : source->OneShots()) {
      voice(shot.clip, shot.time, gain * shot.volumeScale, false, shot.length, true);
    }
  }
  return voices;
}

}  // namespace roam::platform
