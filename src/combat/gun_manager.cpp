#include "combat/gun_manager.h"

#include "characters/character.h"
#include "characters/model.h"
#include "characters/model_npc.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

void GunManager::OnStart() {
  Bullets = ClipSize;
}

// An empty clip, or the reload key, empties the clip and asks the model for a reload
// (keeping a timer already running). The player's guns need a spare clip for it; NPCs'
// never run dry.
void GunManager::OnFrame() {
  CharacterModel* model = object().GetComponentInParent<Model>();
  const bool players = model != nullptr;
  if (!model) model = object().GetComponentInParent<ModelNPC>();
  Character* character = model ? model->Owner() : nullptr;
  if (!character) return;
  if ((!players || Mag > 0) && (Bullets <= 0 || character->PlayerReload)) {
    Bullets = 0;
    if (!model->ShouldReload) {
      model->ReloadTimestamp = static_cast<float>(world().Time()) + ReloadTime;
    }
    model->ShouldReload = true;
    character->PlayerReload = false;
  } else {
    model->ShouldReload = false;
  }
}

void GunManager::Reflect(Reflector& r) {
  r.Field("ClipSize", ClipSize);
  r.Field("Bullets", Bullets);
  r.Field("Mag", Mag);
  r.Field("ReloadTime", ReloadTime);
}

}  // namespace roam
