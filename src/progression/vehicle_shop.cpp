/*
 * Switches the game between the play camera and a showroom, and keeps the player's ShopCar in step
 * with the vehicle on show. IsShop drives it: ToggleShop flips the flag, and OnFrame then shows or
 * hides the cameras and panels to match. Next and Prev move WhichVehicle, which OnFrame turns into
 * an offer if the vehicle's price tag says it is not owned.
 */
#include "progression/vehicle_shop.h"

#include "characters/npc.h"
#include "characters/player.h"
#include "core/shown.h"
#include "platform/render/camera.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "progression/vehicle_price.h"
#include "vehicles/vehicle_manager_old.h"

namespace roam {

using namespace roam::platform;

VehicleShop* VehicleShop::Of(const World& world) {
  Object* controller = world.FindWithTag("GameController");
  return controller ? controller->GetComponent<VehicleShop>() : nullptr;
}

void VehicleShop::OnStart() {
  if (Object* player = world().FindWithTag("Player")) TheP = player->GetComponent<Player>();
}

Object* VehicleShop::ShownVehicle() const {
  if (WhichVehicle < 0 || WhichVehicle >= static_cast<int>(TheVehicles.size())) return nullptr;
  return TheVehicles[static_cast<std::size_t>(WhichVehicle)].Get();
}

const Camera* VehicleShop::ViewingCamera() const {
  // An open shop without a VehicleCam still looks through the main camera.
  if (IsShop && VehicleCam) return VehicleCam->GetComponentInChildren<Camera>();
  return Camera::Main(world());
}

void VehicleShop::OnFrame() {
  SetShown(DefaultCam, !IsShop);
  SetShown(VehicleCam, IsShop);
  SetShown(ShopUi, IsShop);
  SetShown(CloseShow, IsShop);
  if (!IsShop || !TheP) return;
  const Object* shown = ShownVehicle();
  // Switched off by distance or not, an unowned vehicle is offered for sale.
  const VehiclePrice* price = shown ? shown->GetComponentInChildren<VehiclePrice>(true) : nullptr;
  if (price && !price->IsBought) {
    TheP->ShopCar = ShownVehicle();
  } else {
    TheP->ShopCar.Reset();
  }
}

void VehicleShop::ToggleShop() {
  if (IsShop) {
    IsShop = false;
    // OnFrame returns early once the shop is closed, so the offer has to be withdrawn here.
    if (TheP) TheP->ShopCar.Reset();
  } else {
    IsShop = true;
  }
}

void VehicleShop::Step(int by) {
  const int count = static_cast<int>(TheVehicles.size());
  if (count == 0) return;
  // The remainder of a negative number is negative in C++, hence the added count. With 5 vehicles,
  // stepping back from 0 gives -1, then 4, so the list wraps at both ends.
  WhichVehicle = ((WhichVehicle + by) % count + count) % count;
}

void VehicleShop::Next() {
  Step(1);
}

void VehicleShop::Prev() {
  Step(-1);
}

void VehicleShop::JumpToLocation() {
  Player* player = TheP.Get();
  const Object* shown = ShownVehicle();
  const auto* vehicle = shown ? shown->GetComponent<VehicleManagerOld>() : nullptr;
  // The two moves below are independent: a missing door leaves its own passenger where they stand.
  if (!player || player->InVehicle || !vehicle) return;
  if (vehicle->RightDoor) player->transform().SetPosition(vehicle->RightDoor->transform.Position());
  if (player->TheCompanion && vehicle->LeftDoor)
    player->TheCompanion->transform().SetPosition(vehicle->LeftDoor->transform.Position());
}

void VehicleShop::Reflect(Reflector& r) {
  r.Field("IsShop", IsShop);
  r.Field("WhichVehicle", WhichVehicle);
  r.Field("DefaultCam", DefaultCam);
  r.Field("VehicleCam", VehicleCam);
  r.Field("ShopUi", ShopUi);
  r.Field("CloseShow", CloseShow);
  r.Field("TheCam", TheCam);
  r.Call("ToggleShop", [this] { ToggleShop(); });
  r.Call("Next", [this] { Next(); });
  r.Call("Prev", [this] { Prev(); });
  r.Call("JumpToLocation", [this] { JumpToLocation(); });
}

}  // namespace roam
