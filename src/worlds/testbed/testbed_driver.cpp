/*
 * Keeps one vehicle of a list under control and the rest parked. Hand does the switching both
 * ways: OnStart runs it over the whole list, and Next runs it on the old vehicle and then on the
 * new one. Each frame handles Tab first, then passes stick and slider values to the selected
 * vehicle, then rewrites the label. Whether TheMoveStick is set decides between touch and keyboard
 * throughout.
 */
#include "worlds/testbed/testbed_driver.h"

#include "platform/controllers/aeroplane_controller.h"
#include "platform/controllers/aeroplane_user_control_4axis.h"
#include "platform/controllers/arcade_vehicle_controller.h"
#include "platform/controllers/car_physics_controller.h"
#include "platform/controllers/follow_camera_rig.h"
#include "platform/controllers/helicopter_controller.h"
#include "platform/math/number_format.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/ui/joystick.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace roam {

using namespace roam::platform;

namespace {

// Hand changes nothing but the layer on a vehicle that has none of the components it looks for.
// The testbed's sports car is built with drivenLayer 11, so that number and kDrivenLayer must stay
// equal.
constexpr int kParkedLayer = 10;
constexpr int kDrivenLayer = 11;

}  // namespace

void TestbedDriver::OnStart() {
  for (std::size_t i = 0; i < Vehicles.size(); ++i) {
    if (Vehicles[i]) Hand(*Vehicles[i], static_cast<int>(i) == Selected);
  }
}

// Parks the old vehicle before handing over the new one, so two are not driven at once. The index
// wraps: with four vehicles, 3 becomes (3 + 1) % 4 = 0. An empty slot is still selected, and then
// nothing is driven until the next call.
void TestbedDriver::Next() {
  if (Vehicles.empty()) return;
  if (Object* current = Vehicles[static_cast<std::size_t>(Selected)].Get()) Hand(*current, false);
  Selected = (Selected + 1) % static_cast<int>(Vehicles.size());
  if (Object* next = Vehicles[static_cast<std::size_t>(Selected)].Get()) Hand(*next, true);
}

// Aeroplanes are told by their user control and helicopters by their controller; anything else
// counts as a car and gets the move stick.
bool TestbedDriver::Flies(const Object& vehicle) const {
  return vehicle.GetComponent<AeroplaneUserControl4Axis>() ||
         vehicle.GetComponent<HelicopterController>();
}

void TestbedDriver::Hand(Object& vehicle, bool driven) {
  vehicle.SetLayerRecursive(driven ? kDrivenLayer : kParkedLayer);
  const bool touch = static_cast<bool>(TheMoveStick);
  if (auto* arcade = vehicle.GetComponent<ArcadeVehicleController>()) {
    arcade->readInput = driven;
    arcade->PlayerControl = driven;
    arcade->Handbrake = !driven;
  }
  if (auto* plane = vehicle.GetComponent<AeroplaneUserControl4Axis>()) {
    plane->readInput = driven && !touch;  // on touch the sticks and slider feed it
    if (!driven) {
      // With readInput off, these values stand in for a pilot: lowest throttle and air brakes on,
      // so that a parked aeroplane does not keep its last throttle.
      plane->ThrottleInput = -1;
      plane->AirBrakes = true;
    }
  }
  if (auto* heli = vehicle.GetComponent<HelicopterController>()) heli->HasDriver = driven;
  if (driven && touch) {
    TheMoveStick->object().SetActive(!Flies(vehicle));
    if (ThePlaneDirections) ThePlaneDirections->SetActive(Flies(vehicle));
    if (TheEngineSlider) {
      TheEngineSlider->object().SetActive(Flies(vehicle));
      // The aeroplane and the helicopter share this slider, so a setting left from one, say 0.8,
      // must not carry over to the other.
      TheEngineSlider->SetValue(0);
    }
  }
  if (driven && TheCamera) {
    if (auto* rig = TheCamera->GetComponent<FollowCameraRig>()) {
      rig->target = &vehicle;
      rig->Snap();
    }
  }
}

std::string TestbedDriver::Describe(Object& vehicle) const {
  std::string how = "W/S throttle, A/D steer, Space handbrake";
  if (TheMoveStick) {
    how = Flies(vehicle) ? "left stick yaw, right stick roll and pitch, slider engine"
                         : "stick: throttle and steer";
  } else if (vehicle.GetComponent<AeroplaneUserControl4Axis>()) {
    how = "E/Q throttle, W/S pitch, A/D roll, Z/X yaw, Space air brakes";
  } else if (vehicle.GetComponent<HelicopterController>()) {
    how = "R/F engine, W/S pitch, A/D roll, Q/E yaw";
  }
  float speed = 0;
  if (const auto* body = vehicle.GetComponent<RigidBody>()) speed = body->Velocity().Magnitude();
  // Metres per second times 3.6 is km/h, and adding 0.5 before the cast rounds to the nearest
  // whole number, as a speed is not negative: 10.2 m/s gives 36.72, then 37.22, shown as 37.
  return vehicle.name + "  " + FormatInt(static_cast<long long>(speed * 3.6f + 0.5f)) + " km/h\n" +
         how + "\nTab: next vehicle";
}

void TestbedDriver::FeedTouchControls(Object& vehicle) {
  Input& input = world().input();
  if (auto* plane = vehicle.GetComponent<AeroplaneUserControl4Axis>()) {
    if (TheFlightStick) {
      plane->RollInput = TheFlightStick->Horizontal();
      plane->PitchInput = TheFlightStick->Vertical();
    }
    if (TheEngineSlider) plane->ThrottleInput = TheEngineSlider->Value();
    // Releases the brakes that Hand put on when the aeroplane was parked; on touch its own input
    // reading is off.
    plane->AirBrakes = false;
    return;
  }
  if (Flies(vehicle)) return;  // the helicopter reads its sticks and slider itself
  // The cars read the driving axes; the stick stands in for the keys.
  input.SetAxisOverride("Horizontal", TheMoveStick->Horizontal());
  input.SetAxisOverride("Vertical", TheMoveStick->Vertical());
}

void TestbedDriver::OnFrame() {
  // Switching comes before the touch feed, so the stick values of this frame go to the newly
  // selected vehicle.
  if (world().input().GetKeyDown("Tab")) Next();
  // FeedTouchControls uses the move stick without testing it, so this check has to stay in front
  // of the call.
  if (TheMoveStick && !Vehicles.empty()) {
    if (Object* current = Vehicles[static_cast<std::size_t>(Selected)].Get()) {
      FeedTouchControls(*current);
    }
  }
  if (Vehicles.empty() || !TheLabel) return;
  if (Object* current = Vehicles[static_cast<std::size_t>(Selected)].Get()) {
    TheLabel->text = Describe(*current);
  }
}

void TestbedDriver::Reflect(Reflector& r) {
  r.Field("Selected", Selected);
  r.Field("TheCamera", TheCamera);
  // The on-screen button reaches Next through this name, so a rename here has to be made in the
  // button's listener string too.
  r.Call("Next", [this] { Next(); });
}

}  // namespace roam
