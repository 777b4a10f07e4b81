/*
 * Turns a distance into a fog share from 0 to 1 by the chosen mode, and exposes the fog, ambient
 * and sun fields by name.
 */
#include "platform/render/render_settings.h"

#include <cmath>

#include "platform/math/mathf.h"
#include "platform/scene/reflection.h"

namespace roam::platform {

float RenderSettings::FogAmount(float distance) const {
  if (!fog) return 0;
  distance = std::max(0.0f, distance);
  switch (fogMode) {
    case FogMode::Linear: {
      const float span = fogEndDistance - fogStartDistance;
      // Without a positive span the division has no usable result, so fog becomes a hard edge at
      // fogEndDistance.
      if (span <= 0) return distance >= fogEndDistance ? 1.0f : 0.0f;
      // From 10 to 50, distance 20 gives 10 / 40 = 0.25.
      return Clamp01((distance - fogStartDistance) / span);
    }
    case FogMode::Exponential:
      return Clamp01(1 - std::exp(-fogDensity * distance));
    case FogMode::ExponentialSquared: {
      const float d = fogDensity * distance;
      // Density 0.02 at distance 25 gives d = 0.5 and about 0.22, against 0.39 in Exponential
      // mode.
      return Clamp01(1 - std::exp(-d * d));
    }
  }
  return 0;
}

void RenderSettings::Reflect(Reflector& reflector) {
  reflector.Field("fog", fog);
  ReflectColor(reflector, "fogColor", fogColor);
  reflector.Field("fogDensity", fogDensity);
  reflector.Field("fogStartDistance", fogStartDistance);
  reflector.Field("fogEndDistance", fogEndDistance);
  reflector.Enum("fogMode", fogMode, 3);
  ReflectColor(reflector, "ambientLight", ambientLight);
  reflector.Field("sunDirection", sunDirection);
  ReflectColor(reflector, "sunColor", sunColor);
  reflector.Field("sunIntensity", sunIntensity);
}

}  // namespace roam::platform
