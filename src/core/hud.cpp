/*
 * Refreshes the whole HUD from the game's state, once per RunHud call. RunHud takes a snapshot of
 * the player, advances the boost and repair meters, then updates the vehicle or on-foot panel.
 * With the full map open it hides the play controls and stops there; otherwise it goes on to the
 * control groups, driving controls and readouts. The timers, flags and widget references live in
 * the GameManager, and the meters add up frame time, so RunHud must run once a frame.
 */
#include "core/hud.h"

#include "characters/player.h"
#include "characters/the_cam.h"
#include "core/game_manager.h"
#include "core/shown.h"
#include "platform/controllers/aeroplane_controller.h"
#include "platform/controllers/aeroplane_user_control_4axis.h"
#include "platform/controllers/arcade_vehicle_controller.h"
#include "platform/controllers/car_physics_controller.h"
#include "platform/controllers/helicopter_controller.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/math/number_format.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "progression/vehicle_shop.h"
#include "vehicles/bike_controller.h"
#include "vehicles/custom_car.h"
#include "vehicles/floater.h"
#include "vehicles/safe_positions.h"
#include "vehicles/vehicle_manager_old.h"

namespace roam {

using namespace roam::platform;

namespace {

// A missing image is skipped, so the meters keep their time even without a picture to show it.
void Fill(const Ref<Image>& image, float amount) {
  if (image) image->SetFillAmount(amount);
}

// What the HUD needs to know about the player this frame.
struct PlayerState {
  // These raw pointers are read afresh on each RunHud call and are not kept after it.
  Player* player = nullptr;
  Object* vehicle = nullptr;  // the player's vehicle (also while getting in or out)
  bool inVehicle = false;
  bool atVehicle = false;   // standing in a vehicle's entry zone
  bool inShowroom = false;  // the showroom view is open: no play controls
};

// The showroom flag is read before the early return, so it holds even when there is no player.
// Everything else then keeps its empty default.
PlayerState ReadPlayer(const GameManager& m) {
  PlayerState state;
  const auto* showroom = m.object().GetComponent<VehicleShop>();
  state.inShowroom = showroom && showroom->IsShop;
  state.player = m.TheP.Get();
  if (!state.player) return state;
  state.vehicle = state.player->TheVehicle.Get();
  state.inVehicle = state.player->InVehicle;
  state.atVehicle = static_cast<bool>(state.player->TempVeh);
  return state;
}

// A missing player, camera rig or TheCam component counts as not aiming.
bool Aiming(const PlayerState& p) {
  const Object* rig = p.player ? p.player->TheCam.Get() : nullptr;
  const TheCam* cam = rig ? rig->GetComponent<TheCam>() : nullptr;
  return cam && cam->IsAiming;
}

// Aircraft fly on the sticks and the engine lever instead of the direction buttons.
bool Flies(const Object& vehicle) {
  // An aeroplane counts here by its user control, whereas the gas position and reverse button go
  // by AeroplaneController.
  return vehicle.GetComponent<AeroplaneUserControl4Axis>() ||
         vehicle.GetComponent<HelicopterController>();
}

// The kinds of vehicle whose throttle block sits low, where cars have it.
bool UsesCarGasPosition(const Object& vehicle) {
  // Aircraft are in this list too, so ChopperGasPos is used only for a vehicle with none of these
  // components.
  return vehicle.GetComponent<Floater>() || vehicle.GetComponent<BikeController>() ||
         vehicle.GetComponent<CustomCar>() || vehicle.GetComponent<ArcadeVehicleController>() ||
         vehicle.GetComponent<CarPhysicsController>() ||
         vehicle.GetComponent<AeroplaneController>() ||
         vehicle.GetComponent<HelicopterController>();
}

// Drains the meter during a boost, refills it during the cooldown, then holds it full. With
// BoostTime 5 and CoolTime 10, two seconds of boost leave 1 - 2/5 = 0.6, and four seconds of
// cooldown show 4/10 = 0.4. The two fill counters are only added to here, so they must be zeroed
// before a new boost.
void BoostMeter(GameManager& m, double now, float delta) {
  if (m.BoostTimestamp > now) {
    m.IsBoosting = true;
    m.BoostTimeFill += delta;
    Fill(m.BoostFill, 1 - m.BoostTimeFill / m.BoostTime);
    // The cooldown runs from the end of the boost.
    m.boostCooldownTimestamp = static_cast<float>(now) + m.CoolTime;
  } else {
    m.IsBoosting = false;
    if (m.boostCooldownTimestamp > now) {
      m.CooldownFillTime += delta;
      Fill(m.BoostFill, m.CooldownFillTime / m.CoolTime);
    } else {
      Fill(m.BoostFill, 1);
    }
  }
}

// Unlike the boost, these fill upwards and drop to empty when their time is over: with FixTime 4,
// one second gives 0.25.
void RepairMeters(GameManager& m, double now, float delta) {
  if (m.FixTimestamp > now) {
    m.TimeFill += delta;
    Fill(m.FixImgFill, m.TimeFill / m.FixTime);
  } else {
    Fill(m.FixImgFill, 0);
  }
  // The flash fills in one second, so it needs no division.
  if (m.ShowFixTimestamp > now) {
    m.ShowTimeFill += delta;
    Fill(m.ShowFixImgFill, m.ShowTimeFill);
  } else {
    Fill(m.ShowFixImgFill, 0);
  }
}

void OnFootPanel(GameManager& m) {
  m.TrailerOn = false;
  SetShown(m.TrailerUI, false);
  if (m.VehicleHealthSlider) m.VehicleHealthSlider->object().SetActive(false);
  if (m.EngineWaterSlider) m.EngineWaterSlider->object().SetActive(false);
  if (m.PlaneEngineSlider) {
    // Puts the engine lever back to zero before hiding it, so the next aircraft does not begin
    // with the old setting.
    m.PlaneEngineSlider->SetValue(0);
    m.PlaneEngineSlider->object().SetActive(false);
  }
  // The engine-dead warning stays as it was.
}

// The seconds left before a sunk vehicle is put back on land, once its countdown has run
// for two seconds.
void UnderwaterCountdown(GameManager& m, const PlayerState& p, double now) {
  if (!m.EngineWaterSlider) return;
  const SafePositions* safe = p.vehicle ? p.vehicle->GetComponent<SafePositions>() : nullptr;
  const double left = safe ? safe->timestamp - now : 0;
  // With a WaitTime of 10 the countdown appears once fewer than 8 seconds are left and goes at 0.
  // A vehicle whose local y is 0 or more is not counted as sunk. Testing `safe` first also guards
  // `p.vehicle`, since one is never set without the other.
  const bool shown =
      safe && p.vehicle->transform.LocalPosition().y < 0 && left > 0 && left < safe->WaitTime - 2;
  if (shown) m.EngineWaterSlider->SetValue(static_cast<float>(left));
  m.EngineWaterSlider->object().SetActive(shown);
}

// For a vehicle without a VehicleManagerOld, the trailer, health and engine-dead widgets keep
// their last state; the countdown and engine lever are still updated.
void InVehiclePanel(GameManager& m, const PlayerState& p, double now) {
  if (const VehicleManagerOld* v =
          p.vehicle ? p.vehicle->GetComponent<VehicleManagerOld>() : nullptr) {
    const bool hitched = static_cast<bool>(v->TheTrailer);
    // The trailer panel is up when a trailer can be hitched or already is. The engage part follows
    // the first case and the disengage part the second, so both can show together.
    if (m.TrailerToBe || hitched) {
      SetShown(m.TrailerUI, true);
      SetShown(m.EngagePart, static_cast<bool>(m.TrailerToBe));
    } else {
      SetShown(m.TrailerUI, false);
    }
    SetShown(m.DiseEngagePart, hitched);
    m.TrailerOn = hitched;
    const bool running = v->Health > 0;
    if (m.VehicleHealthSlider) {
      m.VehicleHealthSlider->object().SetActive(running);
      // The slider takes a fraction, so 450 of 600 sets 0.75; MaxHealth must not be zero. The
      // label shows the actual figures, with the health rounded.
      m.VehicleHealthSlider->SetValue(v->Health / v->MaxHealth);
      if (Text* label = m.VehicleHealthSlider->ValueText()) {
        label->text = FormatInt(RoundToInt(v->Health)) + "/" + FormatGeneral(v->MaxHealth) + " HP";
      }
    }
    SetShown(m.EngineDeadWarning, !running);
  }
  UnderwaterCountdown(m, p, now);
  if (m.PlaneEngineSlider) m.PlaneEngineSlider->object().SetActive(p.vehicle && Flies(*p.vehicle));
}

// Goes by the vehicle pointer and not by `inVehicle`, so the driving controls are already up while
// the player is getting in and stay up while getting out.
void ControlGroups(GameManager& m, const PlayerState& p) {
  if (!p.vehicle) {
    // RunHud calls this before it sets the grapple indicators, so they show the cleared state in
    // the same frame.
    m.IsGrapple = false;
    SetShown(m.HandbrakePart, false);
    SetShown(m.PlayerPart, true);
    SetShown(m.VehiclePart, false);
    return;
  }
  SetShown(m.HandbrakePart, true);
  SetShown(m.HandbrakeShow, m.HandBrake);
  SetShown(m.PlayerPart, false);
  SetShown(m.VehiclePart, !p.inShowroom);
  if (p.vehicle->GetComponent<AeroplaneController>()) {
    SetShown(m.ReverseBikeEffect, m.Reverse);
    SetShown(m.ReverseUI, true);
  } else {
    SetShown(m.ReverseUI, false);
  }
  // A motorbike shows its wheelie button.
  const bool bike = p.vehicle->GetComponent<BikeController>() != nullptr;
  SetShown(m.WheeliePart, bike);
  if (bike) SetShown(m.WheelieShow, m.IsBikeWheelie);
}

void DrivingControls(GameManager& m, const PlayerState& p) {
  if (!p.vehicle) {
    SetShown(m.VehicleTouchControl, false);
    SetShown(m.MoveAnalogControl, true);
    return;
  }
  const bool flight = Flies(*p.vehicle);
  SetShown(m.CarDirections, !flight);
  SetShown(m.PlaneDirections, flight);
  SetShown(m.GasHolder, !flight);
  m.TouchControl();
  SetShown(m.VehicleTouchControl, true);
  SetShown(m.MoveAnalogControl, false);
  const Ref<Object>& target = UsesCarGasPosition(*p.vehicle) ? m.CarGasPos : m.ChopperGasPos;
  if (m.GasHolder && target) {
    // The block slides to its place instead of jumping. The step is speed times frame time, so 300
    // units a second over 0.02 s moves it 6 units, and MoveTowards stops at the target without
    // overshooting.
    Transform& gas = m.GasHolder->transform;
    gas.SetPosition(MoveTowards(gas.Position(), target->transform.Position(),
                                m.GasTransitionSpeed * m.world().DeltaTime()));
  }
}

void PlayerReadouts(GameManager& m, const PlayerState& p) {
  if (m.WeaponText) m.WeaponText->text = FormatInt(m.WhichWeapon);
  if (m.RunShowImg) m.RunShowImg->SetEnabled(m.AndroidRun);
  if (m.AimShowImg) m.AimShowImg->SetEnabled(m.AndroidAim);
  if (m.HealthSlider && p.player) {
    // The label below reads the value back from the slider, so the text agrees with what the bar
    // holds.
    m.HealthSlider->SetValue(p.player->Health);
    if (Text* label = m.HealthSlider->ValueText())
      label->text = FormatInt(RoundToInt(m.HealthSlider->Value())) + " / 100";
  }
}

}  // namespace

void RunHud(GameManager& m) {
  World& world = m.world();
  const double now = world.Time();
  const float delta = world.DeltaTime();
  const PlayerState player = ReadPlayer(m);

  // Handled before anything is shown, so closing the map brings the play controls back in this
  // same frame.
  if (world.input().GetKeyDown("Escape") && m.IsMap) m.IsMap = false;
  // The meters and the vehicle panel come before the map's early return, so boost, cooldown and
  // repair times go on running while the map is open.
  BoostMeter(m, now, delta);
  RepairMeters(m, now, delta);
  if (player.inVehicle) {
    InVehiclePanel(m, player, now);
  } else {
    OnFootPanel(m);
  }

  SetShown(m.FullMapHud, m.IsMap);
  SetShown(m.SmallMapHud, !m.IsMap);
  SetShown(m.AimCrosshair, !m.IsMap && Aiming(player));
  // The groups hidden here are switched back on by the code below the return, on the first frame
  // without the map. Widgets not named here keep their last state.
  if (m.IsMap) {
    if (m.MapScaleSlider) m.MapScale = m.MapScaleSlider->Value();
    SetShown(m.VehicleActionsPart, false);
    SetShown(m.VehiclePart, false);
    SetShown(m.PlayerPart, false);
    return;
  }

  SetShown(m.VehicleActionsPart, (player.atVehicle || player.inVehicle) && !player.inShowroom);
  ControlGroups(m, player);
  SetShown(m.GrappleUI, player.inVehicle);
  SetShown(m.GrappleOff, !m.IsGrapple);
  SetShown(m.GrappleOn, m.IsGrapple);
  DrivingControls(m, player);
  PlayerReadouts(m, player);
}

}  // namespace roam
