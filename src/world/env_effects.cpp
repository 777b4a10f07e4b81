/*
 * Decides every frame whether the water overlay shows, from the vehicle the player is in. The
 * player is looked up once at start; with no player, or one on foot, the vehicle is null and the
 * overlay is hidden.
 */
#include "world/env_effects.h"

#include "characters/player.h"
#include "core/shown.h"
#include "platform/controllers/aeroplane_controller.h"
#include "platform/controllers/car_physics_controller.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

void EnvEffects::OnStart() {
  if (Object* player = world().FindWithTag("Player")) TheP = player->GetComponent<Player>();
}

void EnvEffects::OnFrame() {
  const Object* vehicle = TheP && TheP->InVehicle ? TheP->TheVehicle.Get() : nullptr;
  // A vehicle carrying both controllers counts as an aeroplane and shows nothing. The height test
  // is strict, so y = 0 is still dry.
  SetShown(WaterEffects, vehicle && vehicle->GetComponent<CarPhysicsController>() &&
                             !vehicle->GetComponent<AeroplaneController>() &&
                             vehicle->transform.Position().y < 0);
}

void EnvEffects::Reflect(Reflector& r) {
  r.Field("WaterEffects", WaterEffects);
}

}  // namespace roam
