/*
 * Passes each trigger contact to the other object's Floatable; objects without one are ignored.
 */
#include "water/water.h"

#include "platform/physics/collider.h"
#include "platform/scene/object.h"
#include "vehicles/floatable.h"

namespace roam {

void Water::OnTriggerStay(platform::Collider& other) {
  if (Floatable* floating = other.object().GetComponent<Floatable>()) floating->AddTime();
}

}  // namespace roam
