/*
 * Shows the damage effect that fits the vehicle's health ratio, worked out afresh each frame so
 * that healing hides it again.
 */
#include "vehicles/vehicle_health_effects.h"

#include "platform/scene/reflection.h"
#include "vehicles/vehicle_manager_old.h"

namespace roam {

using namespace roam::platform;

namespace {

// The effect shown at a health ratio, or -1 for none.
int EffectFor(float ratio) {
  // Tested from the top down, so a bound belongs to the milder side: 0.5 gives effect 0, 0.49
  // gives 1.
  if (ratio >= 0.8f) return -1;
  if (ratio >= 0.5f) return 0;
  if (ratio >= 0.2f) return 1;
  return 2;
}

}  // namespace

void VehicleHealthEffects::OnFrame() {
  const VehicleManagerOld* vehicle = object().GetComponentInParent<VehicleManagerOld>();
  if (!vehicle) return;
  HealthRatio = vehicle->Health / vehicle->MaxHealth;
  const int shown = EffectFor(HealthRatio);
  // Short lists and empty slots are tolerated; -1 matches no index and hides all three.
  for (std::size_t i = 0; i < TheEffects.size() && i < 3; ++i) {
    if (Object* effect = TheEffects[i].Get()) effect->SetActive(static_cast<int>(i) == shown);
  }
}

void VehicleHealthEffects::Reflect(Reflector& r) {
  r.ReadOnly("HealthRatio", HealthRatio);
}

}  // namespace roam
