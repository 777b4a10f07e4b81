#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/vec3.h"
#include "platform/render/color.h"
#include "platform/scene/component.h"

namespace roam::platform {

class Reflector;

// A particle emitter. While playing it emits `emissionRateOverTime` particles per second
// of its own time (game time × simulationSpeed) from its object's position into a cone
// around the object's forward axis; each particle lives `startLifetime` seconds. The
// count therefore follows the emission rate: about rate × lifetime once it has settled.
// With simulationSpeed 0 the particles freeze in place. Advanced by the EffectsSystem
// with the frame's scaled delta, so pausing the game freezes it too.
class ParticleSystem : public Component {
  ROAM_COMPONENT(ParticleSystem)
 public:
  struct Particle {
    Vec3 position;  // world space
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
  };

  bool playOnAwake = true;  // starts playing when the component starts
  bool looping = true;      // else it stops emitting after `duration`
  float duration = 5;
  float simulationSpeed = 1;
  float emissionRateOverTime = 10;  // particles per second
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  Color startColor = Color::White();
  float coneAngle = 25;  // degrees around forward
  float gravityModifier = 0;
  int maxParticles = 1000;
  // Drawn brightening what lies behind (fire, sparks) rather than over it (smoke, dust).
  bool additive = false;
  std::uint32_t randomSeed = 1;

  // Starts (or resumes) emitting; with children, every particle system below as well.
  void Play(bool withChildren = true);
  // Stops emitting; the particles alive live out their lifetime unless `clear`.
  void Stop(bool withChildren = true, bool clear = false);
  // Freezes emission and particles until Play.
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Emits `count` particles now (capped by maxParticles).
  void Emit(int count);

  bool IsPlaying() const { return playing_ && !paused_; }
  bool IsPaused() const { return paused_; }
  bool IsEmitting() const { return playing_ && !paused_ && emitting_; }
  // Playing, or particles still alive.
  bool IsAlive() const { return IsPlaying() || !particles_.empty(); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }
  // Seconds of emitter time since Play.
  float Time() const { return time_; }

  // Engine side: advances the emitter by dt of game time (scaled by simulationSpeed).
  void Simulate(float dt);

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& reflector) override;

 private:
  void EmitOne();
  float NextRandom();  // 0..1

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool paused_ = false;
  bool emitting_ = false;
  float time_ = 0;
  float emitAccumulator_ = 0;
  std::uint32_t randomState_ = 0;
};

}  // namespace roam::platform
