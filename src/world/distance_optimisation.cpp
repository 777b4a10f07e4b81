#include "world/distance_optimisation.h"

#include "core/shown.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/store/store.h"
#include "progression/vehicle_price.h"
#include "progression/vehicle_shop.h"
#include "vehicles/shipment.h"
#include "vehicles/trailer.h"

namespace roam {

using namespace roam::platform;

namespace {
// General-mode objects are seen from as far as the world manager keeps vehicles.
constexpr float kGeneralRadius = 300;
// The card count that stands for a vehicle already owned: above the count that keeps a
// vehicle on everywhere.
constexpr int kOwnedCards = 4;

// The price tag of a switched object, even while the object is switched off.
VehiclePrice* PriceOf(const Ref<Object>& object) {
  return object ? object->GetComponentInChildren<VehiclePrice>(true) : nullptr;
}

}  // namespace

bool IsTowedCargo(const Trailer& trailer, const Shipment* cargo) {
  return trailer.TargetVehicle && cargo && cargo->ActiveCargo.Get() == &trailer.object();
}

void DistanceOptimisation::OnStart() {
  TheP = world().FindWithTag("Player");
  if (Object* controller = world().FindWithTag("GameController"))
    cargo_ = controller->GetComponent<Shipment>();
  TheShop = VehicleShop::Of(world());
  if (!IsCoins && !ReverseDist) MinDist = kGeneralRadius;
  if (const VehiclePrice* price = PriceOf(TheMesh)) {
    Store& store = world().store();
    if (store.GetInt(BoughtKey(price->WhichVehicle)) == 1)
      store.SetInt(CardsKey(price->WhichVehicle), kOwnedCards);
  }
}

void DistanceOptimisation::ManualUpdate() {
  if (!TheP) return;
  if (IsCoins) {
    CoinUpdate();
  } else {
    GeneralUpdate();
  }
}

void DistanceOptimisation::CoinUpdate() {
  const float d = Distance(TheP->transform.Position(), transform().Position());
  // The marker reads the group's state before this evaluation: when the group goes off,
  // the marker shows from the next one.
  if (TheCoins && TheCoins->ActiveSelf()) {
    SetShown(CoinShow, false);
  } else {
    SetShown(CoinShow, d <= 2 * MinDist);
  }
  SetShown(TheCoins, d <= MinDist);
}

void DistanceOptimisation::GeneralUpdate() {
  const Trailer* trailer = TheMesh ? TheMesh->GetComponent<Trailer>() : nullptr;
  IsTrailer = trailer != nullptr;
  if (const VehiclePrice* price = PriceOf(TheMesh)) {
    cardsCollected = world().store().GetInt(CardsKey(price->WhichVehicle));
    OverrideDisable = price->KeepActiveForCards();
  } else {
    OverrideDisable = trailer && IsTowedCargo(*trailer, cargo_.Get());
  }
  if (!TargetTransform) return;
  const float d = Distance(TheP->transform.Position(), TargetTransform->transform.Position());
  const bool inShop = TheShop && TheShop->IsShop;
  if (ReverseDist) {
    SetShown(TheMesh, d >= MinDist);
  } else {
    SetShown(TheMesh, !(d > MinDist && !inShop && !OverrideDisable));
  }
}

void DistanceOptimisation::Reflect(Reflector& r) {
  r.Field("MinDist", MinDist);
  r.Field("TargetTransform", TargetTransform);
  r.Field("TheMesh", TheMesh);
  r.Field("IsCoins", IsCoins);
  r.Field("TheCoins", TheCoins);
  r.Field("CoinShow", CoinShow);
  r.Field("ReverseDist", ReverseDist);
  r.Field("TheShop", TheShop);
  r.ReadOnly("OverrideDisable", OverrideDisable);
  r.ReadOnly("cardsCollected", cardsCollected);
  r.ReadOnly("IsTrailer", IsTrailer);
  r.Call("ManualUpdate", [this] { ManualUpdate(); });
}

}  // namespace roam
