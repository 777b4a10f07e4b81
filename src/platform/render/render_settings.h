#pragma once

#include "platform/math/vec3.h"
#include "platform/render/color.h"
#include "platform/scene/service.h"

namespace roam::platform {

class World;
class Reflector;

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Scene-wide look: distance fog, the sun (the one directional light, which casts shadows)
// and ambient light. The window reads it when drawing.
class RenderSettings : public Service {
 public:
  explicit RenderSettings(World& world) : world_(&world) {}

  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogDensity = 0.01f;
  float fogStartDistance = 0;  // linear fog
  float fogEndDistance = 300;
  Color ambientLight{0.21f, 0.23f, 0.26f, 1};
  Vec3 sunDirection{-0.4f, -0.8f, 0.45f};  // the way sunlight travels (any length)
  Color sunColor{1.0f, 0.96f, 0.88f, 1};
  float sunIntensity = 1;

  // How much fog covers a point `distance` metres from the eye: 0 none .. 1 fully fogged;
  // 0 while fog is off.
  float FogAmount(float distance) const;

  // "fog", "fogColor", "fogDensity", ... for tools and scenario runners.
  void Reflect(Reflector& reflector);
  World& world() const { return *world_; }

 private:
  World* world_;
};

}  // namespace roam::platform
