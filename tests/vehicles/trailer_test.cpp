/*
 * Drives trailers through hitching, towing, delivery pay and job choice in a world stepped frame
 * by frame. A shared fixture builds a car and puts the Shipment on the game controller; the
 * fixtures derived from it add trailers and helpers. Tests move objects into place, tap keys or
 * call the manager's buttons, step some frames, then compare the state on the trailer, the car's
 * manager and the game manager. Order matters: the player has to board before a hitch is possible,
 * and a job needs one priced frame before its destination comes into reach. The petrol test at the
 * end builds a smaller world of its own.
 */
#include "vehicles/trailer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "characters/the_cam.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_system.h"
#include "platform/ui/text.h"
#include "vehicle_fixture.h"
#include "vehicles/shipment.h"
#include "vehicles/trailer_prefabs.h"
#include "vehicles/vehicle_prefabs.h"
#include "world/particles.h"

namespace roam {
namespace {

using namespace roam::platform;

// Where the car stands (facing north) and how far behind its pull point a trailer waits.
const Vec3 kCarAt{0, 0.5f, 20};

// A car on flat ground with trailers behind it and the Shipment on the game controller,
// whose lumber list is `lumber` (positions on the ground).
class TrailerWorld : public testing::VehicleWorld {
 protected:
  // Both arguments are captured by copy, so the setup callback does not lean on the caller's
  // temporaries. `extra` runs last, when the car and the Shipment with its lumber list already
  // exist. The half second afterwards lets bodies settle and gives a cargo trailer its first job.
  void BuildWith(const std::vector<Vec3>& lumber, const std::function<void(World&)>& extra = {}) {
    Build([lumber, extra](World& w) {
      BuildControllerCar(w, "Car", kCarAt);
      Shipment& shipment = w.FindWithTag("GameController")->AddComponent<Shipment>();
      for (std::size_t i = 0; i < lumber.size(); ++i) {
        Object& place = w.CreateObject("Lumber" + std::to_string(i));
        // A trailer sent to a pick-up point takes that point's position, so the place is lifted
        // from the ground to hitch height. PickupIndex relies on this when it matches the two
        // within 0.01 m.
        place.transform.SetPosition(lumber[i] + Vec3(0, kTrailerHitchHeight, 0));
        shipment.LumberLocations.push_back(&place);
      }
      if (extra) extra(w);
    });
    Run(0.5f);
  }

