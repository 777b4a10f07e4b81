#include "worlds/demo/demo_rope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "characters/player.h"
#include "core/game_manager.h"
#include "demo_world_fixture.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "vehicles/grapple_detect.h"
#include "vehicles/grappling_hook.h"
#include "vehicles/vehicle_manager_old.h"

namespace roam::testing {
namespace {

using namespace roam::platform;

// The demo with the player's view at the start, from which the post and the car park are
// in the rope's reach.
class DemoRope : public DemoWorld {
 protected:
  void SetUp() override {
    DemoWorld::SetUp();
    Run(1);
    hook = Landmark("GrappleHook").GetComponent<GrapplingHook>();
    player = world->FindWithTag("Player")->GetComponent<Player>();
    manager = world->FindWithTag("GameController")->GetComponent<GameManager>();
  }

  // A tap on `target` at `above` over its origin, seen through the main camera.
  void Tap(Object& target, Vec3 above) {
    const Camera* camera = Camera::Main(*world);
    ASSERT_NE(camera, nullptr);
    const Vec3 screen = camera->WorldToScreenPoint(target.transform.Position() + above);
    PointerPress press;
    press.camera = camera;
    press.screenPoint = Vec2(screen.x, screen.y);
    target.GetComponent<GrappleDetect>()->OnPress(press);
  }
  // The player takes the wheel of `car`, with the grapple toggle on.
  void Drive(Object& car) {
    player->TheVehicle = &car;
    car.GetComponent<VehicleManagerOld>()->TheP = player;
    manager->IsGrapple = true;
  }
  // `car` 15 m west of the post, heading north (across the rope), driven and tied to it.
  void HookToThePost(Object& car) {
    Object& post = Landmark("GrapplePost");
    car.transform.SetPosition(post.transform.Position() + Vec3(-15, 0.52f, 0));
    Run(0.5f);
    Tap(post, {0, 0.5f, 0});
    ASSERT_TRUE(hook->Anchored());
    Drive(car);
    Run(0.1f);
    ASSERT_TRUE(hook->EndPoint->IsConnected());
  }
  float Flat(Vec3 v) const { return std::hypot(v.x, v.z); }

  GrapplingHook* hook = nullptr;
  Player* player = nullptr;
  GameManager* manager = nullptr;
};

TEST_F(DemoRope, ATapOnThePostThroughTheMainCameraAimsTheHookAtIt) {
  EXPECT_FALSE(hook->Anchored());
  Object& post = Landmark("GrapplePost");
  Tap(post, {0, 2, 0});
  ASSERT_TRUE(hook->Anchored());
  EXPECT_LT((hook->TargetPos->transform.Position() - post.transform.Position()).Magnitude(), 4);
  EXPECT_EQ(hook->TheObjectPull.Get(), &post);
}

TEST_F(DemoRope, ACarOnThePostsRopeSwingsRoundItAtTheRopesLengthUntilTheToggleGoesOff) {
  Object& car = Landmark("DemoCar");
  ASSERT_NO_FATAL_FAILURE(HookToThePost(car));
  EXPECT_TRUE(hook->TheChain->ActiveSelf());

  const Vec3 anchor = hook->TargetPos->transform.Position();
  const Vec3 start = car.transform.Position() - anchor;
  const float length = Flat(start);
  RigidBody& body = *car.GetComponent<RigidBody>();
  body.SetVelocity(Vec3(0, 0, 12));
  float farthest = 0, swept = 0;
  for (int frame = 0; frame < 100; ++frame) {
    Run(0.02f);
    const Vec3 now = car.transform.Position() - anchor;
    farthest = std::max(farthest, Flat(now));
    swept =
        std::fabs(std::atan2(start.x * now.z - start.z * now.x, start.x * now.x + start.z * now.z));
  }
  EXPECT_LT(farthest, length + 1) << "the rope holds it in";
  EXPECT_GT(swept * 57.3f, 30) << "degrees round the post";

  manager->IsGrapple = false;
  Run(0.1f);
  EXPECT_FALSE(hook->Anchored());
  EXPECT_FALSE(hook->TheChain->ActiveSelf());
  EXPECT_FALSE(hook->EndPoint->IsConnected()) << "let go";
  body.SetVelocity(Vec3(-12, 0, 0));  // straight away from the post
  Run(1);
  EXPECT_GT(Flat(car.transform.Position() - anchor), length + 2) << "free to leave";
}

// A rope, not a rod: driven at the post, the car comes nearer on a slack rope; driven away,
// the rope holds it at its length.
TEST_F(DemoRope, TheRopeGoesSlackAsTheCarComesTowardThePostAndHoldsItAtItsLength) {
  Object& car = Landmark("DemoCar");
  ASSERT_NO_FATAL_FAILURE(HookToThePost(car));
  const Vec3 anchor = hook->TargetPos->transform.Position();
  const float length = Flat(car.transform.Position() - anchor);
  RigidBody& body = *car.GetComponent<RigidBody>();

  // Driven at 6 m/s, each frame, straight at the post for a second, and then away.
  const auto drive = [&](Vec3 velocity) {
    float farthest = 0;
    for (int frame = 0; frame < 50; ++frame) {
      body.SetVelocity(velocity);
      Run(0.02f);
      farthest = std::max(farthest, Flat(car.transform.Position() - anchor));
    }
    return farthest;
  };
  drive(Vec3(6, 0, 0));
  EXPECT_LT(Flat(car.transform.Position() - anchor), length - 4);
  EXPECT_TRUE(hook->EndPoint->IsConnected()) << "still on the rope";

  const float farthest = drive(Vec3(-6, 0, 0));
  EXPECT_LT(farthest, length + 1) << "held at the rope's length";
  EXPECT_GT(farthest, length - 1);
}

TEST_F(DemoRope, ATappedParkedCarIsPulledInAndTheRopeDoesNotTieTheDrivenOne) {
  Object& car = Landmark("DemoCar");
  Object& parked = Landmark("DemoArcadeCar");
  // Both ahead of the player's view, the parked one nearer.
  parked.transform.SetPosition(Vec3(-6, 2.5f, -170));
  car.transform.SetPosition(Vec3(-6, 2.55f, -150));
  Run(0.5f);
  Drive(car);
  Tap(car, {0, 0.5f, 0});
  EXPECT_FALSE(hook->Anchored()) << "the car the player drives";
  Tap(parked, {0, 0.5f, 0});
  ASSERT_TRUE(hook->Anchored());
  EXPECT_TRUE(hook->IsObjectPull);
  EXPECT_EQ(hook->TheObjectPull.Get(), &parked);
  const float before = Flat(parked.transform.Position() - car.transform.Position());
  Run(1);
  EXPECT_FALSE(hook->EndPoint->IsConnected());
  EXPECT_LT(Flat(parked.transform.Position() - car.transform.Position()), before - 2);
}

}  // namespace
}  // namespace roam::testing
