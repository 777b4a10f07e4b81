/*
 * Runs coins in small simulated worlds and judges pickups by the stored "TotalMoney" balance, the
 * number of "coin" sounds started and the coin's own IsDead flag. Touches reach a coin by three
 * routes: the stub collector, the player's own trigger handling and a car with VehicleManagerOld.
 * The last two tests skip the touch, call Pickup directly and follow the coin through flight,
 * shrinking and return. Tests that reach into a component run one frame first, then advance the
 * world by seconds with Run.
 */
#include "progression/coin.h"

#include <gtest/gtest.h>

#include "../core/game_fixture.h"
#include "characters/character_prefabs.h"
#include "characters/player.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/plane_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "vehicles/vehicle_manager_old.h"

namespace roam {
namespace {

using namespace roam::platform;
using roam::testing::GameWorld;

// Stands in for the two collectors: a body of three colliders (like a car) that performs
// the coin pickup on whatever its colliders touch, with the coin sound or silently.
class CoinCollector : public Component {
  ROAM_COMPONENT(CoinCollector)
 public:
  bool withSound = false;
  void OnTriggerEnter(Collider& other) override {
    GameManager* manager = nullptr;
    // With a null manager CollectCoin pays without a sound, so the lookup is made just for the
    // sounding variant.
    if (withSound) manager = world().FindWithTag("GameController")->GetComponent<GameManager>();
    CollectCoin(other, manager);
  }
};

Object& BuildCollector(World& world, Vec3 position, bool withSound) {
  Object& body = world.CreateObject("Collector");
  body.transform.SetPosition(position);
  RigidBody& rigid = body.AddComponent<RigidBody>();
  rigid.useGravity = false;
  // The boxes are 0.5 wide and 0.6 apart, which leaves gaps of 0.1 between three separate
  // colliders. One pass can therefore touch the same coin more than once, yet must pay 1000 and
  // not 2000 or 3000.
  for (float x : {-0.6f, 0.0f, 0.6f}) {
    Object& part = world.CreateObject("Part", &body);
    part.transform.SetLocalPosition(Vec3(x, 0, 0));
    part.AddComponent<BoxCollider>().size = Vec3(0.5f, 0.5f, 0.5f);
  }
  body.AddComponent<CoinCollector>().withSound = withSound;
  return body;
}

int CoinSounds(World& world) {
  return world.GetService<AudioSystem>().CountStarts("coin");
}

TEST(CoinTest, DrivingThroughPaysOnceWithTheSoundAndWalkingThroughPaysSilently) {
  for (bool withSound : {true, false}) {
    GameWorld game([withSound](World& w) {
      BuildCoin(w, Vec3(0, 1, 0));
      BuildCollector(w, Vec3(0, 1, -4), withSound);
    });
    game.Frames(1);
    // From z = -4 at speed 4 the body reaches the coin after about 1 s and is near z = 4 when the
    // 2 s end, well before the coin could respawn and pay again.
    game.world.Find("Collector")->GetComponent<RigidBody>()->SetVelocity(Vec3(0, 0, 4));
    game.Run(2);
    EXPECT_EQ(game.world.store().GetInt("TotalMoney"), 1000) << withSound;
    EXPECT_EQ(CoinSounds(game.world), withSound ? 1 : 0);
    EXPECT_TRUE(game.world.Find("Coin")->GetComponent<Coin>()->IsDead);
  }
}

// The player walks into coins through its own trigger handling, silently; riding, the
// player's body leaves coins to the vehicle.
TEST(CoinTest, PlayerOnFootCollectsSilentlyAndNotWhileInAVehicle) {
  for (bool riding : {false, true}) {
    GameWorld game([](World& w) {
      w.CreateObject("Ground").AddComponent<PlaneCollider>();
      BuildPlayerCharacter(w).transform.SetPosition(Vec3(0, 1, 0));
      BuildCoin(w, Vec3(0, 1, 6));
      w.CreateObject("Car");
    });
    game.Frames(1);
    Object& player = *game.world.FindWithTag("Player");
    if (riding) player.GetComponent<Player>()->TheVehicle = game.world.Find("Car");
    game.Frames(2);
    // The coin is built 6 m away and moved onto the player here, after TheVehicle is set, so that
    // the touch happens in the state under test.
    game.world.Find("Coin")->transform.SetPosition(player.transform.Position());
    game.Run(0.5f);
    EXPECT_EQ(game.world.store().GetInt("TotalMoney"), riding ? 0 : 1000) << riding;
    EXPECT_EQ(CoinSounds(game.world), 0);
  }
}

// A vehicle collects coins only while the player drives it; traffic passes through.
TEST(CoinTest, VehicleCollectsWithTheSoundOnlyWhenThePlayerDrives) {
  for (bool playerDrives : {true, false}) {
    GameWorld game([](World& w) {
      Object& player = w.CreateObject("ThePlayer");
      player.tag = "Player";
      player.AddComponent<Player>();
      BuildCoin(w, Vec3(0, 1, 0));
      Object& car = w.CreateObject("Car");
      car.transform.SetPosition(Vec3(0, 1, -5));
      car.AddComponent<RigidBody>().useGravity = false;
      car.AddComponent<BoxCollider>().size = Vec3(2, 1, 4);
      car.AddComponent<VehicleManagerOld>();
    });
    game.Frames(1);
    Object& car = *game.world.Find("Car");
    if (playerDrives)
      car.GetComponent<VehicleManagerOld>()->TheP =
          game.world.Find("ThePlayer")->GetComponent<Player>();
    // Five metres at speed 5 bring the car's centre to the coin after about 1 s in both passes, so
    // the zero for traffic comes from the unset TheP and not from a miss.
    car.GetComponent<RigidBody>()->SetVelocity(Vec3(0, 0, 5));
    game.Run(2);
    EXPECT_EQ(game.world.store().GetInt("TotalMoney"), playerDrives ? 1000 : 0) << playerDrives;
    EXPECT_EQ(CoinSounds(game.world), playerDrives ? 1 : 0) << playerDrives;
  }
}

TEST(CoinTest, PaysOncePerRespawnAndOnlyWhenTaggedCoin) {
  GameWorld game([](World& w) {
    BuildCoin(w, Vec3(0, 1, 0));
    // This coin differs from the first in its missing tag. Both collectors pay into one balance,
    // so if it paid as well the checks below would read 2000, 4000 and 6000.
    Object& untagged = BuildCoin(w, Vec3(30, 1, 0));
    untagged.name = "Untagged";
    untagged.tag = "";
    BuildCollector(w, Vec3(0, 1, 0), false);  // standing in the coin
    BuildCollector(w, Vec3(30, 1, 0), false);
  });
  // The first touch comes at about 0 s and the coin returns at about 5 s and 10 s. The checks fall
  // at 4, 6 and 11 s, clear of those moments, and see one, two and three payments.
  game.Run(4);
  EXPECT_EQ(game.world.store().GetInt("TotalMoney"), 1000);
  game.Run(2);  // back after 5 s and touched again
  EXPECT_EQ(game.world.store().GetInt("TotalMoney"), 2000);
  game.Run(5);
  EXPECT_EQ(game.world.store().GetInt("TotalMoney"), 3000);
}

TEST(CoinTest, CollectedCoinFliesUpShrinksAndComesBackWhole) {
  GameWorld game([](World& w) {
    Object& coin = BuildCoin(w, Vec3(2, 1, 3));
    // A scale other than 1 proves that the coin gets its own size back and not a fixed one.
    coin.transform.SetLocalScale(Vec3(2, 2, 2));
  });
  game.Frames(1);
  Coin& coin = *game.world.Find("Coin")->GetComponent<Coin>();
  // The target lies 5 above the place where the coin was built: 1 + 5 = 6, with x and z kept.
  EXPECT_EQ(coin.TargetPos, Vec3(2, 6, 3));
  ASSERT_TRUE(coin.Pickup());
  EXPECT_FALSE(coin.Pickup());
  game.Run(0.5f);
  // Halfway between 1 and 6 is 3.5; the tolerance leaves room for the frame step.
  EXPECT_NEAR(coin.transform().Position().y, 3.5f, 0.1f);
  EXPECT_FALSE(coin.object().GetComponent<SphereCollider>()->Enabled());
  game.Run(1.5f);
  EXPECT_NEAR(coin.transform().Position().y, 6, 1e-4);
  EXPECT_NEAR(coin.transform().LocalScale().Magnitude(), 0, 1e-4);
  // The total is now 0.5 + 1.5 + 3.1 = 5.1 s, just past the respawn.
  game.Run(3.1f);
  EXPECT_FALSE(coin.IsDead);
  EXPECT_EQ(coin.transform().Position(), Vec3(2, 1, 3));
  EXPECT_EQ(coin.transform().LocalScale(), Vec3(2, 2, 2));
  game.Frames(1);
  EXPECT_TRUE(coin.object().GetComponent<SphereCollider>()->Enabled());
}

TEST(CoinTest, PauseFreezesACoinInMidFlight) {
  GameWorld game([](World& w) { BuildCoin(w, Vec3(0, 1, 0)); });
  game.Frames(1);
  Coin& coin = *game.world.Find("Coin")->GetComponent<Coin>();
  coin.Pickup();
  game.Run(0.5f);
  const Vec3 midFlight = coin.transform().Position();
  game.Manager().PauseToggle();
  // Ten seconds is twice the respawn time, so a timer that ignored the pause would have revived
  // the coin by now.
  game.Run(10);
  EXPECT_TRUE(coin.IsDead);
  EXPECT_NEAR((coin.transform().Position() - midFlight).Magnitude(), 0, 0.1f);
  game.Manager().PauseToggle();
  // Play time so far is 0.5 s. One more second completes the flight, and the 4 s after it make 5.5
  // s, past the respawn with the pause left out.
  game.Run(1);
  EXPECT_NEAR(coin.transform().Position().y, 6, 1e-4);
  EXPECT_TRUE(coin.IsDead);
  game.Run(4);
  EXPECT_FALSE(coin.IsDead);
}

}  // namespace
}  // namespace roam
