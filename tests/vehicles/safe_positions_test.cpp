#include "vehicles/safe_positions.h"

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/slider.h"
#include "vehicle_fixture.h"
#include "vehicles/grappling_hook.h"
#include "vehicles/trailer.h"
#include "vehicles/trailer_prefabs.h"
#include "vehicles/vehicle_prefabs.h"
#include "world/optimisation.h"

namespace roam {
namespace {

using namespace roam::platform;

// Land (the fixture's ground, top at 0, 400 m square) and off its east shore a seabed at
// `seabedTop`, which a sunk vehicle rests on; a CustomCar "Car" the player may drive, a parked
// car-physics car "Parked", a helicopter "Heli", a motorbike "Bike", a repair shop's safe point
// "ShopPoint" and the grappling rope "Hook". The world manager runs the recovery passes,
// keeping every vehicle of the fixture in range.
class Recovery : public testing::VehicleWorld {
 protected:
  void Start(float seabedTop) {
    Build([seabedTop](World& w) {
      Object& seabed = w.CreateObject("Seabed");
      seabed.transform.SetPosition({400, seabedTop - 0.5f, 0});
      seabed.AddComponent<BoxCollider>().size = Vec3(400, 1, 400);
      BuildCustomCar(w, "Car", {20, 0.6f, 20});
      BuildPhysicsCar(w, "Parked", {-20, 0.6f, 20});
      BuildHelicopter(w, "Heli", {0, 0.1f, 60});
      BuildMotorbike(w, "Bike", {-20, 0.4f, 60});
      BuildTrailer(w, "Trailer", {20, 1, 13});
      Object& shop = w.CreateObject("ShopPoint");
      shop.transform.SetPosition({50, 3, -50});
      shop.transform.SetEulerAngles({0, 90, 0});
      Object& hook = w.CreateObject("Hook");
      hook.tag = "GrappleHook";
      hook.AddComponent<GrapplingHook>().TargetPos = &w.CreateObject("Anchor");
      Optimisation& manager = w.FindWithTag("GameController")->AddComponent<Optimisation>();
      manager.MinDist = 1000;
      for (const char* vehicle : {"Car", "Parked", "Heli", "Bike"})
        manager.Vehicles.push_back(w.FindAny(vehicle));
      manager.TheTrailers.push_back(w.FindAny("Trailer"));
    });
    Run(4.5f);  // settled, and each car's pose recorded on its two-second check
  }
  static constexpr float kPass = 1;  // s between the manager's refreshes
  SafePositions& SafeOf(const char* name) { return *Find(name).GetComponent<SafePositions>(); }
  RigidBody& BodyOf(const char* name) { return *Find(name).GetComponent<RigidBody>(); }
  float Height(const char* name) { return Find(name).transform.Position().y; }
  void Drive(const char* name) {
    ManagerOf(name).TheP = player;
    player->InVehicle = true;
    player->TheVehicle = &Find(name);
  }
  // Drops a vehicle into the sea off the shore at `height`, level, at rest.
  void Sink(const char* name, float height) {
    Object& v = Find(name);
    const Vec3 at = v.transform.Position();
    v.transform.SetPositionAndRotation({at.x + 350, height, at.z}, Quat::Identity());
    BodyOf(name).SetVelocity({});
  }
  // Drives the car with the trailer hitched behind it, both recorded on land, then sinks
  // them together.
  Trailer& HitchAndSink(float carWait) {
    Start(-5);
    Drive("Car");
    Trailer& trailer = *Find("Trailer").GetComponent<Trailer>();
    const Vec3 pull = ManagerOf("Car").GrapplePullPoint->transform.Position();
    Find("Trailer").transform.SetPosition(pull + Vec3(0, 0, -2));
    SafeOf("Car").WaitTime = carWait;
    Run(2.5f);
    const Vec3 parked = SafeOf("Trailer").LastGoodPos;
    EXPECT_NEAR((Find("Trailer").transform.Position() - parked).Magnitude(), 0, 0.05f);
    trailer.EngageTrailer();
    EXPECT_TRUE(trailer.TheJoint);
    Sink("Car", -4.4f);
    Sink("Trailer", -4.4f);
    return trailer;
  }
  // Runs until the vehicle is above water again; the seconds that took, or -1.
  float UntilPutBack(const char* name, float limit) {
    for (float t = 0; t < limit; t += kDt) {
      Frames(1);
      if (Height(name) > 0) return t + kDt;
    }
    return -1;
  }
};

TEST_F(Recovery, ASunkPlayersCarGoesBackAfterItsWaitWhileTheHudCountsDown) {
  Start(-5);
  SafePositions& safe = SafeOf("Car");
  const Vec3 grounded = safe.LastGoodPos;
  EXPECT_NEAR((Find("Car").transform.Position() - grounded).Magnitude(), 0, 0.05f);
  Drive("Car");
  Frames(1);
  Sink("Car", -4.4f);
  const double sunk = world().Time();
  const float endsAt = safe.timestamp;
  ASSERT_GT(endsAt, sunk + safe.WaitTime - kPass - 2.1f);

  const Slider& countdown = *Manager().EngineWaterSlider;
  bool counted = false;
  float back = -1;
  for (float t = 0; t < 15 && back < 0; t += kDt) {
    Frames(1);
    if (countdown.object().ActiveSelf()) {
      counted = true;
      EXPECT_GT(countdown.Value(), 0);
      EXPECT_LT(countdown.Value(), safe.WaitTime - 2);
      EXPECT_NEAR(countdown.Value(), endsAt - world().Time(), 0.01f);
    }
    if (Height("Car") > 0) back = static_cast<float>(world().Time());
  }
  EXPECT_TRUE(counted);
  ASSERT_GT(back, endsAt);
  EXPECT_LE(back, endsAt + kPass + 0.05f);
  EXPECT_NEAR((Find("Car").transform.Position() - grounded).Magnitude(), 0, 0.01f);
  EXPECT_TRUE(BodyOf("Car").isKinematic);
  Frames(1);
  EXPECT_FALSE(countdown.object().ActiveSelf());
  // Frozen until the next pass finds it above water.
  Run(kPass + 0.05f);
  EXPECT_FALSE(BodyOf("Car").isKinematic);
}

TEST_F(Recovery, ADeepFallGoesToTheShopsSafePointOutsideChallengesAtTheNextCheck) {
  struct Case {
    const char* what;
    bool inChallenge;
    bool safePoint;
    bool toShop;
  };
  for (const Case& c : {Case{"outside a challenge", false, true, true},
                        Case{"inside a challenge", true, true, false},
                        Case{"with no repair shop", false, false, false}}) {
    SCOPED_TRACE(c.what);
    Start(-30);
    SafePositions& safe = SafeOf("Car");
    const Vec3 grounded = safe.LastGoodPos;
    if (c.safePoint) safe.SafePoint = &Find("ShopPoint");
    Manager().InChallenge = c.inChallenge;
    Drive("Car");
    Sink("Car", -25);
    // Long before the wait is over: the deep fall ends the countdown.
    ASSERT_GT(UntilPutBack("Car", 3.1f), 0);
    const Vec3 expected = c.toShop ? Vec3(50, 3, -50) : grounded;
    EXPECT_NEAR((Find("Car").transform.Position() - expected).Magnitude(), 0, 0.01f);
    if (c.toShop) {
      EXPECT_NEAR(Find("Car").transform.EulerAngles().y, 90, 0.01f);
    }
    EXPECT_EQ(safe.timestamp, 0);
  }
}

TEST_F(Recovery, AnEmptyCarInTheSeaGoesBackAtItsNextCheckButADrivenOneInShallowsNever) {
  Start(-1.5f);
  const Vec3 parked = SafeOf("Parked").LastGoodPos;
  Drive("Car");
  Sink("Car", -1);
  Sink("Parked", -1);
  EXPECT_GT(UntilPutBack("Parked", 2.1f), 0);
  EXPECT_NEAR((Find("Parked").transform.Position() - parked).Magnitude(), 0, 0.01f);
  // Above -2 m the countdown never puts a driven vehicle back, however long it sits.
  Run(SafePositions().WaitTime + 3);
  EXPECT_LT(Height("Car"), 0);
}

TEST_F(Recovery, ACarOnTheRopeIsLeftToItUntilTheRopeLetsGo) {
  Start(-1.5f);
  // The player sits in "Car" in the shallows and pulls "Parked", sunk just behind it, in
  // on the rope; the rope's anchor is on the pulled car.
  const Vec3 parked = SafeOf("Parked").LastGoodPos;
  Drive("Car");
  Sink("Car", -1);
  Object& pulled = Find("Parked");
  pulled.transform.SetPosition(Find("Car").transform.Position() + Vec3(0, 0, -8));
  BodyOf("Parked").SetVelocity({});
  GrapplingHook& hook = *Find("Hook").GetComponent<GrapplingHook>();
  hook.TargetPos->SetActive(true);
  hook.IsObjectPull = true;
  hook.TheObjectPull = &pulled;
  Manager().IsGrapple = true;
  Run(4.5f);
  ASSERT_EQ(hook.TheObjectPull.Get(), &pulled);
  EXPECT_LT(Height("Parked"), 0) << "held by the rope";
  Manager().IsGrapple = false;
  EXPECT_GT(UntilPutBack("Parked", 3.1f), 0);
  EXPECT_NEAR((pulled.transform.Position() - parked).Magnitude(), 0, 0.01f);
}

TEST_F(Recovery, AMotorbikeOnItsSideInShallowsStaysButOneSunkDeeperGoesBackAfterItsWait) {
  for (const float seabed : {-1.2f, -5.0f}) {
    Start(seabed);
    SafePositions& safe = SafeOf("Bike");
    const Vec3 parked = safe.LastGoodPos;
    ASSERT_NEAR((Find("Bike").transform.Position() - parked).Magnitude(), 0, 0.05f)
        << "recorded standing on both wheels";
    Find("Bike").transform.SetPositionAndRotation({330, seabed + 0.25f, 60}, Quat::Euler(0, 0, 90));
    BodyOf("Bike").SetVelocity({});
    const float back = UntilPutBack("Bike", safe.WaitTime + 3);
    if (seabed > -2) {
      EXPECT_LT(back, 0) << "at " << Height("Bike") << " m it is left lying there";
    } else {
      EXPECT_GT(back, safe.WaitTime - 2);
      EXPECT_NEAR((Find("Bike").transform.Position() - parked).Magnitude(), 0, 0.01f);
    }
  }
}

TEST_F(Recovery, AnAircraftRecordsOnlyAboveOneMetreAndGoesBackDriverlessAfterItsWait) {
  Start(-5);
  RigidBody& heli = BodyOf("Heli");
  SafePositions& safe = SafeOf("Heli");
  EXPECT_EQ(safe.LastGoodPos, Vec3());  // standing on the ground is no flight
  heli.isKinematic = true;
  Find("Heli").transform.SetPosition({0, 30, 60});
  Run(1.1f);
  EXPECT_EQ(safe.LastGoodPos, Vec3(0, 30, 60));
  heli.isKinematic = false;
  Sink("Heli", -4);
  const float endsAt = safe.timestamp;
  const float back = UntilPutBack("Heli", 12);
  ASSERT_GT(back, 0);
  EXPECT_GT(world().Time(), endsAt);
  EXPECT_NEAR((Find("Heli").transform.Position() - Vec3(0, 30, 60)).Magnitude(), 0, 0.01f);
}

TEST_F(Recovery, AHitchedTrailerStaysWithItsVehicleAndGoesBackOnItsOwnOnceUnhitched) {
  Trailer& trailer = HitchAndSink(100);  // the car stays under water
  const Vec3 parked = SafeOf("Trailer").LastGoodPos;
  Run(SafePositions().WaitTime + 2);
  EXPECT_LT(Height("Trailer"), -2) << "hitched: it travels with its vehicle";

  trailer.DisengageTrailer();
  EXPECT_GT(UntilPutBack("Trailer", 1.1f), 0);
  EXPECT_NEAR((Find("Trailer").transform.Position() - parked).Magnitude(), 0, 0.01f);
  EXPECT_TRUE(BodyOf("Trailer").isKinematic);
}

TEST_F(Recovery, PuttingBackACarUnhitchesItsTrailer) {
  Trailer& trailer = HitchAndSink(10);
  ASSERT_GT(UntilPutBack("Car", 11.1f), 0);
  EXPECT_FALSE(ManagerOf("Car").TheTrailer);
  EXPECT_FALSE(trailer.TargetVehicle);
}

}  // namespace
}  // namespace roam
