/*
 * Drives the purchase panel from the vehicle the player stands at. Each frame OnFrame looks up
 * that vehicle's price tag and shows either the offer or the confirmation, depending on WantBuy,
 * which the panel's buttons switch. BuyVehicle then starts a card hunt, or takes the money and
 * records ownership under the store key that the price tag also reads.
 */
#include "progression/shop.h"

#include "characters/player.h"
#include "core/game_manager.h"
#include "core/shown.h"
#include "platform/core/device.h"
#include "platform/math/number_format.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/store/store.h"
#include "platform/ui/text.h"
#include "progression/money.h"
#include "progression/vehicle_price.h"

namespace roam {

using namespace roam::platform;

namespace {

void SetText(const Ref<Text>& label, std::string text) {
  if (label) label->text = std::move(text);
}

}  // namespace

void Shop::OnStart() {
  TheMan = object().GetComponent<GameManager>();
}

Object* Shop::ShopCar() const {
  const GameManager* m = TheMan.Get();
  return m && m->TheP ? m->TheP->ShopCar.Get() : nullptr;
}

VehiclePrice* Shop::PriceOfShopCar() const {
  const Object* car = ShopCar();
  // The vehicle may be switched off by distance while the showroom shows it.
  return car ? car->GetComponentInChildren<VehiclePrice>(true) : nullptr;
}

void Shop::OnFrame() {
  const DigitGrouping& grouping = world().device().digitGrouping;
  // Done before the early return below, so the total stays current with no vehicle at hand.
  SetText(TotalMoneyText, FormatGrouped(Balance(world().store()), grouping));
  const VehiclePrice* price = PriceOfShopCar();
  if (!price || !TheMan || TheMan->IsMap) {
    SetShown(BuyPromt, false);
    SetShown(BuyPart, false);
    // Walking away or opening the map drops a half-made confirmation, so the next vehicle starts
    // with the offer again.
    WantBuy = false;
    return;
  }
  SetShown(BuyPromt, !WantBuy);
  SetShown(BuyPart, WantBuy);
  // The collectible flag is tested first and wins if both flags are set, in the same order as in
  // BuyVehicle.
  if (price->IsCollectibleVehicle) {
    SetText(PriceText, "COLLECT CARDS");
    SetText(BuyText, "START");
  } else if (price->IsRateVehicle) {
    SetText(PriceText, "FREE");
    SetText(BuyText, "RATE");
  } else {
    SetText(PriceText, FormatGrouped(price->ThePrice, grouping));
    SetText(BuyText, "BUY");
  }
}

void Shop::BuyVehicle() {
  Object* car = ShopCar();
  VehiclePrice* price = PriceOfShopCar();
  // A price can be found only through TheMan and its TheP, so both are used below without further
  // checks.
  if (!price) return;
  if (price->IsCollectibleVehicle) {
    TheMan->HuntVehicleCards = car;
    WantBuy = false;
    return;
  }
  Store& store = world().store();
  // SpendMoney has already taken the price when it returns true, so ownership must be recorded on
  // that path.
  if (!SpendMoney(store, price->ThePrice)) {
    SetShown(NoMoney, true);
    // Computed as double because the balance can be negative: a price of 2000000000 against
    // -1000000000 leaves 3000000000 missing, more than an int holds.
    SetText(MoreMoneyText, FormatGrouped(static_cast<double>(price->ThePrice) - Balance(store),
                                         world().device().digitGrouping));
    return;
  }
  store.SetInt(BoughtKey(price->WhichVehicle), 1);
  // At once, so the panel does not offer the vehicle again before the tag's next refresh.
  price->IsBought = true;
  // Ownership is already stored by now, so it does not depend on what the player does on the store
  // page.
  if (price->IsRateVehicle) world().application().OpenStorePage();
  // This closes the panel: once OnFrame finds no price, it hides both parts and resets WantBuy.
  TheMan->TheP->ShopCar.Reset();
}

void Shop::OpenNoMoney() {
  SetShown(NoMoney, true);
}

void Shop::CloseNoMoney() {
  SetShown(NoMoney, false);
}

void Shop::Reflect(Reflector& r) {
  r.Field("BuyPromt", BuyPromt);
  r.Field("BuyPart", BuyPart);
  r.Field("PriceText", PriceText);
  r.Field("BuyText", BuyText);
  r.Field("TotalMoneyText", TotalMoneyText);
  r.Field("NoMoney", NoMoney);
  r.Field("MoreMoneyText", MoreMoneyText);
  r.Call("AllowBuyVehicle", [this] { AllowBuyVehicle(); });
  r.Call("CloseBuyVehicle", [this] { CloseBuyVehicle(); });
  r.Call("BuyVehicle", [this] { BuyVehicle(); });
  r.Call("OpenNoMoney", [this] { OpenNoMoney(); });
  r.Call("CloseNoMoney", [this] { CloseNoMoney(); });
}

}  // namespace roam