  Vec3 PullPoint() { return ManagerOf("Car").GrapplePullPoint->transform.Position(); }
  Trailer& TrailerOf(const char* name) { return *Find(name).GetComponent<Trailer>(); }
  Shipment& Ship() { return *world().FindWithTag("GameController")->GetComponent<Shipment>(); }
  // Stands the trailer with its hitch `gap` metres behind the car's pull point.
  void PlaceBehind(const char* name, float gap, float sideways = 0) {
    // The offset is in world axes, so -z means behind only while the car still faces north. The
    // frame that follows lets the trailer measure its new distance and the manager renew its
    // offer.
    Find(name).transform.SetPosition(PullPoint() + Vec3(sideways, 0, -gap));
    Frames(1);
  }
  void BoardCar() {
    StandBeside("Car");
    Frames(2);
    Tap("Y");
    ASSERT_TRUE(player->InVehicle);
  }
  // Y both boards and leaves, so the check of InVehicle tells which of the two the key press did.
  void LeaveCar() {
    Run(2);
    Tap("Y");
    Frames(2);
    ASSERT_FALSE(player->InVehicle);
  }
  // A job `length` metres long whose destination ends up `gap` metres beside the trailer.
  // It is priced first with the destination out of reach, as a real job always is, since
  // a delivery pays the price of the frame before.
  Object& GiveJob(Trailer& trailer, float gap, float length) {
    Object& drop = world().CreateObject("Drop");
    const Vec3 away(30, 0, 0);
    // With a gap of 4.9 the drop first stands 34.9 m to the side, so the frame below prices the
    // job without delivering it.
    drop.transform.SetPosition(trailer.transform().Position() + Vec3(gap, 0, 0) + away);
    trailer.CurrentTarget = &drop;
    // The start is laid out from the destination, not from the trailer, so the job keeps its
    // length whatever the gap. A length of 10.5 gives a price of 10.5 * 50 = 525.
    trailer.StartPos = drop.transform.Position() + Vec3(0, 0, length);
    Frames(1);
    // Start and destination shift by the same vector, which brings the drop into place without
    // changing the job's length or price.
    drop.transform.SetPosition(drop.transform.Position() - away);
    trailer.StartPos = trailer.StartPos - away;
    return drop;
  }
};

// A plain trailer and a second one, both parked behind the car.
class Hitching : public TrailerWorld {
 protected:
  // The trailers stand 10 m apart sideways, so Second stays out of reach while First is brought to
  // the hitch.
  void SetUp() override {
    BuildWith({}, [](World& w) {
      BuildTrailer(w, "First", Vec3(0, 1, 5));
      BuildTrailer(w, "Second", Vec3(10, 1, 5));
    });
  }
};

// Takes one trailer through the cases in order: near but on foot, driving but too far, driving and
// near, then hitched. The gaps 5.3 and 4.7 bracket the reach with enough room for the small drift
// of a settling car.
TEST_F(Hitching, OfferedOnlyWithinMinDistOfThePullPointAndOnlyWhileDriving) {
  PlaceBehind("First", 3);
  EXPECT_FALSE(Manager().TrailerToBe) << "on foot nothing is offered";
  Tap("K");
  EXPECT_FALSE(ManagerOf("Car").TheTrailer) << "on foot the key does nothing";

  BoardCar();
  PlaceBehind("First", 5.3f);
  EXPECT_NEAR(TrailerOf("First").Distance, 5.3f, 0.05f);
  EXPECT_FALSE(Manager().TrailerToBe);
  Tap("K");
  EXPECT_FALSE(ManagerOf("Car").TheTrailer) << "beyond MinDist";

  PlaceBehind("First", 4.7f);
  EXPECT_EQ(Manager().TrailerToBe.Get(), &Find("First"));
  Tap("K");
  Trailer& first = TrailerOf("First");
  // Hitching links both sides: the car's manager points to the trailer and the trailer points to
  // the car. Code that changes one link must keep the other in step.
  EXPECT_EQ(ManagerOf("Car").TheTrailer.Get(), &Find("First"));
  EXPECT_EQ(first.TargetVehicle.Get(), &Find("Car"));
  ASSERT_TRUE(first.TheJoint);
  EXPECT_EQ(first.TheJoint->connectedBody.Get(), Find("Car").GetComponent<RigidBody>());
  // The twist axis is vertical, so the twist limits bound how far the trailer swings left or right
  // behind the car.
  EXPECT_EQ(first.TheJoint->axis, Vec3(0, 1, 0));
  EXPECT_TRUE(first.TheJoint->enableProjection);
  EXPECT_EQ(first.TheJoint->lowTwistLimit, first.TargetPropJoint->lowTwistLimit);
  EXPECT_EQ(first.TheJoint->highTwistLimit, first.TargetPropJoint->highTwistLimit);
  // One frame earlier the trailer stood 4.7 m away, so a gap under 0.1 m means that hitching
  // itself moves it rather than the joint dragging it in.
  EXPECT_LT(Distance(first.transform().Position(), PullPoint()), 0.1f) << "moved onto the hitch";
  Frames(1);
  EXPECT_FALSE(Manager().TrailerToBe) << "a hitched trailer is not offered";
  EXPECT_TRUE(Manager().TrailerOn);

  // A second trailer in reach is offered, but the car already tows one.
  PlaceBehind("Second", 4, 2.5f);
  // 4 m back and 2.5 m aside is sqrt(16 + 6.25) = 4.72 m from the pull point, still inside the
  // reach. An offer therefore depends on distance and driving, not on whether the car is free.
  EXPECT_EQ(Manager().TrailerToBe.Get(), &Find("Second"));
  Manager().EngageTrailer();
  EXPECT_EQ(ManagerOf("Car").TheTrailer.Get(), &Find("First"));
  EXPECT_FALSE(TrailerOf("Second").TargetVehicle);
}

TEST_F(Hitching, TowsAlongAndLetsGoOnUnhitchWithTheJointGoneAFrameLater) {
  BoardCar();
  PlaceBehind("First", 2);
  Manager().EngageTrailer();  // the hitch button
  RigidBody& car = *Find("Car").GetComponent<RigidBody>();
  const float startZ = Find("First").transform.Position().z;
  for (int i = 0; i < 50; ++i) {
    // The speed is set anew each frame so that friction and the load cannot wear it down. Fifty
    // frames of 0.02 s at 4 m/s carry the car about 4 m, a metre more than the check below asks
    // for.
    car.SetVelocity(Vec3(0, 0, 4));
    Frames(1);
  }
  Trailer& first = TrailerOf("First");
  EXPECT_LT(Distance(first.transform().Position(), PullPoint()), 0.15f) << "follows the car";
  EXPECT_GT(first.transform().Position().z - startZ, 3) << "came along";

  // Letting go happens in stages: the links between car and trailer and the joint's connected body
  // clear at once, TheJoint empties a frame later, and the component has left the object a frame
  // after that. Code that reads TheJoint straight after unhitching still finds one.
  Manager().DisEngageTrailer();  // the unhitch button
  EXPECT_FALSE(ManagerOf("Car").TheTrailer);
  EXPECT_FALSE(first.TargetVehicle);
  ASSERT_TRUE(first.TheJoint) << "the joint goes on the next frame";
  EXPECT_FALSE(first.TheJoint->connectedBody);
  Frames(1);
  EXPECT_FALSE(first.TheJoint);
  Frames(1);
  EXPECT_FALSE(Find("First").GetComponent<CharacterJoint>());
  EXPECT_EQ(Manager().TrailerToBe.Get(), &Find("First")) << "within reach again";

  // The L key unhitches too, and K hitches again with a new joint.
  Tap("K");
  EXPECT_EQ(ManagerOf("Car").TheTrailer.Get(), &Find("First"));
  ASSERT_TRUE(first.TheJoint);
  Tap("L");
  EXPECT_FALSE(ManagerOf("Car").TheTrailer);
}

// The camera takes the trailer's anchor while one is hitched.
TEST_F(Hitching, TheCameraGlidesToTheTrailersAnchor) {
  BoardCar();
  PlaceBehind("First", 2);
  Manager().EngageTrailer();
  TheCam& cam = *world().FindWithTag("MainCamera")->GetComponentInChildren<TheCam>();
  ASSERT_FALSE(cam.trailerPos.empty());
  // The camera moves gradually, so it gets four seconds to arrive, and the check still allows half
  // a metre.
  Run(4);
  // The trailer's trailerpos is an index into the camera's own list of anchors, which is why an
  // empty list ends the test beforehand.
  const Object& anchor = *cam.trailerPos[static_cast<std::size_t>(TrailerOf("First").trailerpos)];
  EXPECT_LT(Distance(cam.Cam->transform.Position(), anchor.transform.Position()), 0.5f);
}

// The dust under a trailer flies only while it is on its hitch.
TEST_F(Hitching, TrailerDustIsLiveOnlyOnTheHitch) {
  Object& emitter = world().CreateObject("Dust", &Find("First"));
  Particles& dust = emitter.AddComponent<Particles>();
  ParticleSystem& system = emitter.AddComponent<ParticleSystem>();
  Frames(1);
  // The trailer moves and the simulation speed starts at 1, so the 0 found below comes from being
  // off the hitch and not from standing still.
  Find("First").GetComponent<RigidBody>()->SetVelocity(Vec3(0, 0, 3));
  system.simulationSpeed = 1;
  dust.ManualUpdate();
  EXPECT_EQ(system.simulationSpeed, 0) << "off the hitch: frozen";

  BoardCar();
  PlaceBehind("First", 2);
  Manager().EngageTrailer();
  Find("Car").GetComponent<RigidBody>()->SetVelocity(Vec3(0, 0, 3));
  Frames(1);
  dust.ManualUpdate();
  dust.ManualUpdate();
  EXPECT_TRUE(system.IsPlaying());
  // The emission rate is ten times the measured speed: at 3 m/s that would be 30 particles per
  // second. The check on Speed below keeps this from passing with both values at zero.
  EXPECT_NEAR(system.emissionRateOverTime, dust.Speed * 10, 1e-3f);
  EXPECT_GT(dust.Speed, 2);
}

// A lumber trailer hitched behind the car, its job set by the test.
class Delivery : public TrailerWorld {
 protected:
  void SetUp() override {
    // The four places lie more than 150 m from the car, so the jump to the next pick-up after a
    // delivery is easily told from ordinary movement.
    BuildWith({{100, 0, -100}, {-100, 0, -100}, {100, 0, 200}, {-100, 0, 200}},
              [](World& w) { BuildTrailer(w, "Cargo", Vec3(0, 1, 5), {}, TrailerCargo::Lumber); });
  }
  Trailer& Cargo() { return TrailerOf("Cargo"); }
  void Hitch() {
    BoardCar();
    PlaceBehind("Cargo", 2);
    Tap("K");
    ASSERT_TRUE(Cargo().TargetVehicle);
    Run(1);  // settle on the hitch
  }
  int Money() { return world().store().GetInt("TotalMoney"); }
  int PaymentSounds() { return world().GetService<AudioSystem>().CountStarts("payment"); }
  // Counts log lines by their exact wording, so a change to that message would read as no advert
  // shown.
  int AdvertsShown() {
    int shown = 0;
    for (const std::string& line : world().log().Lines())
      if (line.find("advert shown: interstitial") != std::string::npos) ++shown;
    return shown;
  }
};

TEST_F(Delivery, PaysTheRoundedPriceWithin5mOnlyWhileTheTowingCarIsDriven) {
  struct Case {
    float gap;
    bool leaveFirst;
    int paid;
  };
  // 4.9 and 5.1 bracket the 5 m range. The third case repeats the paying gap and changes nothing
  // but the driver, so its zero is due to the player being on foot.
  for (const Case c : {Case{4.9f, false, 525}, Case{5.1f, false, 0}, Case{4.9f, true, 0}}) {
    SCOPED_TRACE(::testing::Message() << "gap " << c.gap << (c.leaveFirst ? " on foot" : ""));
    TearDown();
    // Gives each case a fresh world: Build constructs a new GameWorld and assigning it to `game`
    // destroys the old one. Money, sounds and log lines thus start from zero, which the 0 expected
    // right after a paid case depends on.
    SetUp();
    Hitch();
    if (c.leaveFirst) LeaveCar();
    const Object& drop = GiveJob(Cargo(), c.gap, 10.5f);
    Frames(3);
    EXPECT_EQ(Money(), c.paid);
    EXPECT_EQ(PaymentSounds(), c.paid ? 1 : 0);
    EXPECT_EQ(AdvertsShown(), c.paid ? 1 : 0);
    if (c.paid) {
      EXPECT_FALSE(Cargo().TargetVehicle) << "unhitched on delivery";
      EXPECT_FALSE(ManagerOf("Car").TheTrailer);
      // The finished destination is kept as PrevTarget, and the next job must not go there again.
      EXPECT_EQ(Cargo().PrevTarget.Get(), &drop);
      EXPECT_NE(Cargo().CurrentTarget.Get(), &drop);
      EXPECT_GT(Distance(Cargo().transform().Position(), drop.transform.Position()), 50)
          << "moved on to its next pick-up point";
    } else {
      EXPECT_EQ(Cargo().Price, 525);
      EXPECT_EQ(Cargo().PriceText->text, "525");
    }
  }
}

TEST_F(Delivery, PriceFollowsTheJobLengthAndShowsGrouped) {
  Hitch();
  // A gap of 40 m keeps the cargo out of delivery range, so the job stays open while its price is
  // read.
  GiveJob(Cargo(), 40, 10.5f);
  Frames(1);
  EXPECT_EQ(Cargo().PriceText->text, "525");
  // Moving the start alone changes the length and leaves the destination where it is. 1234.56 * 50
  // = 61,728, which is large enough to need the separator.
  Cargo().StartPos = Cargo().CurrentTarget->transform.Position() + Vec3(0, 0, 1234.56f);
  Frames(1);
  EXPECT_EQ(Cargo().PriceText->text, "61,728");
}

TEST_F(Delivery, TowingSetsTheWaypointAndUnhitchingClearsIt) {
  BoardCar();
  PlaceBehind("Cargo", 2);
  Frames(1);
  EXPECT_FALSE(Ship().OnMission);
  EXPECT_TRUE(Cargo().PriceDetailsDisplay->ActiveSelf()) << "the player is near";
  // Set to some object beforehand so that the check below can see it being cleared.
  Manager().HuntVehicleCards = &Find("Car");
  Tap("K");
  Frames(2);
  EXPECT_TRUE(Ship().OnMission);
  EXPECT_EQ(Ship().ActiveCargo.Get(), &Find("Cargo"));
  EXPECT_EQ(Manager().MapLocation, Cargo().CurrentTarget->transform.Position());
  EXPECT_FALSE(Manager().HuntVehicleCards) << "the delivery takes the waypoint";
  EXPECT_FALSE(Cargo().PriceDetailsDisplay->ActiveSelf()) << "no board while on a delivery";

  Tap("L");
  Frames(1);
  EXPECT_FALSE(Ship().OnMission);
  // A zero vector stands for no waypoint.
  EXPECT_EQ(Manager().MapLocation, Vec3());
  Frames(1);
  Tap("K");
  Frames(2);
  EXPECT_EQ(Manager().MapLocation, Cargo().CurrentTarget->transform.Position());

  Tap("L");
  // The player is still aboard and rides along, about 130 m from the cargo. No delivery is running
  // after the L key, so distance alone has to hide the board.
  Find("Car").transform.SetPosition(Vec3(0, 0.5f, 150));
  Frames(2);
  EXPECT_FALSE(Cargo().PriceDetailsDisplay->ActiveSelf()) << "far from the player";
}

// Job choice straight through AssignNewLoc, the player standing at the origin.
class JobChoice : public TrailerWorld {
 protected:
  // BuildWith has already stepped the world, so the trailer holds a first job chosen under its own
  // default limits. The window set here counts from the next AssignNewLoc.
  void Make(const std::vector<Vec3>& lumber, float minDist, float maxDist) {
    BuildWith(lumber, [](World& w) {
      BuildTrailer(w, "Cargo", Vec3(0, 1, -50), {}, TrailerCargo::Lumber);
    });
    player->transform().SetPosition(Vec3(0, 1, 0));
    Trailer& trailer = TrailerOf("Cargo");
    trailer.MinTransportDist = minDist;
    trailer.MaxTransportDist = maxDist;
  }
  int IndexOf(const Object* place) {
    const auto& list = Ship().LumberLocations;
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i].Get() == place) return static_cast<int>(i);
    return -1;
  }
  // Finds the pick-up by where the trailer stands, or gives -1 when it stands at none of the
  // places.
  int PickupIndex() {
    const auto& list = Ship().LumberLocations;
    for (std::size_t i = 0; i < list.size(); ++i)
      if (Distance(list[i]->transform.Position(), TrailerOf("Cargo").transform().Position()) <
          0.01f)
        return static_cast<int>(i);
    return -1;
  }
};

