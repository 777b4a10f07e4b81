#pragma once

#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "vehicle_fixture.h"
#include "vehicles/bike_controller.h"
#include "vehicles/control_hub.h"
#include "vehicles/keyboard_controls.h"
#include "vehicles/vehicle_prefabs.h"

namespace roam::testing {

// The vehicle world with the bikes' shared controls on "gameScenario" and one motorbike,
// "Bike", parked 10 m ahead of the player on the flat ground.
class BikeWorld : public VehicleWorld {
 protected:
  void Start(platform::DeviceType device = platform::DeviceType::Desktop) {
    Build(
        [](platform::World& w) {
          platform::Object& scenario = w.CreateObject("gameScenario");
          scenario.AddComponent<controlHub>();
          scenario.AddComponent<keyboardControls>();
          BuildMotorbike(w, "Bike", {0, 0.4f, 10});
        },
        device);
    bike = Find("Bike").GetComponent<BikeController>();
    body = Find("Bike").GetComponent<platform::RigidBody>();
    hub = controlHub::Find(world());
  }
  platform::WheelCollider& Front() { return *bike->coll_frontWheel; }
  platform::WheelCollider& Rear() { return *bike->coll_rearWheel; }

  BikeController* bike = nullptr;
  platform::RigidBody* body = nullptr;
  controlHub* hub = nullptr;
};

}  // namespace roam::testing
