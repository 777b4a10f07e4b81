#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class AudioSource;
}

namespace roam {

class BikeController;

// A motorbike's engine: a start sound, then an idle loop and a high-revs loop cross-faded
// by engine speed, a sound on each gear change and a tyre skid while the rear slides or
// the front brake locks. Sounds only while the player rides (when the bike has a vehicle
// manager); mounting, or the R key, starts the engine again.
class BikeAudio : public platform::Component {
  ROAM_COMPONENT(BikeAudio)
 public:
  platform::Ref<BikeController> linkToBike;
  std::string engineStartSound = "bike_engine_start";
  std::string gearingSound = "bike_gear_shift";
  std::string IdleRPM = "bike_engine_idle";
  std::string highRPM = "bike_engine_high";
  std::string skid = "tyre_skid";
  int lastGear = 0;
  bool isSkidingFront = false;
  bool isSkidingRear = false;

  // The player mounts the bike.
  void StartEngine();

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  void Crank();
  platform::Sequence EngineSequence();

  platform::Ref<platform::AudioSource> engineSource;
  platform::Ref<platform::AudioSource> highRPMAudio;
  platform::Ref<platform::AudioSource> skidSound;
};

}  // namespace roam
