/*
 * Synthesises the game's sounds from formulas instead of loading recordings. Words in a clip's
 * name select a recipe, a function from time to amplitude, and Make runs it once per sample.
 * Samples keeps each result, so a sound is computed only the first time it is asked for.
 * RegisterLengths tells AudioClips how long the known sounds last.
 */
#include "platform/audio/clip_library.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "platform/audio/audio_clips.h"
#include "platform/math/mathf.h"

namespace roam::platform {

namespace {

constexpr float kRate = static_cast<float>(ClipLibrary::kSampleRate);

float Tone(float hz, float t) {
  return std::sin(2 * kPi * hz * t);
}

// The same noise every run.
class Noise {
 public:
  // The unsigned state wraps round by design. Its upper 24 bits divided by 2^23 give 0 up to just
  // under 2, and subtracting 1 makes that -1 up to just under 1.
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1;
  }

 private:
  std::uint32_t state_ = 12345;
};

// Matches anywhere inside the name and is case-sensitive: "car_engine" says "engine", "Engine"
// does not.
bool Says(std::string_view name, std::initializer_list<std::string_view> words) {
  return std::any_of(words.begin(), words.end(),
                     [name](std::string_view w) { return name.find(w) != std::string_view::npos; });
}

// The pitch of a note some semitones above A3.
float Note(int semitones) {
  // Twelve semitones double the frequency: Note(12) is 440 Hz and Note(-12) is 110 Hz.
  return 220.0f * std::exp2(static_cast<float>(semitones) / 12.0f);
}

using Recipe = std::function<float(float t, float length, Noise& noise)>;

// The first match wins, so the order of the tests matters: a name with both "coin" and "crash" in
// it gets the coin sound.
Recipe RecipeFor(std::string_view name) {
  if (Says(name, {"engine"})) {
    // Whole-hertz harmonics, so the one-second loop joins without a click.
    return [](float t, float, Noise& noise) {
      // Swells between 0.5 and 1, 28 times a second. The tones add up to at most 0.9 and the noise
      // to 0.04, so the engine stays below the clamp in Make.
      const float firing = 0.75f + 0.25f * Tone(28, t);
      return firing * (0.45f * Tone(56, t) + 0.3f * Tone(112, t) + 0.15f * Tone(168, t)) +
             0.04f * noise.Next();
    };
  }
  if (Says(name, {"coin"})) {
    return [](float t, float, Noise&) {
      const float hz = t < 0.08f ? 988 : 1319;
      return 0.5f * Tone(hz, t) * std::exp(-6 * t);
    };
  }
  if (Says(name, {"crash", "hit", "smash"})) {
    return [](float t, float, Noise& noise) {
      // Noise and tone together can exceed 1 at the very start, where Make cuts them off.
      return (0.7f * noise.Next() + 0.5f * Tone(55, t)) * std::exp(-4 * t);
    };
  }
  if (Says(name, {"payment", "cash", "buy"})) {
    return [](float t, float, Noise& noise) {
      // A click of 50 ms, then silence until 0.1 s, then the bell, whose decay is counted from its
      // own start so that it enters at full strength.
      const float click = t < 0.05f ? 0.6f * noise.Next() : 0;
      const float bell =
          t < 0.1f ? 0
                   : (0.35f * Tone(1568, t) + 0.25f * Tone(2093, t)) * std::exp(-4 * (t - 0.1f));
      return click + bell;
    };
  }
  if (Says(name, {"gun", "shot", "fire"})) {
    return [](float t, float, Noise& noise) {
      // The noise dies much faster than the low tone: after 0.1 s about 5 % of it is left against
      // 30 % of the tone.
      return 0.9f * noise.Next() * std::exp(-30 * t) + 0.5f * Tone(70, t) * std::exp(-12 * t);
    };
  }
  if (Says(name, {"countdown", "beep"})) {
    // Worked out now and captured by value, so the recipe does not hold on to the name's
    // characters. "countdown0" sounds an octave above "countdown3".
    const float hz = name.ends_with("0") ? 1760 : 880;
    return [hz](float t, float length, Noise&) {
      return t < length * 0.6f ? 0.4f * Tone(hz, t) : 0.0f;
    };
  }
  if (Says(name, {"music"})) {
    // Four bars of four beats at 120 beats a minute: C, A minor, F, G, arpeggiated over a bass.
    return [](float t, float, Noise&) {
      // Each row holds semitones above A3 for one two-second bar, and the lead moves to another of
      // the three notes every quarter second. At t = 2.3 the bar is 1 and the step 9 % 3 = 0, so
      // the lead plays 440 Hz over a 110 Hz bass.
      static constexpr int kChords[4][3] = {{3, 7, 10}, {0, 3, 7}, {-4, 0, 3}, {-2, 2, 5}};
      const int bar = static_cast<int>(t / 2) % 4;
      const float eighth = std::fmod(t, 0.25f);
      const int step = static_cast<int>(t / 0.25f) % 3;
      const float lead = 0.2f * Tone(Note(kChords[bar][step] + 12), t) * std::exp(-5 * eighth);
      const float bass = 0.18f * Tone(Note(kChords[bar][0] - 12), t);
      return lead + bass;
    };
  }
  if (Says(name, {"repair", "wrench"})) {
    return [](float t, float, Noise& noise) {
      // Bursts of 15 ms every 80 ms make a ratchet's clicking.
      return std::fmod(t, 0.08f) < 0.015f ? 0.5f * noise.Next() : 0.0f;
    };
  }
  if (Says(name, {"skid", "screech"})) {
    // A tyre's squeal: a wavering high tone over hiss.
    return [](float t, float, Noise& noise) {
      return 0.25f * Tone(1100 + 60 * Tone(7, t), t) + 0.2f * noise.Next();
    };
  }
  if (Says(name, {"nitro", "boost", "whoosh"})) {
    return [](float t, float length, Noise& noise) {
      // Rises from silence to its peak halfway and falls back to silence at the end, whatever the
      // length.
      const float swell = std::sin(kPi * Clamp01(t / length));
      return 0.5f * swell * noise.Next();
    };
  }
  // Names that match nothing get a short fading blip, so a recipe is always returned.
  return [](float t, float, Noise&) { return 0.3f * Tone(660, t) * std::exp(-8 * t); };
}

}  // namespace

