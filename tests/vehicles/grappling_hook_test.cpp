#include "vehicles/grappling_hook.h"

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "vehicle_fixture.h"
#include "vehicles/grapple_detect.h"
#include "vehicles/vehicle_manager_old.h"

namespace roam {
namespace {

using namespace roam::platform;

constexpr float kStep = 0.02f;

// The hook at the origin, a weightless 1500 kg car 10 m up, a loose crate 20 m ahead of it
// (a pull target) and a camera behind the car looking at the crate.
class GrapplingHookTest : public testing::VehicleWorld {
 protected:
  void SetUp() override {
    Build([this](World& w) {
      Object& holder = w.CreateObject("Hook");
      holder.tag = "GrappleHook";
      hook = &holder.AddComponent<GrapplingHook>();
      hook->TargetPos = &w.CreateObject("Anchor");
      hook->RayObj = &w.CreateObject("Ray");
      hook->TheChain = &w.CreateObject("Chain");
      Object& eye = w.CreateObject("Eye");
      eye.transform.SetPosition({0, 10, 40});
      camera = &eye.AddComponent<Camera>();
      hook->TheCam = &eye;

      Object& car = w.CreateObject("Car");
      car.transform.SetPosition({0, 10, 50});
      carBody = &car.AddComponent<RigidBody>();
      carBody->mass = 1500;
      carBody->useGravity = false;
      VehicleManagerOld& manager = car.AddComponent<VehicleManagerOld>();
      manager.GrapplePoint = &car;
      manager.GrapplePullPoint = &car;

      Object& crate = w.CreateObject("Crate");
      crate.transform.SetPosition({0, 10, 70});
      crate.AddComponent<BoxCollider>().size = Vec3(2, 2, 2);
      crateBody = &crate.AddComponent<RigidBody>();
      crateBody->useGravity = false;
      detect = &crate.AddComponent<GrappleDetect>();
      detect->IsObject = true;
      detect->PullPoint = &crate;
    });
    Frames(1);
  }

  void Tap() {
    PointerPress press;
    press.camera = camera;
    const Vec3 screen = camera->WorldToScreenPoint(crateBody->transform().Position());
    press.screenPoint = Vec2(screen.x, screen.y);
    detect->OnPress(press);
  }
  void Drive() { player->TheVehicle = &Find("Car"); }
  // Velocities gained over the step that applies one frame's rope forces.
  std::pair<float, float> PullGains() {
    for (RigidBody* b : {carBody, crateBody}) b->SetVelocity({});
    Frames(2);  // the forces of the first frame act in the second frame's step
    return {carBody->Velocity().z, crateBody->Velocity().z};
  }

