/*
 * Builds three priced cars and the cards for one of them, then wires them into the showroom on the
 * game controller. The cars come first, because the showroom list is filled by looking names up in
 * the world. The card car's map icon is handled by a second entry point, called once the map has
 * made that icon.
 */
#include "worlds/demo/demo_shop.h"

#include <string>

#include "characters/the_cam.h"
#include "core/game_manager.h"
#include "platform/scene/world.h"
#include "progression/card.h"
#include "progression/card_manager.h"
#include "progression/shop_camera.h"
#include "progression/start_vehicle.h"
#include "progression/vehicle_price.h"
#include "progression/vehicle_price_external.h"
#include "progression/vehicle_shop.h"
#include "vehicles/vehicle_prefabs.h"
#include "worlds/demo/demo_layout.h"

namespace roam::demo {

using namespace roam::platform;

namespace {

// Vehicle numbers N of the store keys.
constexpr int kShopCarNumber = 1, kRateCarNumber = 2, kCardCarNumber = 3;
constexpr int kShopCarPrice = 5000;

// Returns the price tag rather than the car, so the caller can choose how the car is obtained: a
// price, a rating or cards.
VehiclePrice& PricedCar(World& world, const char* name, Vec3 at, int number) {
  Object& car = BuildPhysicsCar(world, name, at);
  VehiclePrice& price = BuildPriceTag(world, car);
  price.WhichVehicle = number;
  return price;
}

void BuildCards(World& world, Object& vehicle) {
  Object& holder = world.CreateObject("DemoCardCarCards");
  CardManager& manager = holder.AddComponent<CardManager>();
  // The same number as on the car's price tag, so both refer to one vehicle.
  manager.WhichVehicle = kCardCarNumber;
  manager.HuntVehicleCards = &vehicle;
  manager.CarImg = "card_democardcar";
  manager.UnlockCarImg = "unlock_democardcar";
  const Vec3 places[] = {kDemoCard0, kDemoCard1, kDemoCard2};
  // The three cards match the card car's MaxCards of 3; change the places, this count and MaxCards
  // together.
  for (int i = 0; i < 3; ++i)
    BuildCard(world, manager, places[i]).object().name = "DemoCard" + std::to_string(i);
}

}  // namespace

void BuildShop(World& world) {
  Object* controller = world.FindWithTag("GameController");
  if (!controller) return;
  auto* showroom = controller->GetComponent<VehicleShop>();
  auto* manager = controller->GetComponent<GameManager>();
  // Both components are checked before anything is built, so a controller lacking either leaves no
  // stray cars or cards behind.
  if (!showroom || !manager) return;

  VehiclePrice& shopCar = PricedCar(world, "DemoShopCar", kDemoShopCar, kShopCarNumber);
  shopCar.ThePrice = kShopCarPrice;
  VehiclePrice& rateCar = PricedCar(world, "DemoRateCar", kDemoRateCar, kRateCarNumber);
  rateCar.IsRateVehicle = true;
  VehiclePrice& cardCar = PricedCar(world, "DemoCardCar", kDemoCardCar, kCardCarNumber);
  cardCar.IsCollectibleVehicle = true;
  cardCar.MaxCards = 3;
  // Root climbs from the object holding the price tag to the top of the car, so the cards refer to
  // the whole vehicle.
  BuildCards(world, cardCar.object().transform.Root());

  // Order sets the showroom index: DemoCar is 0 and the priced cars follow as 1, 2 and 3, equal to
  // their vehicle numbers as long as every name is found.
  for (const char* name : {"DemoCar", "DemoShopCar", "DemoRateCar", "DemoCardCar"})
    if (Object* car = world.Find(name)) showroom->TheVehicles.push_back(car);
  if (const TheCam* rig = manager->TheMainCam.Get()) showroom->DefaultCam = rig->Cam;
  // The showroom camera waits by the first car and glides quickly from car to car.
  if (Object* view = world.Find("ShowroomCamera")) {
    if (auto* camera = view->GetComponent<ShopCamera>()) camera->MoveSpeed = 40;
    view->transform.SetPosition(kDemoCar);
  }

  // A separate object marks the place, so it stays put when the car itself is driven away.
  Object& start = world.CreateObject("StartCarPos");
  start.transform.SetPosition(kDemoCar);
  if (auto* placer = controller->GetComponent<StartVehicle>()) placer->DefaultCarPos = &start;
}

// Does nothing if the icon isn't there, so calling it before the map is built would silently leave
// the tag off.
void BuildShopMapTags(World& world) {
  if (Object* icon = world.Find("DemoCardCarMapIcon")) icon->AddComponent<VehiclePriceExternal>();
}

}  // namespace roam::demo
