/*
 * Keeps a table from clip name to length and answers unknown names with a fallback.
 */
#include "platform/audio/audio_clips.h"

namespace roam::platform {

void AudioClips::Register(std::string name, float lengthSeconds) {
  // Written as a negation so that NaN is refused too.
  if (!(lengthSeconds > 0)) return;
  lengths_[std::move(name)] = lengthSeconds;
}

bool AudioClips::Has(std::string_view name) const {
  return lengths_.find(name) != lengths_.end();
}

float AudioClips::Length(std::string_view name) const {
  const auto it = lengths_.find(name);
  if (it != lengths_.end()) return it->second;
  // A default of zero or less gives way to one second, so lengths stay positive.
  return defaultLength > 0 ? defaultLength : 1.0f;
}

}  // namespace roam::platform
