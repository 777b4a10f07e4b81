#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class Text;
class World;
}  // namespace roam::platform

namespace roam {

class VehicleShop;

// The price tag of a priced vehicle (a child of the vehicle's root): whether the vehicle
// is owned (N + "Bought"), the price board shown near it, and for a vehicle won with cards
// the unlock once the full set is in. An ordinary vehicle costs ThePrice; a rate vehicle
// is free and opens the game's store page; a collectible one is won with cards.
//
// The world's once-a-second manager refreshes the tags of the vehicles it switches on by
// calling ManualUpdate. A tag nobody refreshes that way refreshes itself once a second.
class VehiclePrice : public platform::Component {
  ROAM_COMPONENT(VehiclePrice)
 public:
  int WhichVehicle = 0;  // vehicle number N for the store keys
  int ThePrice = 0;
  bool DefaultVehicle = false;  // owned from the start
  bool IsRateVehicle = false;
  bool IsCollectibleVehicle = false;
  int MaxCards = 10;       // collectible vehicles are set up with 3
  int CardsCollected = 0;  // N + "Cards" as last read
  bool IsBought = false;   // N + "Bought" as last read
  platform::Ref<platform::Text> PriceText;
  platform::Ref<platform::Object> Details;  // the price board
  float MinDist = 5;                        // m within which the board shows
  bool ShowUnlock = false;                  // the unlock panel is due

  void ManualUpdate();
  // The vehicle must stay switched on whatever its distance: its cards are all in but it
  // is not yet owned, or its count stands at exactly 3 (not yet marked 4).
  bool KeepActiveForCards() const;

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  void Refresh();

  platform::Ref<platform::Object> TheP;
  platform::Ref<VehicleShop> TheVShop;
  bool refreshedByWorld_ = false;
  double ownRefreshTimestamp_ = 0;
};

// The card unlock of vehicle `vehicle`, run about once a second by its price tag (or its
// external tag while the vehicle is switched off): the full set of cards marks it owned
// and sets `showUnlock`; the unlock panel opens at the first run after the card panel's
// three cards lie face up.
void CardUnlockRule(platform::World& world, int vehicle, int maxCards, int& cardsCollected,
                    bool& showUnlock);

// A price tag on `vehicle` (a child named "VehiclePrice") with its board over the vehicle
// (`Details`, hidden until the tag's first refresh) showing the price line.
VehiclePrice& BuildPriceTag(platform::World& world, platform::Object& vehicle);

// Key texts of the vehicle keys.
std::string CardsKey(int vehicle);
std::string BoughtKey(int vehicle);

}  // namespace roam
