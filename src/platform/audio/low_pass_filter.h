#pragma once

#include "platform/scene/component.h"

namespace roam::platform {

class Reflector;

// Muffles the AudioSource on the same object while enabled: frequencies above the cutoff
// are cut away (a one-pole low-pass in the window's mixer).
class LowPassFilter : public Component {
  ROAM_COMPONENT(LowPassFilter)
 public:
  float cutoffFrequency = 5000;  // Hz, 10..22000
  float lowpassResonanceQ = 1;

  // The one-pole smoothing factor for a sample rate: y += a × (x − y). 1 passes
  // everything.
  float Coefficient(float sampleRate) const;

  void Reflect(Reflector& reflector) override;
};

}  // namespace roam::platform
