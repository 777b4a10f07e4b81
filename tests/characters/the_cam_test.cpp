#include "characters/the_cam.h"

#include <gtest/gtest.h>

#include "character_fixture.h"
#include "combat/weapon_manager.h"
#include "core/game_manager.h"
#include "platform/controllers/aeroplane_user_control_4axis.h"
#include "platform/controllers/follow_camera_rig.h"
#include "platform/controllers/on_screen_sticks.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "platform/ui/joystick.h"

namespace roam::testing {
namespace {

using namespace roam::platform;

TEST(TheCamClamp, HoldsThePitchWithinItsLimits) {
  struct Case {
    float angle, expected;
  };
  // Limits −30 (looking up) and 60: the pitch stays within 330..360 or 0..60.
  for (const Case c : {Case{300, 330}, Case{80, 60}, Case{-10, 350}, Case{-40, 330}, Case{30, 30},
                       Case{345, 345}, Case{0, 0}}) {
    EXPECT_EQ(TheCam::ClampAngle2(c.angle, -30, 60), c.expected) << c.angle;
  }
}

TEST_F(CharacterWorld, TheRigFollowsAndTheCameraGlidesToTheShoulder) {
  playerObject->transform.SetPosition(Vec3(10, 1, 0));
  Run(2);
  EXPECT_NEAR(Distance(rig->transform.Position(), playerObject->transform.Position()), 0, 0.05f);
  EXPECT_NEAR(Distance(cam->Cam->transform.Position(), cam->OrigiPos->transform.Position()), 0,
              0.01f);
  EXPECT_EQ(Camera::Main(world), cam->Cam->GetComponent<Camera>());
  EXPECT_EQ(cam->Target.Get(), playerObject);
}

TEST_F(CharacterWorld, LookInputTurnsTheRigAndThePlayerWithIt) {
  world.input().SetAxisOverride("Mouse X", 2);
  world.input().SetAxisOverride("Mouse Y", -1);
  Run(1);
  // 2 × 15 degrees per second of yaw; pitch down until the 60° limit.
  EXPECT_NEAR(rig->transform.EulerAngles().y, 30, 1);
  EXPECT_NEAR(playerObject->transform.EulerAngles().y, 30, 1);
  Run(4);
  EXPECT_NEAR(cam->Xrot, 60, 0.01f);
}

// A wall right behind the player blocks the view: the camera closes in, unless the back
// probe hits too, when it stays where it is.
TEST_F(CharacterWorld, ABlockedViewPullsTheCameraInUnlessTheBackIsBlockedToo) {
  Run(2);
  struct Case {
    float wallDistance;
    bool held;
  };
  for (const Case c : {Case{2.5f, false}, Case{0.9f, true}}) {
    SCOPED_TRACE(c.wallDistance);
    cam->Cam->transform.SetPosition(cam->OrigiPos->transform.Position());
    Object& wall = world.CreateObject("Wall");
    wall.transform.SetPosition(Vec3(0, 1, -c.wallDistance - 0.25f));
    wall.AddComponent<BoxCollider>().size = Vec3(6, 4, 0.5f);
    Run(0.1f);
    EXPECT_TRUE(cam->MainLook);
    EXPECT_EQ(cam->BackObstacle, c.held);
    const Vec3 before = cam->Cam->transform.Position();
    Run(0.2f);
    const float moved = Distance(before, cam->Cam->transform.Position());
    if (c.held) {
      EXPECT_EQ(moved, 0);
      EXPECT_GT(cam->Cam->transform.Position().z, -c.wallDistance) << "held behind the wall";
    } else {
      EXPECT_NEAR(moved, cam->CamSpeed * 0.2f, 0.05f);
    }
    world.Remove(wall);
    Run(0.02f);
  }
}

// Looking up swings the shoulder camera below the ground, and a wall just past the view
// probe's reach stands between the player and the camera: either way the camera stops
// short of it. A loose crate there does not count.
TEST_F(CharacterWorld, TheCameraStopsShortOfTheGroundAndWallsButNotOfLooseThings) {
  world.input().SetAxisOverride("Mouse Y", 3);
  Run(3);
  ASSERT_NEAR(cam->Xrot, 330, 0.01f);
  EXPECT_GE(cam->Cam->transform.Position().y, TheCam::kWallClearance - 0.01f);
  world.input().SetAxisOverride("Mouse Y", 0);
  rig->transform.SetEulerAngles(Vec3::Zero());
  Run(2);
  ASSERT_NEAR(Distance(cam->Cam->transform.Position(), cam->OrigiPos->transform.Position()), 0,
              0.01f);

  for (const bool loose : {false, true}) {
    SCOPED_TRACE(loose ? "a crate" : "a wall");
    Object& wall = world.CreateObject("Wall");
    wall.transform.SetPosition(Vec3(0, 2, -3.75f - 0.25f));
    wall.AddComponent<BoxCollider>().size = Vec3(6, 4, 0.5f);
    if (loose) wall.AddComponent<RigidBody>().useGravity = false;
    Run(0.1f);
    EXPECT_FALSE(cam->MainLook);
    const float z = cam->Cam->transform.Position().z;
    if (loose) {
      EXPECT_NEAR(z, cam->OrigiPos->transform.Position().z, 0.01f);
    } else {
      EXPECT_NEAR(z, -3.75f + TheCam::kWallClearance, 0.01f);
    }
    world.Remove(wall);
    Run(0.5f);
  }
}

TEST_F(CharacterWorld, AimingNeedsAGunAndAStandingPlayer) {
  auto& weapons = *playerObject->GetComponent<WeaponManager>();
  world.input().PressMouseButton(1);
  Run(0.1f);
  EXPECT_FALSE(cam->IsAiming);
  weapons.WhichWeapon = 1;
  Run(0.1f);
  EXPECT_TRUE(cam->IsAiming);
  EXPECT_EQ(cam->TheMuzzle, cam->MuzzleAim);
  PressKey("G");
  Run(0.04f);
  EXPECT_FALSE(cam->IsAiming);
  EXPECT_EQ(cam->TheMuzzle, cam->Muzzle);
  PressKey("G");
  Run(0.04f);
  EXPECT_TRUE(player->WasRagdolled);
  EXPECT_FALSE(cam->IsAiming);
}

TEST_F(CharacterWorld, UnderTheSeaTheViewFogsAndTheStoreSetsHowFarItReaches) {
  world.store().SetFloat("ViewDistance", 750);
  Run(0.1f);
  EXPECT_FALSE(world.GetService<RenderSettings>().fog);
  EXPECT_EQ(cam->Cam->GetComponent<Camera>()->farClipPlane, 750);
  playerObject->transform.SetPosition(Vec3(0, -3, 0));
  player->IsRagdoll = false;
  Run(0.05f);
  EXPECT_TRUE(world.GetService<RenderSettings>().fog);
}

}  // namespace
}  // namespace roam::testing

