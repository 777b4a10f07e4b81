/*
 * Plays sounds through whole world frames and checks what the source and the world's AudioSystem
 * report about them. The fixture registers two clips of known length, so play time can be counted
 * in frames. Tests call Play or PlayOneShot, run frames, then read the source for its current
 * state and the system for past starts and for the voices to mix. Starting and stopping show at
 * once, but play time moves only with frames, so it needs Run between call and check.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/low_pass_filter.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam::platform {
namespace {

constexpr float kDt = 0.02f;

struct AudioTest : ::testing::Test {
  World world;
  Object& speaker = world.CreateObject("Speaker");
  AudioSource& source = speaker.AddComponent<AudioSource>();
  AudioSystem& audio = world.GetService<AudioSystem>();

  AudioTest() {
    // Cleared before the first frame, when a source with playOnAwake starts: a test that sets a
    // clip would otherwise get an extra start.
    source.playOnAwake = false;
    world.GetService<AudioClips>().Register("coin", 0.5f);
    world.GetService<AudioClips>().Register("engine", 2.0f);
  }
  // Rounds to whole frames, since truncation alone could lose one to float error: 0.46 / 0.02 may
  // come out just under 23.
  void Run(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) world.Frame(kDt);
  }
};

TEST_F(AudioTest, OneShotEndsByItselfAfterItsLengthOverPitch) {
  world.Frame(kDt);
  struct Case {
    float pitch, lasts;
  };
  // The 0.5 s coin is checked just before and just after its end. At pitch 1, 23 frames reach 0.46
  // s and three more reach 0.52 s.
  for (const Case c : {Case{1, 0.5f}, Case{2, 0.25f}, Case{0.5f, 1.0f}}) {
    source.pitch = c.pitch;
    source.PlayOneShot("coin", 0.8f);
    ASSERT_EQ(source.OneShots().size(), 1u);
    Run(c.lasts - 0.04f);
    EXPECT_EQ(source.OneShots().size(), 1u) << "pitch " << c.pitch;
    Run(0.06f);
    EXPECT_TRUE(source.OneShots().empty()) << "pitch " << c.pitch;
  }
  EXPECT_FALSE(source.IsPlaying());  // one-shots leave the source's own clip alone
  EXPECT_EQ(audio.CountStarts("coin", "Speaker"), 3);
  EXPECT_FLOAT_EQ(audio.History().back().volume, 0.8f);
}

TEST_F(AudioTest, SoundsWaitWhileTheGameIsPaused) {
  source.clip = "engine";
  source.Play();
  source.PlayOneShot("coin");
  Run(0.2f);
  // Frames still run at time scale 0 but carry no game time, so both clocks must stay at 0.2 s.
  world.SetTimeScale(0);
  Run(5);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.Time(), 0.2f, 1e-4f);
  ASSERT_EQ(source.OneShots().size(), 1u);
  EXPECT_NEAR(source.OneShots()[0].time, 0.2f, 1e-4f);

  world.SetTimeScale(1);
  Run(0.4f);  // the one-shot had 0.3 s left
  EXPECT_TRUE(source.OneShots().empty());
  Run(1.36f);  // the clip lasts 2 s: 1.96 s played
  EXPECT_TRUE(source.IsPlaying());
  Run(0.06f);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_FLOAT_EQ(source.Time(), 0);
}

TEST_F(AudioTest, LoopingClipWrapsAndPitchZeroHoldsIt) {
  source.clip = "coin";
  source.loop = true;
  source.Play();
  // 1.2 s wraps the 0.5 s clip twice: 1.2 - 2 * 0.5 leaves 0.2.
  Run(1.2f);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.Time(), 0.2f, 1e-3f);

  source.pitch = 0;  // as a high-revving loop starts: silent and still
  Run(1);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.Time(), 0.2f, 1e-3f);

  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, DisabledSourcesPlayNothingAndDisablingStops) {
  source.clip = "engine";
  source.SetEnabled(false);
  source.Play();
  source.PlayOneShot("coin");
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(source.OneShots().empty());
  EXPECT_EQ(audio.TotalStarts(), 0);

  source.SetEnabled(true);
  source.Play();
  source.PlayOneShot("coin");
  // Here the object is switched off, not the component. The clip and the one-shot both stop at
  // once, without a frame.
  speaker.SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(source.OneShots().empty());
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenTheSourceStartsAndWhenReEnabled) {
  Object& music = world.CreateObject("Music");
  auto& background = music.AddComponent<AudioSource>();
  background.clip = "theme";  // not registered: the default length of 1 s
  background.loop = true;
  // Playing waits for the first frame, which leaves time to set clip and loop after AddComponent.
  // Re-enabling later starts it without a frame and counts as a second start.
  EXPECT_FALSE(background.IsPlaying());
  world.Frame(kDt);
  EXPECT_TRUE(background.IsPlaying());
  EXPECT_FLOAT_EQ(background.ClipLength(), 1);

  background.SetEnabled(false);
  background.SetEnabled(true);
  EXPECT_TRUE(background.IsPlaying());
  EXPECT_EQ(audio.CountStarts("theme"), 2);

  // A source without a clip has nothing to play.
  auto& empty = world.CreateObject("Empty").AddComponent<AudioSource>();
  world.Frame(kDt);
  EXPECT_FALSE(empty.IsPlaying());
}

TEST_F(AudioTest, VoicesCarryVolumeMuteAndTheLowPassOfTheirObject) {
  source.clip = "engine";
  source.volume = 0.5f;
  source.Play();
  source.PlayOneShot("coin", 0.5f);
  auto& filter = speaker.AddComponent<LowPassFilter>();
  filter.cutoffFrequency = 800;

  // The source's own clip comes first, then its one-shot, whose gain is its own volume times the
  // source's: 0.5 * 0.5 = 0.25.
  auto voices = audio.Voices();
  ASSERT_EQ(voices.size(), 2u);
  EXPECT_EQ(voices[0].clip, "engine");
  EXPECT_FLOAT_EQ(voices[0].gain, 0.5f);
  EXPECT_FLOAT_EQ(voices[1].gain, 0.25f);
  EXPECT_FLOAT_EQ(voices[0].lowPassCutoff, 800);

  filter.SetEnabled(false);
  source.mute = true;
  // The first list is a snapshot, so it is fetched again. A muted source keeps its voice at gain
  // 0, and a disabled filter reads as cutoff 0.
  voices = audio.Voices();
  EXPECT_FLOAT_EQ(voices[0].lowPassCutoff, 0);
  EXPECT_FLOAT_EQ(voices[0].gain, 0);

  // The filter's smoothing factor: lower cutoffs smooth more.
  EXPECT_LT(filter.Coefficient(44100), LowPassFilter().Coefficient(44100));
}

TEST_F(AudioTest, ScenariosReadPlayStateByName) {
  source.clip = "engine";
  const Reflector r = Describe(source);
  r.FindOperation("Play")->call();
  EXPECT_EQ(std::get<bool>(r.FindProperty("isPlaying")->get()), true);
  std::string error;
  // The write goes through to the live source, where 5 s is cut to the engine clip's 2 s.
  ASSERT_TRUE(r.FindProperty("time")->set(Value(5.0f), error));
  EXPECT_FLOAT_EQ(source.Time(), 2);  // clamped to the clip
}

}  // namespace
}  // namespace roam::platform
