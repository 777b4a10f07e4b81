#include "core/music_manager.h"

#include "characters/player.h"
#include "core/game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/low_pass_filter.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

void MusicManager::OnFrame() {
  // Muffled on foot, clear while driving.
  const bool driving = TheMan && TheMan->TheP && TheMan->TheP->InVehicle;
  if (DefaultMusicFilter) DefaultMusicFilter->SetEnabled(!driving);
  if (DefaultMusic) DefaultMusic->volume = world().store().GetFloat("MusicVolume");
  for (std::size_t i = 0; i < RaceSound.size() && i < 4; ++i) {
    if (RaceSound[i]) RaceSound[i]->volume = world().store().GetFloat("MusicVolume");
  }
  CountdownCue();
}

void MusicManager::CountdownCue() {
  if (!TheMan || !TheMan->InChallenge || RaceSound.size() < 4) return;
  // The cue is started over every frame of its band, so it plays out in full from the
  // band's last frame.
  const float c = TheMan->DisplayCounterTime;
  int cue = -1;
  if (c >= 2.8f) {
    cue = 3;
  } else if (c >= 2) {
    cue = 2;
  } else if (c >= 1) {
    cue = 1;
  } else if (c >= 0) {
    cue = 0;
  }
  if (cue >= 0 && RaceSound[static_cast<std::size_t>(cue)])
    RaceSound[static_cast<std::size_t>(cue)]->Play();
}

void MusicManager::Reflect(Reflector& r) {
  r.Field("TheMan", TheMan);
  r.Field("DefaultMusic", DefaultMusic);
  r.Field("DefaultMusicFilter", DefaultMusicFilter);
}

}  // namespace roam
