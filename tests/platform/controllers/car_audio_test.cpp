/*
 * Runs a test car and checks that its engine sound follows the engine: pitch and volume rise from
 * idle under throttle, and a maximum volume of zero mutes the source until it is raised again. The
 * source is updated during frames, so a change of input or setting needs a Run before it is read.
 */
#include "platform/controllers/car_audio.h"

#include <gtest/gtest.h>

#include "controller_fixture.h"
#include "platform/audio/audio_source.h"

namespace roam::platform {
namespace {

class ControllerCarAudio : public testing::ControllerWorld {
 protected:
  void SetUp() override {
    ControllerWorld::SetUp();
    car = &BuildTestCar(world, {0, 0.6f, 0});
    audio = car->GetComponent<CarAudio>();
    Run(0.5f);
    source = audio->engineSource.Get();
    // A fatal failure in SetUp skips the test body, so the tests can use source without checking
    // it.
    ASSERT_NE(source, nullptr);
  }

  Object* car = nullptr;
  CarAudio* audio = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(ControllerCarAudio, EnginePlaysAndItsPitchFollowsTheRevs) {
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_TRUE(source->loop);
  EXPECT_FALSE(source->mute);
  const float idlePitch = source->pitch;
  const float idleVolume = source->volume;
  EXPECT_NEAR(idlePitch, audio->lowPitch, 1e-3f);
  EXPECT_GT(idleVolume, 0);

  Hold("Vertical", 1);
  Run(1.5f);
  EXPECT_GT(source->pitch, idlePitch + 0.2f);
  EXPECT_GT(source->volume, idleVolume);
  EXPECT_LE(source->volume, audio->engineMaxVolume);
}

TEST_F(ControllerCarAudio, EngineVolumeZeroMutesAndRestoringItResumes) {
  Hold("Vertical", 1);
  audio->engineMaxVolume = 0;
  Run(1.0f);
  EXPECT_EQ(source->volume, 0);
  EXPECT_TRUE(source->mute);

  audio->engineMaxVolume = 0.7f;
  // The throttle is still held, so the volume returns above 0 but stays within the new limit.
  Run(0.1f);
  EXPECT_FALSE(source->mute);
  EXPECT_GT(source->volume, 0);
  EXPECT_LE(source->volume, 0.7f);
  EXPECT_TRUE(source->IsPlaying());
}

}  // namespace
}  // namespace roam::platform