  GrapplingHook* hook = nullptr;
  GrappleDetect* detect = nullptr;
  Camera* camera = nullptr;
  RigidBody* carBody = nullptr;
  RigidBody* crateBody = nullptr;
};

TEST_F(GrapplingHookTest, APullDragsALightObjectAtItsMassAndAHeavyOneAtTheCarsMass) {
  Manager().IsGrapple = true;
  Drive();
  struct Case {
    float mass;
    float crateForce;  // N toward the car over a 0.02 s frame
    float carForce;    // N toward the crate
  };
  // The first frame's rope runs 19 m, to where the ray met the crate's near face.
  constexpr float d = 19;
  for (const Case c : {Case{500, 500 * 50 * d * kStep, 500 * 10 * d * kStep},
                       Case{3000, 1500 * 10 * d * kStep, 1500 * 10 * d * kStep},
                       Case{100, 100 * 50 * d * kStep, 0}}) {  // a car far heavier: unmoved
    crateBody->mass = c.mass;
    crateBody->transform().SetPosition({0, 10, 70});
    carBody->transform().SetPosition({0, 10, 50});
    Tap();
    ASSERT_TRUE(hook->Anchored()) << c.mass;
    EXPECT_TRUE(hook->IsObjectPull);
    const auto [car, crate] = PullGains();
    EXPECT_NEAR(hook->DistDiff, 20, 0.1f) << "then the anchor follows the pull point";
    EXPECT_NEAR(crate, -c.crateForce / c.mass * kStep, 1e-3f) << c.mass << " kg";
    EXPECT_NEAR(car, c.carForce / 1500 * kStep, 1e-3f) << c.mass << " kg";
    hook->TargetPos->SetActive(false);  // let go before the next case
    Frames(1);
  }
}

TEST_F(GrapplingHookTest, ASwingActsOnTheCarAlongTheRopeByItsLengthAndTheCarsMultiplier) {
  Manager().IsGrapple = true;
  Drive();
  detect->IsObject = false;
  crateBody->isKinematic = true;
  struct Case {
    const char* car;
    bool detect;
    float multiplier;
  };
  // The anchor's forward points from the anchor (on the crate, ahead) back to the car: the
  // bare force pushes the car off, and the vehicles' negative multiplier pulls it in.
  for (const Case c : {Case{"without a multiplier", false, 1}, Case{"pulled in", true, -1},
                       Case{"pulled in harder", true, -2.5f}}) {
    if (c.detect) {
      GrappleDetect* own = carBody->object().GetComponent<GrappleDetect>();
      if (!own) own = &carBody->object().AddComponent<GrappleDetect>();
      own->GrappleForceMultiplier = c.multiplier;
    }
    carBody->transform().SetPosition({0, 10, 50});
    Frames(1);
    Tap();
    ASSERT_TRUE(hook->Anchored()) << c.car;
    const auto [car, crate] = PullGains();
    // f × multiplier × TheForce 1000 × 19 m × 0.02 s, f toward the car (−z).
    EXPECT_NEAR(car, -c.multiplier * 1000 * 19 * kStep / 1500 * kStep, 1e-4f) << c.car;
    EXPECT_EQ(crate, 0);
    hook->TargetPos->SetActive(false);
    Frames(1);
  }
}

TEST_F(GrapplingHookTest, TheRopeHoldsOnlyWhileThePlayerDrivesWithTheToggleOnAndTheAnchorSet) {
  Tap();
  EXPECT_TRUE(hook->Anchored()) << "aimed on foot";
  Frames(1);
  EXPECT_FALSE(hook->Anchored()) << "on foot it lets go on the next frame";
  EXPECT_FALSE(hook->TheObjectPull);

  Drive();
  struct Case {
    const char* breaks;
    bool drive, toggle, anchor;
  };
  for (const Case c :
       {Case{"leaving the car", false, true, true}, Case{"the toggle off", true, false, true},
        Case{"the anchor lost", true, true, false}}) {
    Drive();
    Manager().IsGrapple = true;
    Tap();
    Frames(1);
    ASSERT_TRUE(hook->Anchored()) << c.breaks;
    EXPECT_TRUE(hook->TheChain->ActiveSelf());
    if (!c.drive) player->TheVehicle.Reset();
    Manager().IsGrapple = c.toggle;
    hook->TargetPos->SetActive(c.anchor);
    Frames(1);
    EXPECT_FALSE(hook->Anchored()) << c.breaks;
    EXPECT_FALSE(hook->TheChain->ActiveSelf()) << c.breaks;
    EXPECT_FALSE(hook->TheObjectPull) << c.breaks;
  }
}

TEST_F(GrapplingHookTest, TapsDoNothingOnTheMapOnADrivenCarOrOutOfReach) {
  Manager().IsMap = true;
  Tap();
  EXPECT_FALSE(hook->Anchored()) << "map open";
  Manager().IsMap = false;

  crateBody->transform().SetPosition({0, 10, 140});  // 100 m from the camera
  Frames(1);
  Tap();
  EXPECT_FALSE(hook->Anchored()) << "beyond 50 m";

  crateBody->transform().SetPosition({0, 10, 70});
  crateBody->object().AddComponent<VehicleManagerOld>().TheP = player;
  Frames(1);
  Tap();
  EXPECT_FALSE(hook->Anchored()) << "a driven vehicle";
}

}  // namespace
}  // namespace roam
