#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class Text;
}  // namespace roam::platform

namespace roam {

class GameManager;
class VehiclePrice;

// The purchase panel, on the game controller: while the player stands at an unowned
// priced vehicle (Player.ShopCar) it offers it (price and a button to go on), then asks
// to confirm: buying with money, taking a rate vehicle (which opens the store page), or
// starting the hunt for a collectible vehicle's cards.
class Shop : public platform::Component {
  ROAM_COMPONENT(Shop)
 public:
  platform::Ref<platform::Object> BuyPromt;  // first state: the price and a button to go on
  platform::Ref<platform::Object> BuyPart;   // second state: the confirm button
  platform::Ref<platform::Text> PriceText;
  platform::Ref<platform::Text> BuyText;         // the confirm button's label
  platform::Ref<platform::Text> TotalMoneyText;  // the player's money, always shown
  platform::Ref<platform::Object> NoMoney;       // "not enough money"
  platform::Ref<platform::Text> MoreMoneyText;   // the amount missing

  void AllowBuyVehicle() { WantBuy = true; }
  void CloseBuyVehicle() { WantBuy = false; }
  void BuyVehicle();
  void OpenNoMoney();
  void CloseNoMoney();

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  platform::Object* ShopCar() const;
  VehiclePrice* PriceOfShopCar() const;

  bool WantBuy = false;
  platform::Ref<GameManager> TheMan;
};

}  // namespace roam
