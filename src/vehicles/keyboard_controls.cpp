#include "vehicles/keyboard_controls.h"

#include <algorithm>

#include "characters/player.h"
#include "core/game_manager.h"
#include "platform/input/input.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "vehicles/bike_controller.h"
#include "vehicles/control_hub.h"

namespace roam {

using namespace roam::platform;

namespace {

constexpr float kShiftStep = 0.1f;  // lean gained per frame while its key is held

float Throttle(float input) {
  const float scaled = input / keyboardControls::kThrottleScale;
  return input < 0 ? scaled * keyboardControls::kThrottleScale : scaled;
}

const BikeController* RiddenBike(const GameManager& manager) {
  const Player* player = manager.TheP.Get();
  const Object* vehicle = player && player->InVehicle ? player->TheVehicle.Get() : nullptr;
  return vehicle ? vehicle->GetComponent<BikeController>() : nullptr;
}

float Shift(float value, bool up, bool down) {
  if (up) return std::min(value + kShiftStep, 1.0f);
  if (down) return std::max(value - kShiftStep, -1.0f);
  return 0;
}

}  // namespace

void keyboardControls::OnStart() {
  if (!outsideControls) outsideControls = controlHub::Find(world());
  if (!TheMan) {
    if (Object* controller = world().FindWithTag("GameController"))
      TheMan = controller->GetComponent<GameManager>();
  }
}

bool keyboardControls::Touch() const {
  return TheMan && TheMan->IsAndroid;
}

void keyboardControls::OnFrame() {
  controlHub* hub = outsideControls.Get();
  if (!hub) return;
  const Input& input = world().input();
  if (Touch()) {
    const GameManager& m = *TheMan;
    hub->Horizontal = m.TouchX;
    // The Reverse toggle says which way the ridden bike goes. The bike turns its mode over
    // at rest each time it finds a request, so the request stands only while the two
    // disagree: held for as long as the toggle is on, it flipped the bike at every step.
    const BikeController* bike = RiddenBike(m);
    hub->reverse = bike && bike->isReverseOn != m.Reverse;
    if (m.IsBikeWheelie) {
      const bool riding = m.TheP && m.TheP->InVehicle;
      hub->Vertical = riding ? m.TouchY : 0;
    } else {
      hub->Vertical = Throttle(m.TouchY);
    }
  } else {
    hub->Vertical = input.GetKey("2") ? 1.0f : Throttle(input.GetAxis("Vertical"));
    hub->Horizontal = input.GetAxis("Horizontal");
  }
  hub->VerticalMassShift = Shift(hub->VerticalMassShift, input.GetKey("F"), input.GetKey("V"));
  hub->HorizontalMassShift = Shift(hub->HorizontalMassShift, input.GetKey("E"), input.GetKey("Q"));
  if (input.GetKeyDown("Z")) hub->ESPMode = !hub->ESPMode;
  if (!input.GetKey("X")) hub->restartBike = input.GetKey("R");
  hub->fullRestartBike = input.GetKey("RightShift");
}

void keyboardControls::OnPhysicsStep() {
  controlHub* hub = outsideControls.Get();
  if (hub && !Touch()) hub->reverse = world().input().GetKeyDown("C");
}

void keyboardControls::Reflect(Reflector& r) {
  r.Field("outsideControls", outsideControls);
  r.Field("TheMan", TheMan);
}

}  // namespace roam
