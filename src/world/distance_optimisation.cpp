#include "world/distance_optimisation.h"

#include "core/shown.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "vehicles/shipment.h"
#include "vehicles/trailer.h"

namespace roam {

using namespace roam::platform;

namespace {
// General-mode objects are seen from as far as the world manager keeps vehicles.
constexpr float kGeneralRadius = 300;
}  // namespace

bool IsTowedCargo(const Trailer& trailer, const Shipment* cargo) {
  return trailer.TargetVehicle && cargo && cargo->ActiveCargo.Get() == &trailer.object();
}

void DistanceOptimisation::OnStart() {
  TheP = world().FindWithTag("Player");
  if (Object* controller = world().FindWithTag("GameController"))
    cargo_ = controller->GetComponent<Shipment>();
  if (!IsCoins && !ReverseDist) MinDist = kGeneralRadius;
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
  OverrideDisable = trailer && IsTowedCargo(*trailer, cargo_.Get());
  if (!TargetTransform) return;
  const float d = Distance(TheP->transform.Position(), TargetTransform->transform.Position());
  if (ReverseDist) {
    SetShown(TheMesh, d >= MinDist);
  } else {
    SetShown(TheMesh, !(d > MinDist && !OverrideDisable));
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
  r.ReadOnly("OverrideDisable", OverrideDisable);
  r.ReadOnly("IsTrailer", IsTrailer);
  r.Call("ManualUpdate", [this] { ManualUpdate(); });
}

}  // namespace roam
