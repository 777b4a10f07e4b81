/*
 * Pays a collectible into the stored balance, then runs its disappearance and return. CollectCoin
 * filters the touched collider and hands over to Pickup, which pays, sets IsDead and stamps the
 * return time. OnFrame works from those two values, moving and shrinking the object until the time
 * has passed and then restoring it. OnStart has to come first, as it captures the place and scale
 * to return to.
 */
#include "progression/coin.h"

#include "core/game_manager.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "progression/money.h"
#include "progression/pickup_prefab.h"

namespace roam {

using namespace roam::platform;

bool Coin::Pickup() {
  if (IsDead || !IsLive()) return false;
  EarnMoney(world().store(), CointAmount);
  IsDead = true;
  AddTime();
  return true;
}

// Called again during the wait, this starts the wait anew from the current time.
void Coin::AddTime() {
  timestamp = world().Time() + RespawnTime;
}

void Coin::OnStart() {
  StartPos = transform().Position();
  // TargetPos turns from an offset into a world point here, so a second run would add the start
  // position twice. A coin at (2, 1, 3) with the default offset flies to (2, 6, 3).
  TargetPos = StartPos + TargetPos;
  StartScale = transform().LocalScale();
}

void Coin::OnFrame() {
  // A collected coin cannot be touched again until it is back.
  if (auto* trigger = object().GetComponent<SphereCollider>()) trigger->SetEnabled(!IsDead);
  if (IsDead) {
    const double now = world().Time();
    if (now < timestamp) {
      const float dt = world().DeltaTime();
      // With the defaults, 5 units at speed 5 take 1 s, so the coin hangs at its target for the
      // other 4 s of the wait.
      transform().SetPosition(MoveTowards(transform().Position(), TargetPos, Movespeed * dt));
      transform().SetLocalScale(
          MoveTowards(transform().LocalScale(), TargetScale, Scalespeed * dt));
      return;
    }
    IsDead = false;
    transform().SetPosition(StartPos);
  }
  transform().SetLocalScale(StartScale);
}

void Coin::Reflect(Reflector& r) {
  r.Field("CointAmount", CointAmount);
  r.Field("IsDead", IsDead);
  r.Field("RespawnTime", RespawnTime);
  r.Field("StartPos", StartPos);
  r.Field("TargetPos", TargetPos);
  r.Field("Movespeed", Movespeed);
  r.Field("StartScale", StartScale);
  r.Field("TargetScale", TargetScale);
  r.Field("Scalespeed", Scalespeed);
  r.Call("AddTime", [this] { AddTime(); });
}

bool CollectCoin(Collider& touched, GameManager* coinSound) {
  if (!touched.object().CompareTag("Coin")) return false;
  // The tag must be on the touched object itself, while the Coin may sit on a parent.
  Coin* coin = touched.object().GetComponentInParent<Coin>();
  if (!coin || !coin->Pickup()) return false;
  if (coinSound) coinSound->PlayCoinSound();
  return true;
}

Object& BuildCoin(World& world, Vec3 position) {
  Object& coin = BuildSpinningPickup(world, "Coin", nullptr, position, 0.8f, Vec3(1, 1, 0.12f),
                                     Color(1, 0.82f, 0.2f, 1));
  coin.tag = "Coin";
  coin.AddComponent<Coin>();
  return coin;
}

}  // namespace roam
