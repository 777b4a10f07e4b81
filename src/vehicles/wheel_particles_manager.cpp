/*
 * Switches the splash every frame by the vehicle's height, while the ground lookup for the wheels
 * waits until the stored time has passed. Each lookup reduces a wheel's contact to sand, grass or
 * neither and sets trails and dust from that, so the two surfaces are not shown together for one
 * wheel.
 */
#include "vehicles/wheel_particles_manager.h"

#include <string>

#include "platform/physics/wheel_collider.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "world/particles.h"

namespace roam {

using namespace roam::platform;

namespace {

constexpr float kSeaLevel = 0;

// An index past the end of a shorter list gives null, which SetEmitting, SetActive and ShowDust
// accept, so a wheel may lack some of its effects.
template <class T>
T* At(const std::vector<Ref<T>>& list, std::size_t i) {
  return i < list.size() ? list[i].Get() : nullptr;
}

void SetEmitting(TrailRenderer* trail, bool emitting) {
  if (trail) trail->emitting = emitting;
}

void SetActive(Object* object, bool active) {
  if (object) object->SetActive(active);
}

// The dust on a surface: its emitter shows, and the dust above it takes the car's speed.
void ShowDust(Object* emitter) {
  if (!emitter) return;
  emitter->SetActive(true);
  if (Particles* dust = emitter->GetComponentInParent<Particles>()) dust->ManualUpdate();
}

}  // namespace

void WheelParticlesManager::OnFrame() {
  SetActive(WaterParticle.Get(), transform().Position().y <= kSeaLevel);
  // With CheckRate 0.5, a check at 10.0 s sets timestamp to 10.5, and the next runs on the first
  // frame later than that.
  if (world().Time() <= timestamp) return;
  for (std::size_t i = 0; i < TheWheels.size(); ++i) CheckWheel(i);
  timestamp = world().Time() + CheckRate;
}

void WheelParticlesManager::CheckWheel(std::size_t i) {
  const WheelCollider* wheel = TheWheels[i].Get();
  Object* sand = At(SandParticles, i);
  Object* grass = At(GrassParticles, i);
  TrailRenderer* sandTrail = At(SandTrails, i);
  TrailRenderer* grassTrail = At(GrassTrails, i);

  // A wheel whose emitters are under the sea throws up neither sand nor grass.
  WheelHit hit;
  // The order matters: each test guards the one after it, and hit is read only once GetGroundHit
  // has succeeded.
  const bool grounded = wheel && sand && sand->transform.Position().y > kSeaLevel &&
                        wheel->GetGroundHit(hit) && hit.collider;
  // A wheel off the ground gets an empty name, which matches neither surface and so falls to the
  // branch that switches both emitters off.
  const std::string surface = grounded ? hit.collider->MaterialName() : std::string();
  const bool onSand = surface == "Sand (Instance)";
  const bool onGrass = surface == "Grass (Instance)";
  SetEmitting(sandTrail, onSand);
  SetEmitting(grassTrail, onGrass);
  if (onSand) {
    SetActive(grass, false);
    ShowDust(sand);
  } else if (onGrass) {
    SetActive(sand, false);
    ShowDust(grass);
  } else {
    SetActive(sand, false);
    SetActive(grass, false);
  }
}

void WheelParticlesManager::Reflect(Reflector& r) {
  r.Field("WaterParticle", WaterParticle);
  r.Field("CheckRate", CheckRate);
  r.ReadOnly("WheelCount", ValueKind::Int,
             [this]() -> Value { return static_cast<int>(TheWheels.size()); });
}

}  // namespace roam
