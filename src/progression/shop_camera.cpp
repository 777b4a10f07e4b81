/*
 * Moves the showroom camera's rig to whichever vehicle the shop is showing. When there is no shown
 * vehicle or it has no right door, the rig stays where it is.
 */
#include "progression/shop_camera.h"

#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "progression/vehicle_shop.h"
#include "vehicles/vehicle_manager_old.h"

namespace roam {

using namespace roam::platform;

void ShopCamera::OnStart() {
  // Price tags measure their viewing distance from this object while the showroom is open.
  if (TheShop) TheShop->TheCam = &object();
}

void ShopCamera::OnLateFrame() {
  const Object* shown = TheShop ? TheShop->ShownVehicle() : nullptr;
  const auto* vehicle = shown ? shown->GetComponent<VehicleManagerOld>() : nullptr;
  if (!vehicle || !vehicle->RightDoor) return;
  // At the default speed a 10 unit gap closes in 2 s, whereas the rotation below is taken over at
  // once.
  transform().SetPosition(MoveTowards(transform().Position(),
                                      vehicle->RightDoor->transform.Position(),
                                      MoveSpeed * world().DeltaTime()));
  transform().SetRotation(shown->transform.Rotation());
}

void ShopCamera::Reflect(Reflector& r) {
  r.Field("TheShop", TheShop);
  r.Field("MoveSpeed", MoveSpeed);
}

}  // namespace roam