// Some lengths are tied to the recipes: the engine's one second holds whole periods of its tones,
// and the music's eight seconds hold its four bars once.
void ClipLibrary::RegisterLengths(AudioClips& clips) {
  for (const auto& [name, length] :
       std::initializer_list<std::pair<const char*, float>>{{"car_engine", 1},
                                                            {"engine", 1},
                                                            {"coin", 0.6f},
                                                            {"crash", 1.2f},
                                                            {"payment", 1},
                                                            {"gunshot", 0.5f},
                                                            {"countdown0", 0.5f},
                                                            {"countdown1", 0.4f},
                                                            {"countdown2", 0.4f},
                                                            {"countdown3", 0.4f},
                                                            {"music", 8},
                                                            {"repair", 1.5f},
                                                            {"nitro", 1.5f}}) {
    clips.Register(name, length);
  }
}

std::vector<float> ClipLibrary::Make(std::string_view name, float length) {
  const Recipe recipe = RecipeFor(name);
  Noise noise;
  // At least one sample is made, even for a length of zero or less.
  const auto count = static_cast<std::size_t>(std::max(1.0f, length * kRate));
  std::vector<float> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Samples must be computed in rising order because the noise moves on with each draw. Its
    // generator is new for every call, so the same name and length give the same sound.
    samples[i] = std::clamp(recipe(static_cast<float>(i) / kRate, length, noise), -1.0f, 1.0f);
  }
  return samples;
}

const std::vector<float>& ClipLibrary::Samples(const std::string& name, float length) {
  // The length is part of the key because it sets the sample count and shapes some recipes. It is
  // written with six decimals, so lengths that agree that far share an entry.
  const std::string key = name + "@" + std::to_string(length);
  auto it = made_.find(key);
  if (it == made_.end()) it = made_.emplace(key, Make(name, length)).first;
  return it->second;
}

}  // namespace roam::platform
