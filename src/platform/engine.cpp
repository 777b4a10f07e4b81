/*
 * Brings up a world's subsystems by requesting them from it one after another; the calls matter
 * for creating the services, and their sequence sets the stepping order, so a new subsystem
 * belongs at its place in the frame.
 */
#include "platform/engine.h"

#include "platform/animation/animation_system.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/clip_library.h"
#include "platform/jobs/job_pool.h"
#include "platform/navigation/navigation_system.h"
#include "platform/physics/physics_world.h"
#include "platform/render/effects_system.h"
#include "platform/render/pointer_press_system.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_settings.h"
#include "platform/scene/world.h"
#include "platform/ui/gui_labels.h"
#include "platform/ui/ui_system.h"

namespace roam::platform {

void InstallEngineServices(World& world) {
  world.GetService<UiSystem>();
  world.GetService<PointerPressSystem>();
  world.GetService<JobPool>();
  world.GetService<PhysicsWorld>();
  world.GetService<NavigationSystem>();
  world.GetService<AnimationSystem>();
  world.GetService<AudioSystem>();
  // The only result used here: AudioClips is fetched and passed on, so it needs no line of its
  // own.
  ClipLibrary::RegisterLengths(world.GetService<AudioClips>());
  world.GetService<EffectsSystem>();
  world.GetService<RenderSettings>();
  world.GetService<QualitySettings>();
  world.GetService<GuiLabels>();
}

}  // namespace roam::platform
