/*
 * Keeps one looping engine sound in step with the car. At start it finds the car and makes a
 * source if none was assigned; each frame it derives pitch and volume from the revs and load,
 * writes them to the source, and starts it if it isn't playing.
 */
#include "platform/controllers/car_audio.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/controllers/car_physics_controller.h"
#include "platform/math/mathf.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam::platform {

void CarAudio::OnStart() {
  car_ = object().GetComponent<CarPhysicsController>();
  if (!engineSource) {
    Object& holder = world().CreateObject("EngineAudio", &object());
    AudioSource& source = holder.AddComponent<AudioSource>();
    source.clip = engineClip;
    source.loop = true;
    // Playback is left to OnFrame, which sets pitch and volume before it calls Play.
    source.playOnAwake = false;
    engineSource = &source;
  }
}

void CarAudio::OnFrame() {
  AudioSource* source = engineSource.Get();
  if (!source) return;
  const CarPhysicsController* car = car_.Get();
  // Without a car, revs and load are 0, so the engine sounds at idle.
  const float revs = car ? car->Revs : 0.0f;
  const float load = car ? car->EngineLoad : 0.0f;
  Pitch = Lerp(lowPitch, highPitch, revs);
  const float maxVolume = std::max(0.0f, engineMaxVolume);
  // The larger of revs and load counts: revs 0.5 and load 0.2 give 0.4 + 0.6 × 0.5 = 0.7 of the
  // maximum, while full load at low revs is already at full volume.
  Volume = maxVolume * Lerp(idleVolume, 1.0f, std::max(revs, load));
  source->pitch = Pitch;
  source->volume = Volume;
  source->mute = maxVolume <= 0;
  // Only an empty clip is filled in, so an assigned source keeps its own.
  if (source->clip.empty()) source->clip = engineClip;
  if (!source->IsPlaying() && source->IsLive()) {
    source->loop = true;
    source->Play();
  }
}

void CarAudio::Reflect(Reflector& r) {
  r.Field("engineMaxVolume", engineMaxVolume);
  r.Field("lowPitch", lowPitch);
  r.Field("highPitch", highPitch);
  r.Field("idleVolume", idleVolume);
  r.Field("engineClip", engineClip);
  r.Field("engineSource", engineSource);
  r.ReadOnly("Pitch", ValueKind::Float, [this]() -> Value { return Pitch; });
  r.ReadOnly("Volume", ValueKind::Float, [this]() -> Value { return Volume; });
}

}  // namespace roam::platform
