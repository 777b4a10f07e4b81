/*
 * Covers the underwater overlay and a few small scenery components, each in a tiny world built by
 * a lambda. The overlay test sets up a vehicle and its driver by hand and reads the result after a
 * frame of zero length. The other test puts several unrelated components in one world, advances it
 * by a known time and compares each one's effect with a value worked out beforehand.
 */
#include <gtest/gtest.h>

#include "../core/game_fixture.h"
#include "characters/character_prefabs.h"
#include "characters/player.h"
#include "platform/controllers/vehicle_kits.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"
#include "platform/ui/text.h"
#include "world/depth_texture.h"
#include "world/env_effects.h"
#include "world/rotate.h"
#include "world/tm_pro_copier.h"

namespace roam {
namespace {

using namespace roam::platform;
using roam::testing::GameWorld;

TEST(EnvEffectsTest, TheOverlayShowsForADrivenCarBelowSeaLevelOnly) {
  struct Case {
    const char* what;
    bool aeroplane;
    float height;
    bool inside;
    bool shown;
  };
  // Each row after the first changes just one condition of the first (height, driver, kind of
  // vehicle), so a failing row points at the condition that was ignored.
  const Case cases[] = {{"car under water", false, -0.1f, true, true},
                        {"car above water", false, 0.1f, true, false},
                        {"empty car under water", false, -0.1f, false, false},
                        {"aeroplane under water", true, -0.1f, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameWorld game([&c](World& w) {
      BuildPlayerCharacter(w);
      Object& vehicle = c.aeroplane ? BuildTestAeroplane(w, Vec3(0, c.height, 30))
                                    : BuildTestCar(w, Vec3(0, c.height, 30));
      vehicle.name = "Vehicle";
    });
    game.Frames(1);
    Object& vehicle = *game.world.Find("Vehicle");
    Player& player = *game.world.FindWithTag("Player")->GetComponent<Player>();
    if (c.inside) {
      // Boarding is done by writing both fields directly, with no key press or walk to the door.
      // The empty car's case leaves them as they were.
      player.TheVehicle = &vehicle;
      player.InVehicle = true;
    }
    // The frame above may have moved the vehicle, and the cases lie only 0.1 from sea level, so
    // its height is restored before the frame that is judged.
    vehicle.transform.SetPosition(Vec3(0, c.height, 30));
    game.world.Frame(0);  // no time passes: the vehicle stays where it was put
    const auto& effects = *game.world.FindWithTag("GameController")->GetComponent<EnvEffects>();
    EXPECT_EQ(effects.WaterEffects->ActiveSelf(), c.shown);
  }
}

TEST(AmbientPropsTest, RotateSpinsAtDirTimesSpeedAndTheCopierMirrorsTheText) {
  GameWorld game([](World& w) {
    Rotate& spin = w.CreateObject("Prop").AddComponent<Rotate>();
    spin.Dir = Vec3(0, 1, 0);
    // At 90 degrees a second about y, the half second run below should give 45 degrees.
    spin.Speed = 90;
    Object& labels = w.CreateObject("Labels");
    Text& plain = w.CreateObject("Plain", &labels).AddComponent<Text>();
    Text& rich = w.CreateObject("Rich", &labels).AddComponent<Text>();
    TmProCopier& copier = labels.AddComponent<TmProCopier>();
    copier.DefaultText = &plain;
    copier.TheText = &rich;
    Object& eye = w.CreateObject("Eye");
    eye.AddComponent<Camera>();
    eye.AddComponent<DepthTexture>();
  });
  game.Frames(30, 1.0f / 60);  // half a second
  EXPECT_NEAR(game.world.Find("Prop")->transform.EulerAngles().y, 45, 0.1f);
  // Changed after the copier has already been running, so a copy made only at the start would
  // fail. The tags must arrive unaltered.
  game.world.Find("Plain")->GetComponent<Text>()->text = "<b>12</b> s";
  game.Frames(1);
  EXPECT_EQ(game.world.Find("Rich")->GetComponent<Text>()->text, "<b>12</b> s");
  EXPECT_EQ(game.world.Find("Eye")->GetComponent<Camera>()->depthTextureMode, kDepthTextureDepth);
}

}  // namespace
}  // namespace roam
