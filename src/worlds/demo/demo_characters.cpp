#include "worlds/demo/demo_characters.h"

#include "characters/character_prefabs.h"
#include "characters/the_cam.h"
#include "core/game_manager.h"
#include "core/settings.h"
#include "platform/render/color_grading.h"
#include "platform/scene/world.h"
#include "worlds/demo/demo_layout.h"

namespace roam::demo {

using namespace roam::platform;

namespace {

// The player's root stands this high above its feet.
constexpr float kPlayerRootHeight = 1;

// The game controller's references into the camera: the rig the camera-reset button
// serves, and the colour grading the stylised picture switches on.
void ConnectCamera(World& world, const PlayerWithCamera& characters) {
  Object* controller = world.FindWithTag("GameController");
  if (!controller || !characters.cameraRig) return;
  if (auto* manager = controller->GetComponent<GameManager>())
    manager->TheMainCam = characters.cameraRig->GetComponent<TheCam>();
  auto* settings = controller->GetComponent<roam::Settings>();
  auto* rig = characters.cameraRig->GetComponent<TheCam>();
  if (settings && rig && rig->Cam)
    settings->StylizedGrading = &rig->Cam->AddComponent<ColorGrading>();
}

}  // namespace

void BuildCharacters(World& world) {
  world.CreateObject("PlayerStart").transform.SetPosition(kPlayerStart);
  const PlayerWithCamera characters = BuildPlayerWithCamera(world);
  characters.player->transform.SetPosition(kPlayerStart + Vec3(0, kPlayerRootHeight, 0));
  ConnectCamera(world, characters);
}

}  // namespace roam::demo
