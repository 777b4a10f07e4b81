/*
 * Simulates a motorbike on two wheel colliders and a rigid body, steered by the values in
 * controlHub. Each physics step picks a gear, places the visual parts, applies drive, brakes and
 * steering, and ends with restart and crash checks. Balance is done by moving a marker object,
 * CoM: the helpers shift it, and ApplyMarker hands its place to the body as the centre of mass.
 * The order of the step matters, because PlaceVisuals sets isFrontWheelInAir for the braking and
 * coasting code, and FrontBrake sets frontBraking_ for the marker reset.
 */
#include "vehicles/bike_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/math/number_format.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/ui/gui_labels.h"
#include "vehicles/control_hub.h"
#include "vehicles/wheel_visual.h"

namespace roam {

using namespace roam::platform;

namespace {

constexpr float kTorqueScale = 20;
constexpr float kBrakeScale = 30;
constexpr float kSpringStep = 500;          // N/m a spring moves back toward its rate per step
constexpr float kWheelieSpringMax = 20000;  // most a nose-up wheelie stiffens the rear

void Tint(const Ref<Object>& wheel, Color color) {
  if (!wheel) return;
  if (auto* renderer = wheel->GetComponent<MeshRenderer>()) renderer->material.color = color;
}

// The visual wheel is its collider's first child.
Object* VisualOf(const WheelCollider& wheel) {
  const auto& children = wheel.object().transform.Children();
  return children.empty() ? nullptr : children.front();
}

}  // namespace

void BikeController::OnStart() {
  outsideControls = controlHub::Find(world());
  m_body = object().GetComponent<RigidBody>();
  if (RigidBody* body = m_body.Get()) {
    if (CoM) body->SetCenterOfMass(CoM->transform.LocalPosition(), true);
    body->interpolate = true;
  }
  Tint(meshFrontWheel, Color::Black());
  Tint(meshRearWheel, Color::Black());
  // Both fields are scaled in place, once, so all later code works with the scaled figures. An
  // EngineTorque of 100 becomes 2000, and a frontBrakePower of 100 becomes 3000.
  frontBrakePower *= kBrakeScale;
  EngineTorque *= kTorqueScale;
  if (coll_frontWheel && coll_rearWheel) {
    // These resting rates are what the springs ease back to after a wheelie or a front brake. They
    // are whole numbers, so a fraction in the collider's rate is dropped.
    normalFrontSuspSpring = static_cast<int>(coll_frontWheel->suspensionSpring.spring);
    normalRearSuspSpring = static_cast<int>(coll_rearWheel->suspensionSpring.spring);
    // Measured along the bike's z axis, positive when the front wheel lies ahead of the rear. The
    // wheelie scales its weight shift by it.
    baseDistance = coll_frontWheel->transform().LocalPosition().z -
                   coll_rearWheel->transform().LocalPosition().z;
  }
}

Vec3 BikeController::Marker() const {
  return CoM ? CoM->transform.LocalPosition() : Vec3();
}

// Moves the marker alone. The body keeps its old centre of mass until ApplyMarker runs.
void BikeController::SetMarker(Vec3 m) {
  if (CoM) CoM->transform.SetLocalPosition(m);
}

void BikeController::ApplyMarker() {
  RigidBody* body = m_body.Get();
  if (!body || !CoM) return;
  // Only a change is passed on: setting it wakes the body and shares its weight out anew.
  const Vec3 m = Marker();
  if (body->CenterOfMass() != m) body->SetCenterOfMass(m, true);
}

void BikeController::OnPhysicsStep() {
  WheelCollider* front = coll_frontWheel.Get();
  WheelCollider* rear = coll_rearWheel.Get();
  RigidBody* body = m_body.Get();
  const controlHub* hub = outsideControls.Get();
  // The helpers called below use the wheels and the body without checking them again, so the step
  // must not go on unless all are present.
  if (!front || !rear || !body || !hub) return;
  const float dt = world().FixedDeltaTime();

  // 1. Engine and gears.
  const float ratio = CurrentGear >= 0 && CurrentGear < static_cast<int>(GearRatio.size())
                          ? GearRatio[static_cast<std::size_t>(CurrentGear)]
                          : 0.0f;
  EngineRPM = rear->rpm() * ratio;
  // Past the redline the engine reads as exactly its maximum, which is enough to make ShiftGears
  // look for a higher gear.
  if (EngineRPM > EngineRedline) EngineRPM = MaxEngineRPM;
  ShiftGears(rear->rpm());
  // 2.
  ESP = hub->ESPMode;
  // 3.
  PlaceVisuals(dt);
  const float speed = body->Velocity().Magnitude();
  // 4. Air resistance grows with speed.
  if (!crashed) {
    // At 21 m/s with airRes 1 the drag is 0.1 and the angular drag 8.05. A crashed bike is left
    // out because CrashCheck has set its own low values, which this would overwrite. A wheelie
    // raises the angular drag again later in the step.
    body->drag = speed / 210 * airRes;
    body->angularDrag = speed / 20 + 7;
  }
  // 5.
  bikeSpeed = RoundHalfEven(speed * 3.6f * 10) / 10;

  const Vec3 euler = object().transform.LocalEulerAngles();
  // Angles are handled as 0 to 360, so a small lean to one side reads near 0 and to the other near
  // 360. A raised nose likewise reads as a pitch just under 360.
  const float roll = euler.z;
  const float pitch = euler.x;
  Drive(*hub, roll, pitch);
  FrontBrake(*hub, roll, pitch);
  RearBrake(*hub, pitch);
  // 9. Reverse is only put in or out at a standstill.
  if (!crashed && hub->reverse && bikeSpeed <= 0) {
    // Clearing the request makes one press change direction once, not on every step at a
    // standstill.
    outsideControls->reverse = false;
    isReverseOn = !isReverseOn;
  }
  Steer(*hub);
  MassShift(*hub);
  // 12. Coasting.
  const float v = hub->Vertical;
  // Pulling the brake with the front wheel off the ground counts as coasting too. FrontBrake does
  // nothing in that case, so the drive torque has to be cut here.
  if ((!crashed && v == 0 && !hub->rearBrakeOn) || (v < 0 && isFrontWheelInAir)) {
    const Vec3 m = Marker();
    SetMarker({m.x, normalCoM, tmpMassShift});
    for (WheelCollider* wheel : {front, rear}) {
      wheel->motorTorque = 0;
      wheel->brakeTorque = 0;
    }
    ApplyMarker();
  }
  // 13. A shift let go returns the marker to the middle; while the front brake holds the
  // weight forward it stays there, creeping on step by step.
  Vec3 m = Marker();
  // The body is not told of this reset. A centre of mass applied earlier in the step, such as a
  // wheelie's rearward one, therefore still holds while the physics runs.
  if (hub->VerticalMassShift == 0) {
    if (!frontBraking_) m.z = 0;
    tmpMassShift = 0;
  }
  if (hub->HorizontalMassShift == 0) m.x = 0;
  SetMarker(m);
  Restart(*hub);
  CrashCheck(roll, pitch);
  // 16.
  if (crashed) rear->motorTorque = 0;
}

// Tries each ratio against the rear wheel's speed. Going up, it takes the lowest gear that stays
// under the maximum; going down, the highest that stays above the minimum. With ratios 10, 6 and 4
// and a maximum of 6000, a wheel at 700 rpm would need 7000 in the first gear and 4200 in the
// second, so the second is chosen. If no gear fits, the current one stays. The new gear reaches
// EngineRPM on the next step.
void BikeController::ShiftGears(float rearRpm) {
  const int n = static_cast<int>(GearRatio.size());
  if (EngineRPM >= MaxEngineRPM) {
    for (int i = 0; i < n; ++i) {
      if (rearRpm * GearRatio[static_cast<std::size_t>(i)] < MaxEngineRPM) {
        CurrentGear = i;
        break;
      }
    }
  }
  if (EngineRPM <= MinEngineRPM) {
    for (int i = n - 1; i >= 0; --i) {
      if (rearRpm * GearRatio[static_cast<std::size_t>(i)] > MinEngineRPM) {
        CurrentGear = i;
        break;
      }
    }
  }
}

void BikeController::PlaceVisuals(float dt) {
  Object* frontVisual = VisualOf(*coll_frontWheel);
  Object* rearVisual = VisualOf(*coll_rearWheel);
  for (WheelCollider* wheel : {coll_frontWheel.Get(), coll_rearWheel.Get()}) {
    Object* visual = VisualOf(*wheel);
    if (!visual) continue;
    const bool grounded = PlaceWheelVisual(*wheel, visual->transform);
    // FrontBrake and the coasting test rely on this flag later in the same step.
    if (wheel == coll_frontWheel.Get()) isFrontWheelInAir = !grounded;
    Transform& t = visual->transform;
    const Vec3 e = t.LocalEulerAngles();
    t.SetLocalEulerAngles({e.x, wheel->steerAngle - e.z, e.z});
    SpinWheelVisual(*wheel, t, dt);
  }
  if (rearPendulumn && rearVisual) {
    const Vec3 e = rearPendulumn->transform.LocalEulerAngles();
    // The swing arm follows the wheel's height at one degree per 0.01 of local y: a height of 0.1
    // gives 2 degrees.
    rearPendulumn->transform.SetLocalEulerAngles(
        {rearVisual->transform.LocalPosition().y * 100 - 8, e.y, e.z});
  }
  if (suspensionFront_down && frontVisual) {
    Transform& fork = suspensionFront_down->transform;
    Vec3 p = fork.LocalPosition();
    // The lower fork hangs 0.15 below the wheel's centre, and the wheel is then drawn back a
    // little with its height to suit a slanted fork. A wheel at -0.15 puts the fork at -0.3 and
    // moves the wheel back by 0.02.
    p.y = frontVisual->transform.LocalPosition().y - 0.15f;
    fork.SetLocalPosition(p);
    Vec3 w = frontVisual->transform.LocalPosition();
    w.z -= (p.y + 0.4f) / 5;
    frontVisual->transform.SetLocalPosition(w);
  }
  // Black is the resting colour. Drive and the brakes run later in the step and paint over it, so
  // a colour lasts as long as its control is held.
  Tint(meshFrontWheel, Color::Black());
  Tint(meshRearWheel, Color::Black());
}

void BikeController::Drive(const controlHub& hub, float roll, float pitch) {
  WheelCollider& front = *coll_frontWheel;
  WheelCollider& rear = *coll_rearWheel;
  const float v = hub.Vertical;
  bool wheelie = false;
  if (!crashed) {
    // a. Forward, and b. reverse, whose speed term holds it back more the faster it goes.
    if (v > 0) {
      if (!isReverseOn) front.brakeTorque = 0;
      // Reverse torque is negative and fades with speed. With EngineTorque 2000 and full throttle
      // it is -200 at rest, -100 at 2 km/h and 0 at 4 km/h, beyond which it pushes against the
      // motion.
      const float torque = isReverseOn ? bikeSpeed * 50 - EngineTorque * v / 10 : EngineTorque * v;
      rear.motorTorque = PlayerOn ? torque : 0;
      Tint(meshRearWheel, Color::Green());
      const Vec3 m = Marker();
      SetMarker({m.x, normalCoM, tmpMassShift});
      ApplyMarker();
    }
    // c. Wheelie: the weight goes back and down, the more so with speed.
    if (v > 0.9f && !isReverseOn) {
      wheelie = true;
      front.brakeTorque = 0;
      // Replaces the torque set just above: near full throttle the engine pulls with a flat 1.2
      // times its torque, whatever the exact throttle.
      rear.motorTorque = PlayerOn ? EngineTorque * 1.2f : 0;
      Tint(meshRearWheel, Color::Green());
      m_body->angularDrag = 20;
      if (!ESP) {
        const Vec3 previous = Marker();
        Vec3 m(previous.z, previous.y, tmpMassShift - (baseDistance / -1.4f + 2));
        float a = roll >= 70 ? 0 : std::min(roll / 30, 0.5f);
        if (roll > 290) a = std::min((360 - roll) / 30, 0.5f);
        const float s = bikeSpeed / 300;
        // Lean and speed together decide how far the weight drops, but lean only helps reach the
        // limit. With baseDistance 1.4 at 60 km/h, s is 0.2: a roll of 3 adds 0.1, the sum stays
        // under 0.5 and y is -0.7. A roll of 15 adds 0.5, the sum passes the limit and y is -1.
        m.y = -(baseDistance / -2.8f + 1) - (s + a > 0.5f ? 0.5f : s);
        SetMarker(m);
        ApplyMarker();
      }
      if (pitch > 200) {
        const float normal = static_cast<float>(normalRearSuspSpring);
        // Each degree of raised nose adds 500 to the rear spring. A pitch of 350 adds 5000, and
        // from 320 downwards the addition stays at 20000.
        rear.suspensionSpring.spring =
            std::min((360 - pitch) * 500 + normal, normal + kWheelieSpringMax);
      }
    }
  }
  // d. Out of a wheelie the rear spring eases back to its rate.
  if (!wheelie && rear.suspensionSpring.spring > static_cast<float>(normalRearSuspSpring)) {
    rear.suspensionSpring.spring -= kSpringStep;
  }
}

void BikeController::FrontBrake(const controlHub& hub, float roll, float pitch) {
  WheelCollider& front = *coll_frontWheel;
  const float v = hub.Vertical;
  frontBraking_ = !crashed && v < 0 && !isFrontWheelInAir;
  if (frontBraking_) {
    // The lever is negative here, so the torque comes out positive.
    front.brakeTorque = -frontBrakePower * v;
    coll_rearWheel->motorTorque = 0;
    if (!ESP) {
      // The weight moves forward and up onto the front wheel.
      Vec3 m = Marker();
      if (bikeSpeed > 1) {
        m.y += frontBrakePower / 200000 + tmpMassShift / 50 - (hub.rearBrakeOn ? 0.0025f : 0);
        m.z += 0.05f;
      } else if ((roll < 45 || roll > 315) && (pitch < 5 || pitch > 355)) {
        m.y = normalCoM;
      }
      // The weight shift above builds up from step to step, so it needs ceilings. With a mass of
      // 220 the marker stops at z 0.4, reached from 0 in 8 steps, and its height stops at -0.1.
      m.y = std::min(m.y, -0.1f);
      m.z = std::min(m.z, m_body->mass / 1100 + 0.2f);
      SetMarker(m);
    }
    ApplyMarker();
    Tint(meshFrontWheel, Color::Red());
    forgeBlocked = true;
    return;
  }
  // The fork gives way once the brake lets go, then springs back over the next steps.
  if (forgeBlocked) {
    // The spring drops to 0 for one release and the lines below start refilling it in the same
    // step. A rate of 10000 is back after 20 steps.
    front.suspensionSpring.spring = 0;
    forgeBlocked = false;
  }
  if (front.suspensionSpring.spring < static_cast<float>(normalFrontSuspSpring)) {
    front.suspensionSpring.spring += kSpringStep;
  }
}

void BikeController::RearBrake(const controlHub& hub, float pitch) {
  WheelCollider& front = *coll_frontWheel;
  WheelCollider& rear = *coll_rearWheel;
  if (!crashed && hub.rearBrakeOn) {
    rear.brakeTorque = frontBrakePower * 0.5f;
    if (pitch > 180 && pitch < 350) {
      Vec3 m = Marker();
      m.z = tmpMassShift;
      SetMarker(m);
    }
    // This uses the gain left by the previous step, at half strength, so the front keeps more grip
    // than the rear. A gain of 0.4 with no mass shift leaves the front at 0.8.
    front.sidewaysFriction.stiffness = 1 - (stiffPowerGain * 0.5f - tmpMassShift * 3);
    // The longer the brake is held, and the slower the bike, the more the rear slides.
    stiffPowerGain = std::min(stiffPowerGain + 0.025f - bikeSpeed / 10000, 0.9f - bikeSpeed / 300);
    rear.sidewaysFriction.stiffness = 1 - stiffPowerGain;
    Tint(meshRearWheel, Color::Red());
    return;
  }
  rear.brakeTorque = 0;
  // Grip returns gradually after the brake is let go: a gain of 0.8 takes about 16 steps to fade.
  // The floor of 0 keeps stiffness from rising above 1.
  stiffPowerGain = std::max(stiffPowerGain - 0.05f, 0.0f);
  front.sidewaysFriction.stiffness = 1 - stiffPowerGain;
  rear.sidewaysFriction.stiffness = 1 - stiffPowerGain;
}

void BikeController::Steer(const controlHub& hub) {
  WheelCollider& front = *coll_frontWheel;
  // The steering limit is looked up afresh each step from the current speed, and the stick takes a
  // share of it.
  tempMaxWheelAngle = wheelbarRestrictCurve.Evaluate(bikeSpeed);
  const float h = hub.Horizontal;
  front.steerAngle = crashed || h == 0 || !PlayerOn ? 0 : tempMaxWheelAngle * h;
  // The handlebar follows the fork, straight again once the steer is let go.
  if (steeringWheel) {
    // The turn is multiplied on the right, so it happens about the fork's own up axis even when
    // the bike leans.
    steeringWheel->transform.SetRotation(front.transform().Rotation() *
                                         Quat::AngleAxis(front.steerAngle, Vec3::Up()));
  }
}

void BikeController::MassShift(const controlHub& hub) {
  if (hub.VerticalMassShift != 0) {
    // A full shift of 1 moves the weight 0.08 along the bike. The value is kept because Drive and
    // the brakes add it to their own marker positions on the next step.
    tmpMassShift = hub.VerticalMassShift / 12.5f;
    Vec3 m = Marker();
    m.z = tmpMassShift;
    SetMarker(m);
    ApplyMarker();
  }
  if (hub.HorizontalMassShift != 0) {
    Vec3 m = Marker();
    m.x = hub.HorizontalMassShift / 40;
    SetMarker(m);
    ApplyMarker();
  }
}

void BikeController::Restart(const controlHub& hub) {
  if (!hub.restartBike) return;
  Transform& t = object().transform;
  // The full restart comes first so that the lift, levelling and stopping below apply at the start
  // position too.
  if (hub.fullRestartBike) t.SetPositionAndRotation(fullRestartPosition, Quat::Identity());
  crashed = false;
  t.SetPosition(t.Position() + Vec3(0, 0.1f, 0));
  // Heading alone survives: roll and pitch go to 0, and the small lift above gives the wheels room
  // while the bike is set upright.
  t.SetLocalEulerAngles({0, t.LocalEulerAngles().y, 0});
  m_body->SetVelocity({});
  m_body->SetAngularVelocity({});
  SetMarker({0, normalCoM, 0});
  for (WheelCollider* wheel : {coll_frontWheel.Get(), coll_rearWheel.Get()}) {
    wheel->motorTorque = 0;
    wheel->brakeTorque = 0;
  }
  ApplyMarker();
}

void BikeController::CrashCheck(float roll, float pitch) {
  const bool key = world().input().GetKeyDown("I");
  // Both ranges include their ends and do not wrap past 360, so the first angle of each pair has
  // to be the smaller one.
  const bool rolled = crashAngle01 <= roll && roll <= crashAngle02;
  const bool pitched = crashAngle03 <= pitch && pitch <= crashAngle04;
  if (!key && !rolled && !pitched) return;
  // The bike tumbles freely.
  m_body->drag = 0.1f;
  // These values last because the physics step leaves drag alone while crashed is set.
  m_body->angularDrag = 0.01f;
  crashed = true;
  SetMarker({0, CoMWhenCrahsed, 0});
  ApplyMarker();
}

void BikeController::OnGui() {
  if (!PlayerOn) return;
  const auto w = static_cast<float>(world().device().screenWidth);
  const auto h = static_cast<float>(world().device().screenHeight);
  World& game = world();
  Gui::Label(game, Rect(0.875f * w, 0.9f * h, 120, 80), FormatInt(RoundToInt(bikeSpeed)), 40,
             Color::Black());
  // Gears count from 0 in the code and from 1 on the display.
  Gui::Label(game, Rect(0.76f * w, 0.88f * h, 60, 80), FormatInt(CurrentGear + 1), 40,
             Color::Black());
  Gui::Label(game, Rect(0.885f * w, 0.86f * h, 60, 40), "ESP", 22,
             ESP ? Color::Green() : Color::Gray());
  Gui::Label(game, Rect(0.885f * w, 0.96f * h, 60, 40), "REAR", 14,
             isReverseOn ? Color::Red() : Color::Gray());
}

void BikeController::Reflect(Reflector& r) {
  r.Field("coll_frontWheel", coll_frontWheel);
  r.Field("coll_rearWheel", coll_rearWheel);
  r.Field("meshFrontWheel", meshFrontWheel);
  r.Field("meshRearWheel", meshRearWheel);
  r.Field("CoM", CoM);
  r.Field("normalCoM", normalCoM);
  r.Field("CoMWhenCrahsed", CoMWhenCrahsed);
  r.Field("rearPendulumn", rearPendulumn);
  r.Field("suspensionFront_down", suspensionFront_down);
  r.Field("steeringWheel", steeringWheel);
  // Once OnStart has run, this field and the next show the scaled figures, not the ones set up
  // beforehand.
  r.Field("EngineTorque", EngineTorque);
  r.Field("frontBrakePower", frontBrakePower);
  r.Field("airRes", airRes);
  r.Field("MaxEngineRPM", MaxEngineRPM);
  r.Field("MinEngineRPM", MinEngineRPM);
  r.Field("EngineRedline", EngineRedline);
  r.Field("CurrentGear", CurrentGear);
  r.Field("EngineRPM", EngineRPM);
  r.Field("bikeSpeed", bikeSpeed);
  r.Field("crashAngle01", crashAngle01);
  r.Field("crashAngle02", crashAngle02);
  r.Field("crashAngle03", crashAngle03);
  r.Field("crashAngle04", crashAngle04);
  r.Field("PlayerOn", PlayerOn);
  r.Field("crashed", crashed);
  r.Field("isReverseOn", isReverseOn);
  r.Field("fullRestartPosition", fullRestartPosition);
  r.Field("m_body", m_body);
  r.Field("outsideControls", outsideControls);
}

}  // namespace roam
