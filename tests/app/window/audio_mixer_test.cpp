// What the mixer makes of the world's sources, mixed into memory.
#include "app/window/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/low_pass_filter.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"

namespace roam {
namespace {

using namespace roam::platform;

// Holds the two channels apart and measures them, so tests can compare loudness, tone and side
// without depending on exact sample values.
struct Sound {
  std::vector<float> left, right;
  // Root mean square, the usual measure of loudness. It divides by the number of samples, so the
  // channel must not be empty.
  static float Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += v * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
  }
  // How rough the sound is: the mean size of sample-to-sample steps (high notes step far).
  static float Roughness(const std::vector<float>& s) {
    double sum = 0;
    for (std::size_t i = 1; i < s.size(); ++i) sum += std::abs(s[i] - s[i - 1]);
    return static_cast<float>(sum / static_cast<double>(s.size()));
  }
  // Counts sign changes in the left channel, with zero counted as positive. A plain tone crosses
  // twice per cycle, so the count rises in step with the pitch.
  int Crossings() const {
    int n = 0;
    for (std::size_t i = 1; i < left.size(); ++i) n += (left[i - 1] < 0) != (left[i] < 0);
    return n;
  }
};

// A tiny world with a listener at the origin looking along +z.
struct Listening {
  Listening() {
    InstallEngineServices(world);
    Object& eye = world.CreateObject("Eye");
    eye.tag = "MainCamera";
    eye.AddComponent<Camera>();
  }
  // Looping keeps a short clip from ending within the stretch that is measured. The returned
  // reference lets a test change the source before Listen runs the world.
  AudioSource& Source(const char* clip, Vec3 at) {
    Object& o = world.CreateObject(clip);
    o.transform.SetPosition(at);
    auto& source = o.AddComponent<AudioSource>();
    source.clip = clip;
    source.loop = true;
    return source;
  }
  // A tenth of a second of what the listener hears.
  Sound Listen() {
    // One frame lets the components start before the mixer looks at them. The mixer is new on
    // every call, so no playback state carries over.
    world.Frame(0.02f);
    AudioMixer mixer(false);
    mixer.Update(world);
    // Left and right samples alternate, so 4410 frames take 8820 floats; at 44100 frames a second
    // that is a tenth of a second.
    std::vector<float> frames(4410 * 2);
    mixer.Render(frames.data(), 4410);
    Sound sound;
    for (std::size_t i = 0; i < frames.size(); i += 2) {
      sound.left.push_back(frames[i]);
      sound.right.push_back(frames[i + 1]);
    }
    return sound;
  }
  World world;
};

TEST(AudioMixerTest, PlacedSoundsFadeWithDistanceAndPanToTheirSide) {
  struct Case {
    Vec3 at;
    float blend;
    float loudness;  // against the same sound at the listener, within 15%
  };
  // The reference sits one unit straight ahead, where distance takes nothing away and neither side
  // is favoured.
  Sound near;
  {
    Listening fresh;
    fresh.Source("car_engine", Vec3(0, 0, 1)).spatialBlend = 1;
    near = fresh.Listen();
  }
  const float reference = Sound::Rms(near.left);
  ASSERT_GT(reference, 0.05f);
  // Loudness falls as one over the distance, and the blend mixes that with the full sound. At 10
  // units this gives 0.1; with blend 0 distance does not count; 900 is past the maximum of 500; at
  // 4 units with blend 0.5 it is 0.5 + 0.5 / 4 = 0.625.
  for (const Case c : {Case{Vec3(0, 0, 10), 1, 0.1f}, Case{Vec3(0, 0, 10), 0, 1},
                       Case{Vec3(0, 0, 900), 1, 0}, Case{Vec3(0, 0, 4), 0.5f, 0.625f}}) {
    SCOPED_TRACE(c.at.z);
    Listening fresh;
    auto& source = fresh.Source("car_engine", c.at);
    source.spatialBlend = c.blend;
    source.maxDistance = 500;
    const float got = Sound::Rms(fresh.Listen().left);
    // The floor of 0.1 leaves a margin of 0.015 for the case that expects silence, where 15% of
    // nothing would allow no difference at all.
    EXPECT_NEAR(got / reference, c.loudness, 0.15f * std::max(c.loudness, 0.1f));
  }
  Listening side;
  side.Source("car_engine", Vec3(3, 0, 0)).spatialBlend = 1;
  const Sound right = side.Listen();
  EXPECT_GT(Sound::Rms(right.right), 3 * Sound::Rms(right.left));
}

TEST(AudioMixerTest, PitchLowPassAndPauseShapeWhatIsHeard) {
  const Sound plain = [] {
    Listening t;
    t.Source("car_engine", Vec3::Zero());
    return t.Listen();
  }();
  const Sound fast = [] {
    Listening t;
    t.Source("car_engine", Vec3::Zero()).pitch = 2;
    return t.Listen();
  }();
  // Twice the pitch should give twice the crossings; the margin allows for cycles cut off at the
  // ends of so short a stretch.
  EXPECT_NEAR(static_cast<float>(fast.Crossings()) / static_cast<float>(plain.Crossings()), 2,
              0.35f)
      << "the hum follows the pitch";

  const Sound crash = [] {
    Listening t;
    t.Source("crash", Vec3::Zero());
    return t.Listen();
  }();
  const Sound muffled = [] {
    Listening t;
    auto& source = t.Source("crash", Vec3::Zero());
    // The filter goes on the source's own object, which is where the mixer has to look for it.
    source.object().AddComponent<LowPassFilter>().cutoffFrequency = 300;
    return t.Listen();
  }();
  EXPECT_LT(Sound::Roughness(muffled.left), 0.3f * Sound::Roughness(crash.left));

  const Sound paused = [] {
    Listening t;
    t.Source("music", Vec3::Zero());
    // A time scale of 0 is how the game pauses, and the result must be exact silence, not merely
    // quiet.
    t.world.SetTimeScale(0);
    return t.Listen();
  }();
  EXPECT_EQ(Sound::Rms(paused.left), 0);
}

}  // namespace
}  // namespace roam
