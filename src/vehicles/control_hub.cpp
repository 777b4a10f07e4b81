/*
 * Finds the shared control record by its object's name and exposes its fields to reflection.
 */
#include "vehicles/control_hub.h"

#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

// The result is null both when the object is absent and when it lacks the component, so callers
// must test it.
controlHub* controlHub::Find(const World& world) {
  const Object* scenario = world.Find("gameScenario");
  return scenario ? scenario->GetComponent<controlHub>() : nullptr;
}

void controlHub::Reflect(Reflector& r) {
  r.Field("Vertical", Vertical);
  r.Field("Horizontal", Horizontal);
  r.Field("VerticalMassShift", VerticalMassShift);
  r.Field("HorizontalMassShift", HorizontalMassShift);
  r.Field("ESPMode", ESPMode);
  r.Field("rearBrakeOn", rearBrakeOn);
  r.Field("restartBike", restartBike);
  r.Field("fullRestartBike", fullRestartBike);
  r.Field("reverse", reverse);
}

}  // namespace roam
