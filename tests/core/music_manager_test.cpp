/*
 * Checks the music through what it leaves on the audio side: whether the low-pass filter is on,
 * the volume of the sources, and how often each countdown clip was started. The tests set stored
 * settings, the player's vehicle or the challenge counter, and let frames carry the change over.
 */
#include "core/music_manager.h"

#include <gtest/gtest.h>

#include "characters/player.h"
#include "game_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/low_pass_filter.h"

namespace roam {
namespace {

using namespace roam::platform;
using roam::testing::GameWorld;

// No test here creates the Music object; it comes with the fixture's world and is looked up by
// name on each call.
MusicManager& Music(World& world) {
  return *world.Find("Music")->GetComponent<MusicManager>();
}

TEST(MusicManagerTest, MusicIsMuffledOnFootAtTheStoredVolume) {
  GameWorld game;
  game.world.store().SetFloat("Begin", 1.0f);  // not a first run
  game.world.store().SetFloat("MusicVolume", 0.3f);
  game.Frames(2);
  MusicManager& music = Music(game.world);
  EXPECT_TRUE(music.DefaultMusicFilter->Enabled());
  EXPECT_FLOAT_EQ(music.DefaultMusic->volume, 0.3f);
  EXPECT_TRUE(music.DefaultMusic->IsPlaying());
  for (const auto& cue : music.RaceSound) EXPECT_FLOAT_EQ(cue->volume, 0.3f);
}

TEST(MusicManagerTest, MusicIsClearWhileDriving) {
  GameWorld game([](World& w) {
    Object& player = w.CreateObject("ThePlayer");
    player.tag = "Player";
    player.AddComponent<Player>();
    w.CreateObject("Car");
  });
  game.Frames(1);
  Player& player = *game.world.Find("ThePlayer")->GetComponent<Player>();
  player.TheVehicle = game.world.Find("Car");
  game.Frames(2);
  EXPECT_FALSE(Music(game.world).DefaultMusicFilter->Enabled());
  player.TheVehicle.Reset();
  game.Frames(2);
  EXPECT_TRUE(Music(game.world).DefaultMusicFilter->Enabled());
}

TEST(MusicManagerTest, CountdownCuesFollowTheChallengeCounter) {
  struct Case {
    float counter;
    int cue;  // -1: none
  };
  // The cue is neither the rounded nor the truncated counter: 2.8 still gives cue 3, while 2.79
  // gives cue 2. Zero itself still plays cue 0, and anything below it plays none.
  for (const Case c : {Case{3, 3}, Case{2.8f, 3}, Case{2.79f, 2}, Case{2, 2}, Case{1.5f, 1},
                       Case{0.2f, 0}, Case{0, 0}, Case{-0.1f, -1}}) {
    GameWorld game;
    game.Frames(1);
    GameManager& m = game.Manager();
    m.InChallenge = true;
    // The manager's countdown takes the frame off before the cue is chosen; a frame of
    // 1/64 s adds and takes away exactly.
    constexpr float kFrame = 1.0f / 64;
    m.DisplayCounterTime = c.counter + kFrame;
    game.Frames(1, kFrame);
    AudioSystem& audio = game.world.GetService<AudioSystem>();
    // All four cues are counted, so a row also fails if a wrong cue starts or the right one starts
    // twice.
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(audio.CountStarts("countdown" + std::to_string(i)), i == c.cue ? 1 : 0)
          << c.counter << " cue " << i;
    }
  }
}

TEST(MusicManagerTest, NoCuesOutsideAChallenge) {
  GameWorld game;
  // Inside a challenge a counter near 2 would start a cue; here InChallenge is left unset.
  game.Manager().DisplayCounterTime = 2;
  game.Frames(3);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(game.world.GetService<AudioSystem>().CountStarts("countdown" + std::to_string(i)), 0);
}

}  // namespace
}  // namespace roam
