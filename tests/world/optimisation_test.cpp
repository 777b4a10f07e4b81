/*
 * Checks which objects the world manager and the per-object switches keep on as distances, cards,
 * cargo and the showroom change. A test creates objects at chosen distances, puts them in the
 * manager's lists, steps frames and then reads their active flags. The first frame brings a
 * refresh and later ones follow a second apart, so a change made in between shows only after
 * Refresh() or a long enough Run(). Objects, the showroom and the store live on through a test, so
 * each step starts from the state the last one left.
 */
#include "world/optimisation.h"

#include <gtest/gtest.h>

#include "../core/game_fixture.h"
#include "platform/scene/world.h"
#include "platform/store/store.h"
#include "progression/auto_shop.h"
#include "progression/challenge.h"
#include "progression/vehicle_price.h"
#include "progression/vehicle_shop.h"
#include "vehicles/shipment.h"
#include "vehicles/trailer.h"
#include "vehicles/vehicle_manager_old.h"
#include "world/distance_optimisation.h"
#include "world/env_optimisation.h"
#include "world/map_icon.h"

namespace roam {
namespace {

using namespace roam::platform;

// The player (a bare object tagged "Player") at the origin, the world manager on the game
// controller with the cargo component beside it, and whatever a test lists; nothing here
// has physics, so things stay where they are put.
class Activation : public ::testing::Test {
 protected:
  // The callback looks the controller up by tag and dereferences it, so GameWorld must have
  // created it before calling back. The player gets only a tag and a transform, which is all that
  // distances need.
  explicit Activation() {
    game = std::make_unique<testing::GameWorld>([](World& w) {
      w.CreateObject("ThePlayer").tag = "Player";
      Object& controller = *w.FindWithTag("GameController");
      controller.AddComponent<Shipment>();
      controller.AddComponent<Optimisation>();
    });
  }
  World& world() { return game->world; }
  Optimisation& Manager() {
    return *world().FindWithTag("GameController")->GetComponent<Optimisation>();
  }
  Object& Player() { return *world().FindAny("ThePlayer"); }
  // Names may repeat, as the tests create several objects called "Vehicle" or "Mesh"; hold on to
  // the returned reference instead of finding such an object by name.
  Object& Thing(const char* name, Vec3 at) {
    Object& thing = world().CreateObject(name);
    thing.transform.SetPosition(at);
    return thing;
  }
  // Frames at 50 per second; the manager refreshes in the first frame, then once a second.
  void Run(float seconds) { game->Run(seconds, 0.02f); }
  // Refresh() asks for 51 frames because 51 * 0.02 s = 1.02 s, one frame more than the manager's
  // one-second period.
  void Frames(int count) { game->Frames(count, 0.02f); }
  // From a refresh to just past the next one.
  void Refresh() { Frames(51); }