TEST_F(JobChoice, EachJobMovesOnFromTheLastDestinationAndPickUp) {
  // The window from 0 to 10000 m admits every place, leaving just the rules against repeats. Of
  // five places, four remain for the destination and at least three for the pick-up, so the rules
  // can be met each time.
  Make({{30, 0, 0}, {-30, 0, 0}, {0, 0, 30}, {0, 0, -30}, {30, 0, 30}}, 0, 10000);
  Trailer& trailer = TrailerOf("Cargo");
  int lastDestination = IndexOf(trailer.CurrentTarget.Get());
  int lastPickup = PickupIndex();
  ASSERT_GE(lastDestination, 0) << "the first frame gave it a job";
  std::set<int> destinations;
  for (int job = 0; job < 40; ++job) {
    trailer.AssignNewLoc();
    const int destination = IndexOf(trailer.CurrentTarget.Get());
    const int pickup = PickupIndex();
    EXPECT_NE(destination, lastDestination);
    EXPECT_NE(pickup, destination);
    EXPECT_NE(pickup, lastPickup);
    EXPECT_EQ(trailer.StartPos, trailer.transform().Position());
    destinations.insert(destination);
    lastDestination = destination;
    lastPickup = pickup;
  }
  EXPECT_EQ(destinations.size(), 5u) << "every place gets its turn";
}

