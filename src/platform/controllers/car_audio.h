#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {

class AudioSource;
class CarPhysicsController;
class Reflector;

// The car physics controller's engine sound: one looping source whose pitch follows the
// revs and whose volume follows revs and load, up to `engineMaxVolume`. At 0 the engine is
// muted (the source stays playing, silent, so turning the volume up again resumes it).
class CarAudio : public Component {
  ROAM_COMPONENT(CarAudio)
 public:
  float engineMaxVolume = 1;
  float lowPitch = 0.8f;    // at idle
  float highPitch = 2.3f;   // at the red line
  float idleVolume = 0.4f;  // fraction of engineMaxVolume at idle with no load
  std::string engineClip = "car_engine";
  // The engine's source; at start, one is made on a child "EngineAudio" when none is set.
  Ref<AudioSource> engineSource;

  // What the last frame set on the source.
  float Pitch = 1;
  float Volume = 0;

  void OnStart() override;
  void OnFrame() override;
  void Reflect(Reflector& reflector) override;

 private:
  Ref<CarPhysicsController> car_;
};

}  // namespace roam::platform