  std::unique_ptr<testing::GameWorld> game;
};

// Vehicles are set out along z and trailers along x, so both axes count in the distance. The pair
// 299.99 and 300 pins the limit as exclusive: at exactly 300 m an object is already off.
TEST_F(Activation, VehiclesAndTrailersAreOnStrictlyWithinThreeHundredMetres) {
  struct Case {
    float distance;
    bool on;
  };
  const Case cases[] = {{0, true}, {299, true}, {299.99f, true}, {300, false}, {1000, false}};
  for (const Case& c : cases) {
    // Both lists grow by one entry per case, so index i in either list belongs to cases[i] in the
    // checking loop below.
    Manager().Vehicles.push_back(&Thing("Vehicle", {0, 0, c.distance}));
    Object& trailer = Thing("Trailer", {c.distance, 0, 0});
    trailer.AddComponent<Trailer>();
    Manager().TheTrailers.push_back(&trailer);
  }
  Frames(1);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(::testing::Message() << cases[i].distance << " m");
    EXPECT_EQ(Manager().Vehicles[i]->ActiveSelf(), cases[i].on);
    EXPECT_EQ(Manager().TheTrailers[i]->ActiveSelf(), cases[i].on);
  }
  // Dist holds one measurement at a time, so after the pass it is the last one taken; the cases
  // end at 1000 m.
  EXPECT_FLOAT_EQ(Manager().Dist, 1000) << "the last trailer's distance";
}

TEST_F(Activation, TheSwitchFollowsThePlayerAtTheNextRefreshOnly) {
  Object& car = Thing("Car", {0, 0, 100});
  Manager().Vehicles.push_back(&car);
  Frames(1);
  ASSERT_TRUE(car.ActiveSelf());
  Player().transform.SetPosition({0, 0, -250});
  // The first frame ended at 0.02 s, so this stops at about 0.92 s, before the next refresh, and
  // the 0.2 s below carries on past it. The car is by then 100 + 250 = 350 m away, outside the
  // radius.
  Run(0.9f);
  EXPECT_TRUE(car.ActiveSelf()) << "no refresh yet";
  Run(0.2f);
  EXPECT_FALSE(car.ActiveSelf());
  // Switched off, it keeps its place and state and comes back where it was.
  Player().transform.SetPosition({0, 0, 0});
  Refresh();
  EXPECT_TRUE(car.ActiveSelf());
  EXPECT_EQ(car.transform.Position(), Vec3(0, 0, 100));
}

TEST_F(Activation, RepairShopsStayOnAnywhereAndMeasureTheirDistance) {
  Object& shop = Thing("Shop", {0, 0, 5000});
  shop.AddComponent<AutoShop>();
  Manager().Autos.push_back(&shop);
  Frames(1);
  // Switched off by hand so that the refresh has to turn the shop on again; without this the test
  // would also pass if the manager never touched it.
  shop.SetActive(false);
  Run(1.05f);
  EXPECT_TRUE(shop.ActiveSelf());
  EXPECT_FLOAT_EQ(shop.GetComponent<AutoShop>()->Dist, 5000);
}

// At 2000 m distance alone would switch the trailer off. Both conditions are needed to keep it on:
// it is hitched to a vehicle, and it is the shipment's active cargo.
TEST_F(Activation, TheCargoTrailerThePlayerTowsStaysOnAtAnyDistance) {
  Object& towing = Thing("Towing", {0, 0, 2000});
  Object& trailer = Thing("Trailer", {0, 0, 2000});
  Trailer& cargo = trailer.AddComponent<Trailer>();
  Manager().TheTrailers.push_back(&trailer);
  Shipment& shipment = *world().FindWithTag("GameController")->GetComponent<Shipment>();
  struct Case {
    const char* what;
    bool hitched;
    bool activeCargo;
    bool on;
  };
  for (const Case& c : {Case{"towed on a delivery", true, true, true},
                        Case{"hitched, another delivery", true, false, false},
                        Case{"the delivery's, unhitched", false, true, false}}) {
    SCOPED_TRACE(c.what);
    cargo.TargetVehicle = c.hitched ? &towing : nullptr;
    shipment.ActiveCargo = c.activeCargo ? &trailer : nullptr;
    Refresh();
    EXPECT_EQ(trailer.ActiveSelf(), c.on);
    // The trailer is the only object listed, so the flag left after the refresh is the one worked
    // out for it.
    EXPECT_EQ(Manager().OverrideDisable, c.on);
  }
}

TEST_F(Activation, IconsMoveOnlyWithTheRefreshAndKeepShowingASwitchedOffVehicle) {
  Object& car = Thing("Car", {0, 0, 100});
  car.AddComponent<VehicleManagerOld>();
  // The icon hangs below the car, and its arrow below that. The later check therefore uses
  // ActiveInHierarchy, which also depends on the parents, to show that switching the car off does
  // not take the icon with it.
  Object& holder = world().CreateObject("CarMapIcon", &car);
  MapIcon& icon = holder.AddComponent<MapIcon>();
  icon.TheP = &car;
  icon.ArrowPos = Vec3(0, 60, 0);
  icon.Arrow = &world().CreateObject("CarIcon", &holder);
  Manager().Vehicles.push_back(&car);
  Frames(1);
  Object& arrow = *icon.Arrow;
  // The arrow sits at the car's position plus ArrowPos: (0, 0, 100) + (0, 60, 0) = (0, 60, 100).
  EXPECT_EQ(arrow.transform.Position(), Vec3(0, 60, 100));

  car.transform.SetPosition({0, 0, 400});
  // This reaches about 0.52 s, before the second refresh; the 0.6 s below goes past it. That one
  // refresh both switches the car off, at 400 m, and moves its icon.
  Run(0.5f);
  EXPECT_EQ(arrow.transform.Position(), Vec3(0, 60, 100)) << "icons have no frame step";
  Run(0.6f);
  EXPECT_FALSE(car.ActiveSelf());
  EXPECT_TRUE(arrow.ActiveInHierarchy());
  EXPECT_EQ(arrow.transform.Position(), Vec3(0, 60, 400));
}

// A vehicle, far beyond the radius, with a price tag of vehicle 7 whose cards make it wanted
// everywhere: all its cards in and not yet bought, or exactly 3 cards (bought or not). A
// vehicle switched off must come back on once its cards are complete.
TEST_F(Activation, AVehicleWhoseCardsAreCompleteStaysOnAtAnyDistance) {
  struct Case {
    const char* what;
    bool collectible;
    int maxCards;
    int cards;
    int bought;
    bool on;
  };
  // Traced by the two rules: 4 cards and bought is neither exactly 3 nor unbought, so off; 10 of
  // 10 stays on only until bought; 3 of 10 is on although incomplete and bought, because the count
  // of 3 is enough by itself.
  const Case cases[] = {
      {"no cards", true, 3, 0, 0, false},
      {"two of three", true, 3, 2, 0, false},
      {"three of three, bought on the spot", true, 3, 3, 0, true},
      {"three, bought", true, 3, 3, 1, true},
      {"owned and marked 4", true, 3, 4, 1, false},
      {"all ten in, not bought", false, 10, 10, 0, true},
      {"all ten in, bought", false, 10, 10, 1, false},
      {"exactly three of ten, bought", false, 10, 3, 1, true},
  };
  Object& car = Thing("Car", {0, 0, 1000});
  VehiclePrice& price = BuildPriceTag(world(), car);
  price.WhichVehicle = 7;
  Manager().Vehicles.push_back(&car);
  Store& store = world().store();
  Frames(1);
  ASSERT_FALSE(car.ActiveSelf());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    price.IsCollectibleVehicle = c.collectible;
    price.MaxCards = c.maxCards;
    // The store keys start with the price tag's WhichVehicle, so 7 gives "7Cards" and "7Bought";
    // change the number in both places together.
    store.SetInt("7Cards", c.cards);
    store.SetInt("7Bought", c.bought);
    Refresh();
    EXPECT_EQ(car.ActiveSelf(), c.on);
    EXPECT_EQ(Manager().OverrideDisable, c.on);
    EXPECT_EQ(Manager().cardsCollected, c.cards);
    // Switched off again for the next case, as it would be at any distance.
    store.SetInt("7Cards", 0);
    store.SetInt("7Bought", 0);
    // No cards meets neither rule, so this refresh turns the car off. Without it a case expecting
    // "on" could pass merely because the case before had left the car on.
    Refresh();
    ASSERT_FALSE(car.ActiveSelf());
  }
}

