/*
 * Keeps a list of particle systems and a list of trails, and steps the live ones on each animation
 * update.
 */
#include "platform/render/effects_system.h"

#include <algorithm>

#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"

namespace roam::platform {
namespace {

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
  // Adding a listed effect again changes nothing, so it is not stepped twice in one update.
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.emplace_back(&item);
}

template <class T>
void RemoveItem(std::vector<Ref<T>>& list, T& item) {
  std::erase_if(list, [&item](const Ref<T>& ref) { return !ref || ref.Get() == &item; });
}

}  // namespace

void EffectsSystem::Add(ParticleSystem& particles) {
  AddOnce(particles_, particles);
}
void EffectsSystem::Remove(ParticleSystem& particles) {
  RemoveItem(particles_, particles);
}
void EffectsSystem::Add(TrailRenderer& trail) {
  AddOnce(trails_, trail);
}
void EffectsSystem::Remove(TrailRenderer& trail) {
  RemoveItem(trails_, trail);
}

void EffectsSystem::AnimationUpdate(float dt) {
  // Copies, so the lists stay valid if a step switches effects on or off.
  const auto particles = particles_;
  for (const auto& ref : particles) {
    // An effect switched off by an earlier step is still in the copy, hence the check just before
    // its own step.
    if (ParticleSystem* p = ref.Get(); p && p->IsLive()) p->Simulate(dt);
  }
  // Copied after the particle steps, so a trail they add is stepped in this update; a particle
  // system they add waits for the next.
  const auto trails = trails_;
  for (const auto& ref : trails) {
    if (TrailRenderer* t = ref.Get(); t && t->IsLive()) t->Simulate(dt);
  }
  std::erase_if(particles_, [](const auto& ref) { return !ref; });
  std::erase_if(trails_, [](const auto& ref) { return !ref; });
}

}  // namespace roam::platform
