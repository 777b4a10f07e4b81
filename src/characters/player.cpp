#include "characters/player.h"

#include "characters/npc.h"
#include "characters/the_cam.h"
#include "combat/bullet.h"
#include "core/game_manager.h"
#include "platform/controllers/on_screen_sticks.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/ui/joystick.h"
#include "progression/card.h"
#include "progression/coin.h"
#include "progression/vehicle_price.h"
#include "progression/vehicle_shop.h"

namespace roam {

using namespace roam::platform;

void Player::OnFrame() {
  const Object* hips = Hips();
  IsDead = Health <= 0 || transform().Position().y < kDeathHeight ||
           (hips && hips->transform.Position().y < kDeathHeight);
  InputStep(true);
  StateStep();
}

bool Player::Aiming() const {
  const roam::TheCam* cam = TheCam ? TheCam->GetComponent<roam::TheCam>() : nullptr;
  return cam && cam->IsAiming;
}

void Player::ReadMovementInput() {
  const GameManager* manager = TheManager.Get();
  if (manager && manager->IsAndroid) {
    if (TheVehicle) {
      H = manager->TouchX;
      V = manager->TouchY;
    } else if (const Joystick* stick = FindMoveStick(manager->object())) {
      H = stick->Horizontal();
      V = stick->Vertical();
    }
    IsRunning = manager->AndroidRun && !Aiming();
    return;
  }
  const Input& input = world().input();
  H = input.GetAxis("Horizontal");
  V = input.GetAxis("Vertical");
  IsRunning = input.GetKey("LeftShift") && !Aiming();
}

// On foot the player faces where the camera rig looks, upright.
void Player::TurnOnFoot() {
  if (!TheCam) return;
  transform().SetRotation(Quat::Euler(0, TheCam->transform.EulerAngles().y, 0));
}

// A round hurts through its own hit rule and never knocks the player down.
void Player::OnImpact(const Collision& collision, float) {
  if (InVehicle || (collision.object && collision.object->GetComponentInParent<Bullet>())) return;
  IsRagdoll = true;
  world().log().Info("Bomb");
}

// Walking through a coin collects it; the vehicle collects the ones it drives through.
// Cards are collected on foot and in a vehicle alike.
void Player::OnTriggerEnter(Collider& other) {
  if (!InVehicle) CollectCoin(other, nullptr);
  CollectCard(other);
}

// At an unowned priced vehicle the purchase panel opens instead of the way in.
void Player::OnTriggerStay(Collider& other) {
  if (InVehicle) return;
  Object& vehicle = other.object();
  if (!vehicle.CompareTag("Car") && !vehicle.CompareTag("CopCar")) return;
  const VehicleShop* showroom =
      TheManager ? TheManager->object().GetComponent<VehicleShop>() : nullptr;
  if (showroom && showroom->IsShop) return;
  const auto* price = vehicle.GetComponentInChildren<VehiclePrice>(true);
  if (price && !price->IsBought) {
    ShopCar = &vehicle;
    return;
  }
  if (!price) ShopCar.Reset();
  TempVeh = &vehicle;
}

void Player::OnTriggerLeave(Collider&) {
  TempVeh.Reset();
  ShopCar.Reset();
}

void Player::Reflect(Reflector& r) {
  Character::Reflect(r);
  r.Field("HandTarget", HandTarget);
  r.Field("BikeAnim", BikeAnim);
  r.Field("PlayerAnim", PlayerAnim);
  r.Field("ShopCar", ShopCar);
  r.Field("TheCompanion", TheCompanion);
}

}  // namespace roam