// Each challenge is measured from its entry marker, not its root, and IsActiveChallenge keeps it
// on whatever the distance.
TEST_F(Activation, ChallengesAreOnWithinAHundredMetresOfTheirEntryOrWhileRunning) {
  std::vector<Challenge*> challenges;
  for (float distance : {99.0f, 101.0f}) {
    // The entry marker stands 50 m off the challenge's own origin: distances are its.
    Object& root = Thing("Challenge", {0, 0, distance - 50});
    Challenge& challenge = root.AddComponent<Challenge>();
    challenge.EnterChallengeHolder = &world().CreateObject("Entry", &root);
    // The first entry lies at (99 - 50) + 50 = 99 m and the second at 101 m, while the roots lie
    // at 49 m and 51 m. Measured from the roots both would be on, so the differing results prove
    // that the entry is used.
    challenge.EnterChallengeHolder->transform.SetLocalPosition({0, 0, 50});
    Manager().TheChallenges.push_back(&root);
    challenges.push_back(&challenge);
  }
  Frames(1);
  EXPECT_TRUE(challenges[0]->object().ActiveSelf());
  EXPECT_FALSE(challenges[1]->object().ActiveSelf());
  challenges[1]->IsActiveChallenge = true;
  Refresh();
  EXPECT_TRUE(challenges[1]->object().ActiveSelf()) << "running";
  challenges[1]->IsActiveChallenge = false;
  Refresh();
  EXPECT_FALSE(challenges[1]->object().ActiveSelf());
}

