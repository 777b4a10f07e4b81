/*
 * Voices a motorbike from the state its BikeController holds, read afresh each frame. OnStart
 * plays the start sound and launches EngineSequence, which brings in the idle and high-revs loops
 * after a delay; Crank does the same again later. OnFrame then blends the two loops by engine
 * speed, switches the sources with the rider, and plays gear and skid sounds on changes of state.
 */
#include "vehicles/bike_audio.h"

#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "vehicles/bike_controller.h"
#include "vehicles/vehicle_manager_old.h"

namespace roam {

using namespace roam::platform;

namespace {

constexpr float kSkidGrip = 0.5f;  // rear side grip below this slides audibly
constexpr float kSkidSpeed = 1;    // km/h; slower, nothing skids
constexpr float kIdleDelay = 1;    // s from the start sound to the idle loop

AudioSource& AddSource(Object& object, const std::string& clip, bool loop, float pitch,
                       float volume) {
  AudioSource& source = object.AddComponent<AudioSource>();
  source.loop = loop;
  source.playOnAwake = false;
  source.clip = clip;
  source.pitch = pitch;
  source.volume = volume;
  // A new source stays disabled until OnFrame finds a rider and switches it on.
  source.SetEnabled(false);
  return source;
}

void Switch(const Ref<AudioSource>& source, bool enabled) {
  if (source && source->Enabled() != enabled) source->SetEnabled(enabled);
}

}  // namespace

void BikeAudio::OnStart() {
  linkToBike = object().GetComponent<BikeController>();
  // The bike's own source comes first; the two made here follow it.
  engineSource = object().GetComponent<AudioSource>();
  highRPMAudio = &AddSource(object(), highRPM, true, 0, 0);
  skidSound = &AddSource(object(), skid, false, 1, 1);
  if (engineSource) engineSource->PlayOneShot(engineStartSound);
  StartSequence([this] { return EngineSequence(); });
  // Starting from the current gear keeps the first frame from sounding a gear change.
  if (linkToBike) lastGear = linkToBike->CurrentGear;
}

// Both loops start at the same moment, since OnFrame sets their balance through volume alone. The
// idle clip is put in only after the wait, leaving the start sound to play by itself first.
Sequence BikeAudio::EngineSequence() {
  co_await Wait(kIdleDelay);
  if (AudioSource* engine = engineSource.Get()) {
    engine->clip = IdleRPM;
    engine->Play();
  }
  if (highRPMAudio) highRPMAudio->Play();
}

void BikeAudio::StartEngine() {
  Switch(engineSource, true);
  Crank();
}

void BikeAudio::Crank() {
  if (AudioSource* engine = engineSource.Get()) {
    engine->Stop();
    // OnFrame may have left the pitch raised by the revs, which would carry over into the start
    // sound.
    engine->pitch = 1;
    engine->PlayOneShot(engineStartSound);
  }
  StartSequence([this] { return EngineSequence(); });
}

void BikeAudio::OnFrame() {
  const BikeController* bike = linkToBike.Get();
  if (!bike) return;
  // A reversing wheel gives negative revs, so the size alone counts, and a zero maximum reads as
  // idle. At 3000 of 6000 rpm r is 0.5: the idle loop plays at pitch 1.5 and volume 0.5, the high
  // loop at pitch 0.5 and volume 0.5.
  const float r = bike->MaxEngineRPM != 0 ? std::fabs(bike->EngineRPM / bike->MaxEngineRPM) : 0;
  if (AudioSource* engine = engineSource.Get()) {
    engine->pitch = r + 1;
    engine->volume = 1 - r;
  }
  if (AudioSource* high = highRPMAudio.Get()) {
    high->pitch = r;
    high->volume = r;
  }
  if (world().input().GetKey("R")) Crank();
  if (const auto* vehicle = object().GetComponent<VehicleManagerOld>()) {
    const bool ridden = static_cast<bool>(vehicle->TheP);
    Switch(engineSource, ridden);
    Switch(highRPMAudio, ridden);
    Switch(skidSound, ridden);
  }
  if (bike->CurrentGear != lastGear) {
    if (engineSource) engineSource->PlayOneShot(gearingSound);
    lastGear = bike->CurrentGear;
  }
  AudioSource* skidding = skidSound.Get();
  if (!skidding) return;
  const bool moving = bike->bikeSpeed > kSkidSpeed;
  // The flag makes the sound start once per slide instead of on each frame of it. BikeController
  // sets this stiffness to 1 - stiffPowerGain, so a slide is heard once that gain passes 0.5.
  if (const WheelCollider* rear = bike->coll_rearWheel.Get()) {
    const bool slides = rear->sidewaysFriction.stiffness < kSkidGrip;
    if (slides && !isSkidingRear && moving) {
      skidding->Play();
      isSkidingRear = true;
    } else if ((!slides && isSkidingRear) || !moving) {
      skidding->Stop();
      isSkidingRear = false;
    }
  }
  if (const WheelCollider* front = bike->coll_frontWheel.Get()) {
    // The controller's brake torque is frontBrakePower times the lever, so a full press of -1
    // counts as locked and a half press does not. Front and rear share one source: either wheel's
    // stop silences it.
    const bool locks = front->brakeTorque >= bike->frontBrakePower;
    if (locks && !isSkidingFront && moving) {
      skidding->Play();
      isSkidingFront = true;
    } else if ((!locks && isSkidingFront) || !moving) {
      skidding->Stop();
      isSkidingFront = false;
    }
  }
}

void BikeAudio::Reflect(Reflector& r) {
  r.Field("linkToBike", linkToBike);
  r.Field("engineStartSound", engineStartSound);
  r.Field("gearingSound", gearingSound);
  r.Field("IdleRPM", IdleRPM);
  r.Field("highRPM", highRPM);
  r.Field("skid", skid);
  r.Field("lastGear", lastGear);
  r.Field("isSkidingFront", isSkidingFront);
  r.Field("isSkidingRear", isSkidingRear);
  r.ReadOnly("EnginePitch", ValueKind::Float,
             [this]() -> Value { return engineSource ? engineSource->pitch : 0.0f; });
  r.ReadOnly("EngineVolume", ValueKind::Float,
             [this]() -> Value { return engineSource ? engineSource->volume : 0.0f; });
  r.ReadOnly("HighPitch", ValueKind::Float,
             [this]() -> Value { return highRPMAudio ? highRPMAudio->pitch : 0.0f; });
  r.ReadOnly("HighVolume", ValueKind::Float,
             [this]() -> Value { return highRPMAudio ? highRPMAudio->volume : 0.0f; });
}

}  // namespace roam