TEST_F(JobChoice, DestinationsKeepToTheDistanceWindowAndTheNearestStandsInWhenNoneFits) {
  // From the player: 100 m, 300 m and 600 m; only the 300 m one lies in [200, 400].
  Make({{100, 0, 0}, {300, 0, 0}, {600, 0, 0}}, 200, 400);
  Trailer& trailer = TrailerOf("Cargo");
  std::vector<int> chosen;
  for (int job = 0; job < 4; ++job) {
    trailer.AssignNewLoc();
    chosen.push_back(IndexOf(trailer.CurrentTarget.Get()));
  }
  // The 300 m place may not follow itself: the 100 m place is then nearest the window.
  const int first = chosen[0];
  // The job given during the build decides the start: if it already went to the 300 m place the
  // first choice here is the 100 m one, otherwise it is the 300 m one.
  ASSERT_TRUE(first == 0 || first == 1);
  // The choices alternate, such as 1, 0, 1, 0. The 100 m place is 100 m short of the window and
  // the 600 m place 200 m past it, so the latter does not stand in.
  for (std::size_t i = 1; i < chosen.size(); ++i) EXPECT_EQ(chosen[i], chosen[i - 1] == 1 ? 0 : 1);
}

TEST_F(JobChoice, ListsThatCannotMeetTheRulesStillGiveAJob) {
  struct Case {
    const char* what;
    std::vector<Vec3> lumber;
  };
  const Case cases[] = {{"one place", {{300, 0, 0}}}, {"two places", {{300, 0, 0}, {-300, 0, 0}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    Make(c.lumber, 200, 400);
    Trailer& trailer = TrailerOf("Cargo");
    for (int job = 0; job < 5; ++job) {
      trailer.AssignNewLoc();
      ASSERT_TRUE(trailer.CurrentTarget);
      const int pickup = PickupIndex();
      ASSERT_GE(pickup, 0);
      // With a single place the pick-up and the destination have to coincide, so the two are
      // compared just for the longer list.
      if (c.lumber.size() == 2) {
        EXPECT_NE(pickup, IndexOf(trailer.CurrentTarget.Get())) << "never picked up where it goes";
      }
    }
    Frames(2);  // and the game goes on
  }
}

TEST(TrailerPetrol, PetrolGoesFromAFactoryToARepairShop) {
  testing::GameWorld game([](World& w) {
    BuildPlayerWithCamera(w);
    Shipment& shipment = w.FindWithTag("GameController")->AddComponent<Shipment>();
    for (int i = 0; i < 3; ++i) {
      Object& factory = w.CreateObject("Factory" + std::to_string(i));
      // Factories lie along x at 50, 100 and 150 and shops along z at 300, 600 and 900, so a
      // position alone tells which kind of place it is.
      factory.transform.SetPosition(Vec3(50.0f * static_cast<float>(i + 1), 1, 0));
      shipment.PetrolFactoryLocs.push_back(&factory);
      Object& shop = w.CreateObject("Shop" + std::to_string(i));
      shop.transform.SetPosition(Vec3(0, 1, 300.0f * static_cast<float>(i + 1)));
      shipment.AutoShopLocs.push_back(&shop);
    }
    BuildTrailer(w, "Petrol", Vec3(0, 1, -20), {}, TrailerCargo::Petrol);
  });
  game.Frames(1);
  const Trailer& petrol = *game.world.Find("Petrol")->GetComponent<Trailer>();
  ASSERT_TRUE(petrol.CurrentTarget);
  // Searching backwards from position 0 can match only at the start, so this tests that the name
  // begins with Shop.
  EXPECT_EQ(petrol.CurrentTarget->name.rfind("Shop", 0), 0u);
  const Vec3 at = petrol.transform().Position();
  EXPECT_NEAR(at.z, 0, 1e-3f) << "at a factory";
  // The remainder is near zero because the trailer takes the factory's position unchanged; an x
  // slightly under 50 would leave almost 50.
  EXPECT_NEAR(std::fmod(at.x, 50.0f), 0, 1e-3f);
  EXPECT_LT(Distance(petrol.StartPos, at), 0.01f);
  // From the factory at x 50 to the shop at z 300 is 304.14 m, or 15,206.9 in price. The tolerance
  // of 0.5 covers rounding to a whole amount.
  EXPECT_NEAR(petrol.Price, Distance(at, petrol.CurrentTarget->transform.Position()) * 50, 0.5f);
}

}  // namespace
}  // namespace roam