// The vehicle by the showroom's one is 1800 m from the player but 200 m from the shown vehicle;
// the one by the player is 50 m and 1950 m away. Opening the showroom therefore swaps which of
// them are on, and closing it swaps them back.
TEST_F(Activation, WithTheShowroomOpenDistancesAreMeasuredFromItsShownVehicle) {
  Object& shown = Thing("Shown", {0, 0, 2000});
  Object& byShown = Thing("ByShown", {0, 0, 1800});
  Object& byPlayer = Thing("ByPlayer", {0, 0, 50});
  Manager().Vehicles = {&shown, &byShown, &byPlayer};
  VehicleShop& shop = *VehicleShop::Of(world());
  shop.TheVehicles = {&byPlayer, &shown};
  Frames(1);
  EXPECT_FALSE(shown.ActiveSelf());
  EXPECT_TRUE(byPlayer.ActiveSelf());

  // The index counts in the shop's own list, where 1 is the shown vehicle; in the manager's list 1
  // would be its neighbour.
  shop.WhichVehicle = 1;
  shop.IsShop = true;
  Refresh();
  EXPECT_TRUE(shown.ActiveSelf());
  EXPECT_TRUE(byShown.ActiveSelf());
  EXPECT_FALSE(byPlayer.ActiveSelf());
  shop.IsShop = false;
  Refresh();
  EXPECT_FALSE(shown.ActiveSelf());
  EXPECT_TRUE(byPlayer.ActiveSelf());
}

// Coin groups and other per-object switches, evaluated by the manager's refreshes.
class Switches : public Activation {
 protected:
  // A coin group at `distance` north of the player: the switch on the group's root, the
  // coins and the marker below it.
  DistanceOptimisation& CoinGroup(float distance) {
    // The manager lists the group's root, which stays the measuring point, while the switch turns
    // its children on and off. The coins start on and the marker off, as a group never yet
    // evaluated.
    Object& group = Thing("CoinGroup", {0, 0, distance});
    DistanceOptimisation& sw = group.AddComponent<DistanceOptimisation>();
    sw.IsCoins = true;
    sw.TheCoins = &world().CreateObject("Coins", &group);
    sw.CoinShow = &world().CreateObject("CoinShow", &group);
    sw.CoinShow->SetActive(false);
    Manager().TheCoins.push_back(&group);
    return sw;
  }
  // A general-mode switch measuring the distance to `target`, switching `mesh`.
  DistanceOptimisation& Switch(Object& target, Object& mesh, bool reverse = false) {
    // The holder stands at the origin, so a result that depends on distance shows that the target
    // is measured. General switches go into the manager's TheCoins list too, since that is what
    // gets them evaluated.
    Object& holder = Thing("Switch", {});
    DistanceOptimisation& sw = holder.AddComponent<DistanceOptimisation>();
    sw.TargetTransform = &target;
    sw.TheMesh = &mesh;
    sw.ReverseDist = reverse;
    Manager().TheCoins.push_back(&holder);
    return sw;
  }
};

