/*
 * Takes the player through buying, hunting for and browsing vehicles in the small showroom of the
 * fixture. Standing beside a vehicle lets the triggers fill either player->ShopCar, when it is for
 * sale, or player->TempVeh, when it can be entered, and the shop panel acts on ShopCar. Results
 * are read from store keys such as "1Bought", made of the vehicle number and a suffix, and from
 * which interface parts are shown. Interface parts follow the state at the next frame, so the
 * tests run frames between a call and its check.
 */
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "platform/ui/text.h"
#include "progression/shop_camera.h"
#include "progression/vehicle_price_external.h"
#include "shop_fixture.h"
#include "world/map_icon.h"

namespace roam {
namespace {

using namespace roam::platform;

class ShopPanel : public testing::ShowroomWorld {
 protected:
  // The player at the vehicle's left side, in its entry volume.
  void StandAt(const char* vehicle) {
    // Moving the player does not run the triggers by itself; the frames after it do.
    StandBeside(vehicle);
    Frames(3);
  }
  // An unset reference gives "(none)", so a missing label fails the comparison instead of being
  // dereferenced.
  std::string Label(const Ref<Text>& text) { return text ? text->text : "(none)"; }
};

TEST_F(ShopPanel, OffersEachKindOfVehicleWithItsTexts) {
  const struct {
    const char* vehicle;
    const char* price;
    const char* button;
  } cases[] = {
      {"Priced", "5,000", "BUY"},
      {"Rate", "FREE", "RATE"},
      {"Collectible", "COLLECT CARDS", "START"},
  };
  for (const auto& c : cases) {
    StandAt(c.vehicle);
    EXPECT_EQ(player->ShopCar.Get(), &Find(c.vehicle)) << c.vehicle;
    EXPECT_FALSE(player->TempVeh) << c.vehicle << " is not owned: no way in";
    EXPECT_TRUE(Shown("BuyPromt")) << c.vehicle;
    EXPECT_FALSE(Shown("BuyPart")) << c.vehicle;
    EXPECT_EQ(Label(TheShop().PriceText), c.price);
    // The panel has two states: BuyPromt with the price, then BuyPart with the action button.
    // AllowBuyVehicle goes forward and CloseBuyVehicle goes back, and the two parts are not shown
    // together.
    TheShop().AllowBuyVehicle();
    Frames(1);
    EXPECT_FALSE(Shown("BuyPromt")) << c.vehicle;
    EXPECT_TRUE(Shown("BuyPart")) << c.vehicle;
    EXPECT_EQ(Label(TheShop().BuyText), c.button);
    TheShop().CloseBuyVehicle();
    Frames(1);
    EXPECT_TRUE(Shown("BuyPromt")) << c.vehicle;
  }

  // The board over the vehicle reads the same within 5 m.
  StandAt("Priced");
  // Refreshes the board at once instead of waiting for its own timed refresh.
  PriceOf("Priced").ManualUpdate();
  EXPECT_EQ(Label(PriceOf("Priced").PriceText), "5,000");
  EXPECT_TRUE(PriceOf("Priced").Details->ActiveSelf());
  StandAt("Collectible");
  // The text is made from the stored count and the vehicle's MaxCards, here 1 and 3.
  world().store().SetInt("3Cards", 1);
  PriceOf("Collectible").ManualUpdate();
  EXPECT_EQ(Label(PriceOf("Collectible").PriceText), "1 / 3");

  // The full map hides the panel and forgets the choice.
  TheShop().AllowBuyVehicle();
  Manager().ToggleMap();
  Frames(1);
  EXPECT_FALSE(Shown("BuyPromt"));
  EXPECT_FALSE(Shown("BuyPart"));
  Manager().ToggleMap();
  Frames(1);
  EXPECT_TRUE(Shown("BuyPromt")) << "back at the first state";

  StandAt("Free");
  EXPECT_FALSE(player->ShopCar);
  EXPECT_EQ(player->TempVeh.Get(), &Find("Free"));
  EXPECT_FALSE(Shown("BuyPromt"));
}

TEST_F(ShopPanel, NotEnoughMoneyShowsWhatIsMissingAndChangesNothing) {
  // One thousand short of the price of 5,000, which is the amount MoreMoneyText must show.
  world().store().SetInt("TotalMoney", 4000);
  StandAt("Priced");
  TheShop().AllowBuyVehicle();
  TheShop().BuyVehicle();
  Frames(1);
  EXPECT_TRUE(Shown("NoMoney"));
  EXPECT_EQ(Label(TheShop().MoreMoneyText), "1,000");
  EXPECT_EQ(Key("TotalMoney"), 4000);
  EXPECT_EQ(Key("1Bought"), 0);
  EXPECT_EQ(player->ShopCar.Get(), &Find("Priced"));
  EXPECT_EQ(Label(TheShop().TotalMoneyText), "4,000");
  TheShop().CloseNoMoney();
  EXPECT_FALSE(Shown("NoMoney"));
}

TEST_F(ShopPanel, BuyingWithExactlyThePriceLeavesNothingAndOwnsTheVehicleForGood) {
  // The boundary case: a balance equal to the price is enough, and 5000 - 5000 leaves 0.
  world().store().SetInt("TotalMoney", 5000);
  StandAt("Priced");
  Run(1.1f);  // the tag refreshes itself while no world manager does
  ASSERT_TRUE(PriceOf("Priced").Details->ActiveSelf());
  TheShop().AllowBuyVehicle();
  TheShop().BuyVehicle();
  // Payment, ownership and the cleared ShopCar are checked before another frame runs, so
  // BuyVehicle must do all of it within the call.
  EXPECT_EQ(Key("TotalMoney"), 0);
  EXPECT_EQ(Key("1Bought"), 1);
  EXPECT_TRUE(PriceOf("Priced").IsBought);
  EXPECT_FALSE(player->ShopCar);
  Frames(3);
  EXPECT_FALSE(Shown("BuyPromt")) << "not offered again while the player stays";
  EXPECT_FALSE(Shown("BuyPart"));
  EXPECT_EQ(player->TempVeh.Get(), &Find("Priced")) << "now it can be entered";
  Run(1.1f);
  EXPECT_FALSE(PriceOf("Priced").Details->ActiveSelf()) << "the board goes at the next refresh";
  // ShopCar is empty by now, so this call has nothing to buy and must leave the balance alone.
  TheShop().BuyVehicle();
  EXPECT_EQ(Key("TotalMoney"), 0) << "nothing at the panel any more";
}

TEST_F(ShopPanel, ARateVehicleIsTakenForFreeAndOpensTheStorePage) {
  StandAt("Rate");
  // BuyVehicle is called straight from the first state; AllowBuyVehicle changes what is shown and
  // is not needed for the purchase.
  TheShop().BuyVehicle();
  EXPECT_EQ(Key("2Bought"), 1);
  EXPECT_EQ(Key("TotalMoney"), 0);
  ASSERT_EQ(world().application().OpenedAddresses().size(), 1u);
  EXPECT_EQ(world().application().OpenedAddresses()[0], world().application().StorePageAddress());
}

TEST_F(ShopPanel, StartOnACollectibleVehicleStartsTheHuntAndSpendsNothing) {
  world().store().SetInt("TotalMoney", 100);
  StandAt("Collectible");
  TheShop().AllowBuyVehicle();
  TheShop().BuyVehicle();
  // The hunt's vehicle is set within the call, while CardHunt is checked after two more frames.
  EXPECT_EQ(Manager().HuntVehicleCards.Get(), &Find("Collectible"));
  EXPECT_EQ(Key("TotalMoney"), 100);
  EXPECT_EQ(Key("3Bought"), 0);
  Frames(2);
  EXPECT_TRUE(Manager().CardHunt);
  EXPECT_TRUE(Shown("BuyPromt")) << "back at the first state";
}

TEST_F(ShopPanel, DefaultVehiclesAreOwnedFromTheStart) {
  Object& car = BuildPhysicsCar(world(), "Default", Vec3(40, 0.6f, -20));
  VehiclePrice& price = BuildPriceTag(world(), car);
  // Number and flag are set before the next frame, in which the tag records the ownership under
  // "9Bought".
  price.WhichVehicle = 9;
  price.DefaultVehicle = true;
  Frames(1);
  EXPECT_EQ(Key("9Bought"), 1);
  EXPECT_TRUE(price.IsBought);
}

TEST_F(ShopPanel, TheExternalTagUnlocksAVehicleSwitchedOff) {
  Object& vehicle = Find("Collectible");
  Object& icon = world().CreateObject("CollectibleMapIcon");
  icon.AddComponent<MapIcon>().TheP = &vehicle;
  // The tag sits on the icon and not on the vehicle, so it goes on updating after the vehicle is
  // switched off below.
  icon.AddComponent<VehiclePriceExternal>();
  Frames(1);
  vehicle.SetActive(false);
  world().store().SetInt("3Cards", 3);
  Frames(1);
  EXPECT_EQ(Key("3Bought"), 1) << "won while switched off";
  EXPECT_TRUE(PriceOf("Collectible").KeepActiveForCards()) << "a count of 3 keeps it on";
  Panel().CloseUnlock();
  // The vehicle is owned at this point, so a count of 4, past the 3 it needs, no longer keeps it
  // on. Clearing "3Bought" with the same count turns the answer round.
  world().store().SetInt("3Cards", 4);
  EXPECT_FALSE(PriceOf("Collectible").KeepActiveForCards());
  world().store().SetInt("3Bought", 0);
  EXPECT_TRUE(PriceOf("Collectible").KeepActiveForCards()) << "complete and not owned";
}

using ShowroomBrowsing = ShopPanel;

TEST_F(ShowroomBrowsing, NextAndPrevWrapRoundTheList) {
  VehicleShop& s = Showroom();
  // The list has four entries, 0 to 3. Prev from 0 lands on 3, Next from 3 lands on 0, and four
  // Next calls in a row come back to the start.
  s.Prev();
  EXPECT_EQ(s.WhichVehicle, 3);
  s.Next();
  EXPECT_EQ(s.WhichVehicle, 0);
  s.Next();
  s.Next();
  s.Next();
  s.Next();
  EXPECT_EQ(s.WhichVehicle, 0);
  s.TheVehicles.clear();
  s.Next();
  s.Prev();
  EXPECT_EQ(s.WhichVehicle, 0) << "an empty list stays put";
  // A frame with the empty list checks that the regular update copes with it too.
  Frames(1);
}

TEST_F(ShowroomBrowsing, OpenItOffersTheShownVehicleAndStandsThePlayControlsDown) {
  VehicleShop& s = Showroom();
  StandBeside("Free");
  Frames(3);
  EXPECT_TRUE(Shown("VehicleActionsPart"));
  s.ToggleShop();
  Frames(1);
  EXPECT_TRUE(Shown("ShowroomCamera"));
  EXPECT_TRUE(Shown("ShopUi"));
  EXPECT_FALSE(Shown("VehicleActionsPart"));
  // The open showroom overrides the place where the player stands: ShopCar is the first listed
  // vehicle although the player is beside "Free".
  EXPECT_EQ(player->ShopCar.Get(), &Find("Priced"));
  EXPECT_TRUE(Shown("BuyPromt"));
  EXPECT_EQ(Label(TheShop().PriceText), "5,000");

  // The camera glides to the shown vehicle's right door and takes its heading.
  s.Next();
  // A high speed lets the glide finish within the 2 s that follow.
  s.TheCam->GetComponent<ShopCamera>()->MoveSpeed = 40;
  Run(2);
  const auto* shown = Find("Rate").GetComponent<VehicleManagerOld>();
  EXPECT_LT(Distance(s.TheCam->transform.Position(), shown->RightDoor->transform.Position()),
            0.01f);
  PriceOf("Rate").ManualUpdate();
  EXPECT_TRUE(PriceOf("Rate").Details->ActiveSelf()) << "read from the showroom camera";

  // Two steps from "Rate" (1) pass "Collectible" (2) and reach "Free" (3), which has no price tag.
  s.Next();
  s.Next();
  Frames(1);
  EXPECT_FALSE(player->ShopCar) << "an unpriced vehicle is not for sale";

  s.Prev();
  Frames(1);
  // Puts the player at the right door of the listed vehicle, so that closing the showroom leaves
  // the player beside "Collectible" and no longer beside "Free".
  s.JumpToLocation();
  const auto* collectible = Find("Collectible").GetComponent<VehicleManagerOld>();
  EXPECT_LT(Distance(player->transform().Position(), collectible->RightDoor->transform.Position()),
            0.01f);
  Frames(1);
  s.ToggleShop();
  // Checked before a frame runs: closing empties ShopCar itself, and the triggers fill it again
  // within the next three frames.
  EXPECT_FALSE(player->ShopCar) << "closing clears it";
  Frames(3);
  EXPECT_FALSE(Shown("ShowroomCamera"));
  EXPECT_EQ(player->ShopCar.Get(), &Find("Collectible")) << "the player stands at it again";
}

TEST_F(ShowroomBrowsing, TheDrivingControlsStandDownWhileItIsOpen) {
  player->TheVehicle = &Find("Free");
  Frames(1);
  EXPECT_TRUE(Shown("VehiclePart"));
  Showroom().ToggleShop();
  Frames(1);
  EXPECT_FALSE(Shown("VehiclePart"));
  EXPECT_FALSE(Shown("VehicleActionsPart"));
  // The same call closes the showroom. TheVehicle was never cleared, so the driving controls come
  // back by themselves.
  Showroom().ToggleShop();
  Frames(1);
  EXPECT_TRUE(Shown("VehiclePart"));
}

}  // namespace
}  // namespace roam
