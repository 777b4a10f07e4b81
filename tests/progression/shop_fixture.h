#pragma once

#include <string>

#include "../vehicles/vehicle_fixture.h"
#include "platform/scene/world.h"
#include "progression/card.h"
#include "progression/card_manager.h"
#include "progression/card_move.h"
#include "progression/cards_show.h"
#include "progression/shop.h"
#include "progression/vehicle_price.h"
#include "progression/vehicle_shop.h"
#include "vehicles/vehicle_prefabs.h"

namespace roam::testing {

// The vehicles of a small showroom on the flat ground: "Priced" (vehicle 1, 5,000), "Rate"
// (vehicle 2, free), "Collectible" (vehicle 3, three cards "Card0".."Card2" 40 m apart
// north of the player under "Cards") and the unpriced "Free"; the showroom lists them in
// that order. The display cards turn at 120 degrees a second.
inline void BuildShowroomVehicles(platform::World& w) {
  auto priced = [&w](const char* name, float x, int number) -> VehiclePrice& {
    platform::Object& car = BuildPhysicsCar(w, name, platform::Vec3(x, 0.6f, -20));
    VehiclePrice& price = BuildPriceTag(w, car);
    price.WhichVehicle = number;
    return price;
  };
  priced("Priced", -20, 1).ThePrice = 5000;
  priced("Rate", -10, 2).IsRateVehicle = true;
  VehiclePrice& collectible = priced("Collectible", 10, 3);
  collectible.IsCollectibleVehicle = true;
  collectible.MaxCards = 3;
  BuildPhysicsCar(w, "Free", platform::Vec3(20, 0.6f, -20));

  platform::Object& cards = w.CreateObject("Cards");
  CardManager& manager = cards.AddComponent<CardManager>();
  manager.WhichVehicle = 3;
  manager.HuntVehicleCards = &collectible.object().transform.Root();
  manager.CarImg = "card3";
  for (int i = 0; i < 3; ++i)
    BuildCard(w, manager, platform::Vec3(0, 1, 40.0f * static_cast<float>(i + 1))).object().name =
        "Card" + std::to_string(i);

  platform::Object* controller = w.FindWithTag("GameController");
  auto* showroom = controller->GetComponent<VehicleShop>();
  for (const char* name : {"Priced", "Rate", "Collectible", "Free"})
    showroom->TheVehicles.push_back(w.Find(name));
  if (auto* panel = controller->GetComponent<CardsShow>()) {
    for (platform::Ref<platform::Object>& card : panel->BlockCards)
      card->GetComponent<CardMove>()->RotSpeed = 120;
  }
}

class ShowroomWorld : public VehicleWorld {
 protected:
  void SetUp() override {
    Build(BuildShowroomVehicles);
    Frames(2);
  }
  platform::Object& Controller() { return *world().FindWithTag("GameController"); }
  Shop& TheShop() { return *Controller().GetComponent<Shop>(); }
  VehicleShop& Showroom() { return *Controller().GetComponent<VehicleShop>(); }
  CardsShow& Panel() { return *Controller().GetComponent<CardsShow>(); }
  CardManager& Manager3() { return *Find("Cards").GetComponent<CardManager>(); }
  VehiclePrice& PriceOf(const char* vehicle) {
    return *Find(vehicle).GetComponentInChildren<VehiclePrice>(true);
  }
  bool Shown(const char* name) {
    const platform::Object* o = world().FindAny(name);
    return o && o->ActiveInHierarchy();
  }
  int Key(const std::string& key) { return world().store().GetInt(key); }
  // Walks the player into a card (or next to a vehicle) and lets the triggers see it.
  void WalkTo(platform::Vec3 at) {
    player->transform().SetPosition(at);
    Frames(3);
  }
};

}  // namespace roam::testing