// The marker follows the state the coins had when an evaluation began, so it trails them by one.
// For the group at 150 m: coins off, then marker on, then, once the player is near, coins on, then
// marker off. At 250 m the marker stays hidden as well.
TEST_F(Switches, ACoinGroupOffBeyondItsRadiusShowsItsMarkerFromTheNextEvaluation) {
  DistanceOptimisation& near = CoinGroup(50);
  DistanceOptimisation& middle = CoinGroup(150);
  DistanceOptimisation& far = CoinGroup(250);
  Frames(1);
  EXPECT_EQ(middle.MinDist, 100) << "coin groups keep their own radius";
  EXPECT_TRUE(near.TheCoins->ActiveSelf());
  EXPECT_FALSE(near.CoinShow->ActiveSelf());
  EXPECT_FALSE(middle.TheCoins->ActiveSelf());
  EXPECT_FALSE(middle.CoinShow->ActiveSelf()) << "the group was on when this evaluation began";
  EXPECT_FALSE(far.TheCoins->ActiveSelf());
  EXPECT_FALSE(far.CoinShow->ActiveSelf());
  Refresh();
  EXPECT_TRUE(middle.CoinShow->ActiveSelf());
  EXPECT_FALSE(far.CoinShow->ActiveSelf());
  // Walking up to it: the group comes on, and its marker goes at the evaluation after.
  Player().transform.SetPosition({0, 0, 100});
  // The player is now 50 m from the middle group. Its marker is not checked until the following
  // refresh, because it goes one evaluation after the coins return.
  Refresh();
  EXPECT_TRUE(middle.TheCoins->ActiveSelf());
  Refresh();
  EXPECT_FALSE(middle.CoinShow->ActiveSelf());
  EXPECT_TRUE(far.CoinShow->ActiveSelf()) << "150 m out: in marker range";
}

TEST_F(Switches, AGeneralSwitchKeepsItsMeshOnToThreeHundredMetresOrReversedBeyond) {
  Object& target = Thing("Target", {});
  struct Case {
    bool reverse;
    float distance;
    bool on;
  };
  // Both limits are inclusive on the "on" side: a plain switch is still on at exactly 300 m,
  // unlike a listed vehicle, and a reversed one is already on at exactly 100 m.
  const Case cases[] = {
      {false, 300, true}, {false, 300.5f, false}, {true, 99.5f, false}, {true, 100, true}};
  std::vector<DistanceOptimisation*> switches;
  for (const Case& c : cases) {
    Object& mesh = Thing("Mesh", {});
    switches.push_back(&Switch(target, mesh, c.reverse));
  }
  Frames(1);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(::testing::Message() << (c.reverse ? "reversed, " : "") << c.distance << " m");
    // Switch() never sets MinDist, so these are the values the component has taken for its mode by
    // the end of the first frame.
    EXPECT_EQ(switches[i]->MinDist, c.reverse ? 100 : 300);
    Player().transform.SetPosition({0, 0, c.distance});
    Refresh();
    EXPECT_EQ(switches[i]->TheMesh->ActiveSelf(), c.on);
  }
}

// The car is the switched mesh and carries the price tag; the target serves only for the distance.
// At 1000 m the mesh is off unless one of the two exceptions holds, and each is tried from an off
// state.
TEST_F(Switches, AGeneralSwitchKeepsItsMeshOnWhileTheShowroomIsOpenOrItsCardsAreComplete) {
  Object& target = Thing("Target", {0, 0, 1000});
  Object& car = Thing("Car", {0, 0, 1000});
  VehiclePrice& price = BuildPriceTag(world(), car);
  price.WhichVehicle = 5;
  price.MaxCards = 3;
  DistanceOptimisation& sw = Switch(target, car);
  Frames(1);
  EXPECT_FALSE(car.ActiveSelf());
  VehicleShop::Of(world())->IsShop = true;
  Refresh();
  EXPECT_TRUE(car.ActiveSelf()) << "the showroom is open";
  VehicleShop::Of(world())->IsShop = false;
  Refresh();
  EXPECT_FALSE(car.ActiveSelf());
  world().store().SetInt("5Cards", 3);
  Refresh();
  EXPECT_TRUE(car.ActiveSelf()) << "its cards are complete";
  EXPECT_EQ(sw.cardsCollected, 3);
}

