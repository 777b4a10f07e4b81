/*
 * Turns the cutoff frequency into the weight a one-pole filter gives each new sample; the
 * resonance setting is exposed by name but plays no part in the result.
 */
#include "platform/audio/low_pass_filter.h"

#include <cmath>

#include "platform/math/mathf.h"
#include "platform/scene/reflection.h"

namespace roam::platform {

float LowPassFilter::Coefficient(float sampleRate) const {
  // Written as a negated test so that a NaN rate also takes this exit.
  if (!(sampleRate > 0)) return 1;
  const float cutoff = Clamp(cutoffFrequency, 10.0f, 22000.0f);
  // RC low-pass: a = dt / (RC + dt) with RC = 1 / (2π fc).
  const float dt = 1.0f / sampleRate;
  // At 5000 Hz and 22050 samples a second, rc is about 31.8 µs and dt 45.4 µs, giving a weight
  // near 0.59.
  const float rc = 1.0f / (2.0f * kPi * cutoff);
  return dt / (rc + dt);
}

void LowPassFilter::Reflect(Reflector& reflector) {
  reflector.Field("cutoffFrequency", cutoffFrequency);
  reflector.Field("lowpassResonanceQ", lowpassResonanceQ);
}

}  // namespace roam::platform
