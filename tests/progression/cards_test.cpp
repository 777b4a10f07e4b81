/*
 * These tests collect the three cards of vehicle 3 and follow the stored count "3Cards" from there
 * to ownership, the panel and the map marker. Touching a card raises the count and opens the panel
 * on that card's manager. The third card makes the vehicle owned within a second, while the unlock
 * screen waits until the cards have turned face up, and closing it moves the count from 3 to 4.
 * Other tests cover a restart, a driverless vehicle, the hunt for remaining cards and two managers
 * sharing one panel.
 */
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "platform/render/mesh_renderer.h"
#include "progression/card.h"
#include "progression/card_manager.h"
#include "progression/card_move.h"
#include "progression/cards_show.h"
#include "shop_fixture.h"

namespace roam {
namespace {

using namespace roam::platform;

class Cards : public testing::ShowroomWorld {
 protected:
  // Cards lie north of the origin at z = 40, 80 and 120 for i = 0, 1 and 2.
  Vec3 CardPlace(int i) { return Vec3(0, 1, 40.0f * static_cast<float>(i + 1)); }
  void Collect(int i) { WalkTo(CardPlace(i)); }
};

TEST_F(Cards, TheLastOfThreeOwnsTheVehicleAndTheUnlockWaitsForTheCardsToLieFaceUp) {
  Collect(0);
  EXPECT_EQ(Key("3Cards"), 1);
  EXPECT_FALSE(Find("Card0").ActiveSelf());
  EXPECT_TRUE(Shown("Holder"));
  EXPECT_TRUE(Shown("CardRenderHolder"));
  EXPECT_EQ(Panel().TheMan.Get(), &Manager3());
  EXPECT_EQ(Panel().CarSprite, "card3");
  EXPECT_EQ(Panel().TheCardsMat[0]->material.texture, "card3");
  EXPECT_TRUE(Panel().DisplayCard(0)->ShouldMove);
  EXPECT_FALSE(Panel().DisplayCard(1)->ShouldMove) << "card 1 still lies out";

  Collect(1);
  Collect(2);
  EXPECT_EQ(Key("3Cards"), 3);
  EXPECT_EQ(Key("3Bought"), 0);
  Run(1.05f);
  EXPECT_EQ(Key("3Bought"), 1) << "owned within a second";
  EXPECT_TRUE(PriceOf("Collectible").IsBought);
  EXPECT_FALSE(Shown("UnlockVehicleShowUI")) << "the cards are still turning (1.5 s)";
  EXPECT_FALSE(Panel().CardsFaceUp());

  // About 2.55 s have now passed since the third card, beyond the 1.5 s turn.
  Run(1.5f);
  EXPECT_TRUE(Panel().CardsFaceUp());
  EXPECT_TRUE(Shown("Sparkle"));
  EXPECT_TRUE(Shown("UnlockVehicleShowUI"));
  EXPECT_TRUE(Shown("UnlockVehicleShow"));
  EXPECT_FALSE(PriceOf("Collectible").ShowUnlock);

  Panel().CloseUnlock();
  EXPECT_FALSE(Shown("UnlockVehicleShowUI"));
  EXPECT_EQ(Key("3Cards"), 4);
  Panel().CloseUnlock();
  EXPECT_EQ(Key("3Cards"), 4) << "only a count of exactly 3 becomes the marker";
  Panel().CloseHolder();
  EXPECT_FALSE(Shown("Holder"));
  EXPECT_FALSE(Shown("CardRenderHolder"));
}

TEST_F(Cards, ACardCollectedInOneRunStaysAwayInTheNext) {
  Collect(1);
  Run(1.1f);
  EXPECT_EQ(Key("Card1CollectedVehicle3"), 1);
  EXPECT_EQ(Key("Card0CollectedVehicle3"), 0);
  // The store outlives the restart while the scene is set up again, so the per-card key is what
  // keeps card 1 away. The total must stay at 1: hiding a card already taken doesn't count it
  // again.
  Manager().RestartGame();
  Frames(2);
  EXPECT_TRUE(Find("Card0").ActiveSelf());
  EXPECT_FALSE(Find("Card1").ActiveSelf());
  EXPECT_TRUE(Find("Card2").ActiveSelf());
  EXPECT_EQ(Key("3Cards"), 1);
}

TEST_F(Cards, AnyVehicleCollectsACardOnceAndOpensThePanel) {
  Object& car = Find("Free");
  const Vec3 card = CardPlace(1);
  car.transform.SetPosition(Vec3(card.x, 0.6f, card.z));
  Frames(3);
  EXPECT_EQ(Key("3Cards"), 1) << "nobody drives it, and it has colliders enough to touch twice";
  EXPECT_TRUE(Find("Card1").GetComponent<Card>()->Collected);
  EXPECT_TRUE(Shown("Holder"));

  // A repeated call on a collected card reports false and leaves the count alone, which is what
  // keeps several colliders of one car from counting it several times.
  EXPECT_FALSE(Find("Card1").GetComponent<Card>()->WasCollected());
  EXPECT_EQ(Key("3Cards"), 1);
}

TEST_F(Cards, AHuntLeadsToTheHighestCardStillOutAndEndsWhenItIsTaken) {
  GameManager& m = Manager();
  m.HuntVehicleCards = &Find("Collectible");
  Frames(2);
  EXPECT_TRUE(m.CardHunt);
  EXPECT_TRUE(Manager3().HuntMyCards);
  EXPECT_EQ(Manager3().HuntTarget, 2);
  EXPECT_EQ(m.MapLocation, CardPlace(2));

  Collect(0);
  EXPECT_TRUE(m.CardHunt) << "another card than the target";
  EXPECT_EQ(m.MapLocation, CardPlace(2));

  // Cards 0 and 2 are now gone, so the target falls to 1, the highest index left, though the hunt
  // itself is over.
  Collect(2);
  EXPECT_FALSE(m.HuntVehicleCards);
  EXPECT_FALSE(m.CardHunt);
  EXPECT_EQ(m.MapLocation, Vec3::Zero());
  EXPECT_EQ(Manager3().HuntTarget, 1);

  m.HuntVehicleCards = &Find("Collectible");
  Frames(2);
  EXPECT_EQ(m.MapLocation, CardPlace(1));
  // The hunt can also end with its card still lying out, when the marker is cleared.
  m.ClearMarker();
  Frames(2);
  EXPECT_FALSE(m.CardHunt);
  EXPECT_FALSE(Manager3().HuntMyCards);
}

TEST_F(Cards, ThePanelShowsTheFaceOfTheVehicleWhoseCardWasJustTaken) {
  Object& other = world().CreateObject("OtherCards");
  CardManager& second = other.AddComponent<CardManager>();
  // The number picks the store key, here "7Cards", so the two managers count apart while they
  // share the panel.
  second.WhichVehicle = 7;
  second.CarImg = "card7";
  BuildCard(world(), second, Vec3(60, 1, 0));
  Frames(1);
  Collect(0);
  EXPECT_EQ(Panel().TheCardsMat[0]->material.texture, "card3");
  WalkTo(Vec3(60, 1, 0));
  EXPECT_EQ(Key("7Cards"), 1);
  EXPECT_EQ(Panel().TheMan.Get(), &second);
  EXPECT_EQ(Panel().TheCardsMat[0]->material.texture, "card7");
  EXPECT_TRUE(Panel().DisplayCard(0)->ShouldMove);
}

}  // namespace
}  // namespace roam
