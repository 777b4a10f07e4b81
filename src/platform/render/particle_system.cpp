/*
 * Runs one emitter from three flags, playing_, paused_ and emitting_, with its particles in one
 * vector. OnEnable registers it with the EffectsSystem, whose update calls Simulate: that moves
 * the particles, drops the expired ones, then emits what the elapsed time has earned. OnDisable
 * unregisters and empties it.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"
#include "platform/render/effects_system.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam::platform {
namespace {

constexpr float kGravity = 9.81f;

}  // namespace

void ParticleSystem::Play(bool withChildren) {
  // Resuming keeps the clock and the emission remainder; only a fresh start resets them.
  if (paused_) {
    paused_ = false;
  } else if (!playing_) {
    playing_ = true;
    time_ = 0;
    emitAccumulator_ = 0;
  }
  emitting_ = true;
  if (withChildren) {
    for (ParticleSystem* child : object().GetComponentsInChildren<ParticleSystem>(true)) {
      // The search can return this emitter too. Passing false stops each child from searching its
      // own subtree, which would reach deeper emitters repeatedly.
      if (child != this) child->Play(false);
    }
  }
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  // Particles left alive still move and age, because Simulate returns early for a pause but not
  // for a stop.
  playing_ = false;
  paused_ = false;
  emitting_ = false;
  if (clear) particles_.clear();
  if (withChildren) {
    for (ParticleSystem* child : object().GetComponentsInChildren<ParticleSystem>(true)) {
      if (child != this) child->Stop(false, clear);
    }
  }
}

void ParticleSystem::Pause(bool withChildren) {
  // With nothing playing and no particles there is nothing to freeze, so the flag stays unset.
  if (playing_ || !particles_.empty()) paused_ = true;
  if (withChildren) {
    for (ParticleSystem* child : object().GetComponentsInChildren<ParticleSystem>(true)) {
      if (child != this) child->Pause(false);
    }
  }
}

void ParticleSystem::Clear(bool withChildren) {
  particles_.clear();
  if (withChildren) {
    for (ParticleSystem* child : object().GetComponentsInChildren<ParticleSystem>(true)) {
      if (child != this) child->Clear(false);
    }
  }
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

// Xorshift can never leave state 0, so 0 serves as "not seeded yet" and a seed of 0 falls back to
// 1. The seed is read on the first draw only.
float ParticleSystem::NextRandom() {
  // xorshift32: cheap, and private to the emitter so effects never disturb the game's
  // own random sequence.
  if (randomState_ == 0) randomState_ = randomSeed != 0 ? randomSeed : 1;
  randomState_ ^= randomState_ << 13;
  randomState_ ^= randomState_ >> 17;
  randomState_ ^= randomState_ << 5;
  // 24 bits fit a float exactly; both 0 and 1 can come out.
  return static_cast<float>(randomState_ & 0xffffff) / static_cast<float>(0xffffff);
}

void ParticleSystem::EmitOne() {
  if (ParticleCount() >= maxParticles) return;
  // A direction spread evenly over the cap of the cone around forward.
  const float cosMax = std::cos(Clamp(coneAngle, 0.0f, 180.0f) * kDeg2Rad);
  // Equal steps in the cosine cover equal areas of the sphere, so this avoids crowding at the
  // axis. At 25° cosMax is about 0.906, and a draw of 0.5 gives 0.953, about 17.6° off forward.
  const float cosTheta = 1 - NextRandom() * (1 - cosMax);
  const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
  const float phi = NextRandom() * 2 * kPi;
  const Vec3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
  Particle p;
  p.position = transform().Position();
  p.velocity = transform().Rotation() * local * startSpeed;
  p.lifetime = std::max(0.0f, startLifetime);
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (paused_) return;
  const float step = dt * simulationSpeed;
  // Written as a negation so that a NaN step is refused along with zero and negative ones.
  if (!(step > 0)) return;

  for (Particle& p : particles_) {
    p.age += step;
    p.velocity.y -= kGravity * gravityModifier * step;
    p.position += p.velocity * step;
  }
  // Done before emission, so expired particles free their places under maxParticles and new ones
  // start at age 0.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (playing_ && emitting_) {
    float emitTime = step;
    // The step that reaches the end emits only for the time left: with duration 5, time_ 4.9 and
    // step 0.25, emitTime is 0.1.
    if (!looping && time_ + step >= duration) {
      emitTime = std::max(0.0f, duration - time_);
      emitting_ = false;
    }
    time_ += step;
    emitAccumulator_ += std::max(0.0f, emissionRateOverTime) * emitTime;
    // The fraction carries over: rate 10 and a step of 0.25 earn 2.5, so two are emitted and 0.5
    // is kept. The count drops even when EmitOne refuses at the cap, so no backlog builds up.
    while (emitAccumulator_ >= 1) {
      EmitOne();
      emitAccumulator_ -= 1;
    }
  } else if (playing_) {
    time_ += step;
  }
  // A finished one-time burst stops playing once its last particle is gone.
  if (playing_ && !emitting_ && !looping && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnStart() {
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnEnable() {
  world().GetService<EffectsSystem>().Add(*this);
  // Before the first start this is left to OnStart; later enables must restart here, since
  // OnDisable stopped the emitter.
  if (HasStarted() && playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  if (auto* effects = world().FindService<EffectsSystem>()) effects->Remove(*this);
  Stop(false, true);
}

void ParticleSystem::Reflect(Reflector& reflector) {
  reflector.ReadOnly("isPlaying", ValueKind::Bool, [this]() -> Value { return IsPlaying(); });
  reflector.ReadOnly("isEmitting", ValueKind::Bool, [this]() -> Value { return IsEmitting(); });
  reflector.ReadOnly("particleCount", ValueKind::Int,
                     [this]() -> Value { return ParticleCount(); });
  reflector.Field("simulationSpeed", simulationSpeed);
  reflector.Field("emissionRateOverTime", emissionRateOverTime);
  reflector.Field("startLifetime", startLifetime);
  reflector.Field("startSpeed", startSpeed);
  reflector.Field("startSize", startSize);
  reflector.Field("looping", looping);
  reflector.Field("duration", duration);
  reflector.Field("playOnAwake", playOnAwake);
  reflector.Field("maxParticles", maxParticles);
  reflector.Field("gravityModifier", gravityModifier);
  reflector.Call("Play", [this] { Play(); });
  reflector.Call("Stop", [this] { Stop(); });
  reflector.Call("Clear", [this] { Clear(); });
}

}  // namespace roam::platform