namespace roam::testing {
namespace {

using namespace roam::platform;

// Seated in a vehicle of a kind the camera knows, the same mouse motion orbits twice as
// fast; once the look input stops, the vehicle's automatic camera takes over after 10 s.
TEST_F(CharacterWorld, TheVehicleOrbitTurnsTwiceAsFastAndHandsOverWhenIdle) {
  Object& plane = world.CreateObject("Plane");
  plane.transform.SetPosition(Vec3(30, 1, 0));
  plane.AddComponent<AeroplaneUserControl4Axis>();
  world.input().SetAxisOverride("Mouse X", 1);
  Run(1);
  const float onFoot = rig->transform.EulerAngles().y;
  EXPECT_NEAR(onFoot, 15, 1);
  player->TheVehicle = &plane;
  Run(1);
  EXPECT_NEAR(rig->transform.EulerAngles().y - onFoot, 30, 1);
  EXPECT_FALSE(rig->GetComponent<FollowCameraRig>()->Enabled());
  world.input().SetAxisOverride("Mouse X", 0);
  Run(9.5f);
  EXPECT_FALSE(rig->GetComponent<FollowCameraRig>()->Enabled());
  Run(1);
  EXPECT_TRUE(rig->GetComponent<FollowCameraRig>()->Enabled());
}

}  // namespace
}  // namespace roam::testing

namespace roam::testing {
namespace {

using namespace roam::platform;

class TouchWorld : public CharacterWorld {
 protected:
  void SetUp() override {
    Object& controller = world.CreateObject("GameController");
    controller.tag = "GameController";
    manager = &controller.AddComponent<GameManager>();
    BuildLookStick(world, controller);
    BuildMoveStick(world, controller);
    CharacterWorld::SetUp();
  }
  GameManager* manager = nullptr;
};

TEST_F(TouchWorld, WithTheMapOpenTheCameraIsOffButTheRigKeepsFollowing) {
  Run(0.1f);
  manager->IsMap = true;
  playerObject->transform.SetPosition(Vec3(8, 1, 0));
  Run(0.1f);
  EXPECT_FALSE(cam->Cam->GetComponent<Camera>()->Enabled());
  EXPECT_NEAR(rig->transform.Position().x, 8, 0.05f);
  manager->IsMap = false;
  Run(0.04f);
  EXPECT_TRUE(cam->Cam->GetComponent<Camera>()->Enabled());
}

// On a handheld the right stick looks around; aiming slows it to 0.3 from the next frame.
TEST_F(TouchWorld, AimingOnTouchSlowsTheLookFromTheNextFrame) {
  world.device().type = DeviceType::Handheld;
  playerObject->GetComponent<WeaponManager>()->WhichWeapon = 1;
  FindLookStick(manager->object())->SetInput(Vec2(1, 0));
  Run(0.1f);
  EXPECT_EQ(cam->MouseX, 1);
  manager->AndroidAim = true;
  world.Frame(kDt);
  EXPECT_TRUE(cam->IsAiming);
  EXPECT_EQ(cam->MouseX, 1);
  world.Frame(kDt);
  EXPECT_FLOAT_EQ(cam->MouseX, 0.3f);
}

}  // namespace
}  // namespace roam::testing

namespace roam::testing {
namespace {

using namespace roam::platform;

// The left stick walks the player; without it the input stays as it was.
TEST_F(TouchWorld, TheLeftStickWalksAndAMissingOneLeavesTheInput) {
  world.device().type = DeviceType::Handheld;
  Joystick* stick = FindMoveStick(manager->object());
  stick->SetInput(Vec2(0.6f, 0.8f));
  Run(0.1f);
  EXPECT_FLOAT_EQ(player->H, 0.6f);
  EXPECT_FLOAT_EQ(player->V, 0.8f);
  world.Remove(stick->object());
  Run(0.1f);
  EXPECT_FLOAT_EQ(player->V, 0.8f);
  EXPECT_GT(Speed(), 5);
}

}  // namespace
}  // namespace roam::testing