// The store is filled inside the setup callback so that the values are there when the switch
// starts. Nothing lists this switch with a manager, so the count goes from 3 to 4 by the
// component's own doing. A count of 4 no longer meets the "exactly 3" rule, so a bought vehicle
// stops being kept on at any distance.
TEST(DistanceOptimisationTest, ABoughtVehicleCountsFourCardsFromTheNextStart) {
  for (const int bought : {0, 1}) {
    SCOPED_TRACE(bought ? "bought" : "not bought");
    testing::GameWorld game([bought](World& w) {
      w.store().SetInt("5Cards", 3);
      w.store().SetInt("5Bought", bought);
      Object& car = w.CreateObject("Car");
      BuildPriceTag(w, car).WhichVehicle = 5;
      Object& holder = w.CreateObject("Switch");
      DistanceOptimisation& sw = holder.AddComponent<DistanceOptimisation>();
      sw.TargetTransform = &car;
      sw.TheMesh = &car;
    });
    game.Frames(1);
    EXPECT_EQ(game.world.store().GetInt("5Cards"), bought ? 4 : 3);
  }
}

TEST_F(Switches, AGeneralSwitchKeepsTheTowedCargoTrailerOn) {
  Object& target = Thing("Target", {0, 0, 1000});
  Object& trailer = Thing("Trailer", {0, 0, 1000});
  Trailer& cargo = trailer.AddComponent<Trailer>();
  DistanceOptimisation& sw = Switch(target, trailer);
  // Half a second covers the first refresh but not the second. The test never sets IsTrailer; the
  // switch finds it out from the Trailer component on its mesh.
  Run(0.5f);
  EXPECT_TRUE(sw.IsTrailer);
  EXPECT_FALSE(trailer.ActiveSelf());
  cargo.TargetVehicle = &target;
  world().FindWithTag("GameController")->GetComponent<Shipment>()->ActiveCargo = &trailer;
  Refresh();
  EXPECT_TRUE(sw.OverrideDisable);
  EXPECT_TRUE(trailer.ActiveSelf());
}

// EnvOptimisation is in none of the manager's lists and keeps its own, slower check of about three
// seconds, reading the distance setting anew each time. With 500 m the group at 400 m is on and
// the one at 500.5 m off.
TEST_F(Activation, SceneryFollowsTheObjectDistanceSettingAtTheNextCheck) {
  Object& scenery = Thing("Scenery", {});
  EnvOptimisation& env = scenery.AddComponent<EnvOptimisation>();
  Object& near = Thing("Near", {0, 0, 400});
  Object& far = Thing("Far", {0, 0, 500.5f});
  env.TheGroups = {&near, &far};
  world().store().SetFloat("ObjectDistance", 500);
  Frames(1);
  EXPECT_EQ(env.MinDist, 500);
  EXPECT_TRUE(near.ActiveSelf());
  EXPECT_FALSE(far.ActiveSelf());

  world().store().SetFloat("ObjectDistance", 300);
  // The run ends at about 2.92 s, still before the second check; the next 0.2 s goes past it, and
  // 400 m is then beyond the new 300 m.
  Run(2.9f);
  EXPECT_TRUE(near.ActiveSelf()) << "between checks";
  Run(0.2f);
  EXPECT_FALSE(near.ActiveSelf());
  world().store().SetFloat("ObjectDistance", 600);
  Run(3);
  EXPECT_TRUE(near.ActiveSelf());
  EXPECT_TRUE(far.ActiveSelf());
}

}  // namespace
}  // namespace roam
