/*
 * Works on the same object as the game manager and reads the lever through it each frame, adding
 * to its current value, so a position set by other means is carried on from.
 */
#include "core/engine_lever_keys.h"

#include "core/game_manager.h"
#include "platform/input/input.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/ui/slider.h"

namespace roam {

using namespace roam::platform;

void EngineLeverKeys::OnFrame() {
  const GameManager* manager = object().GetComponent<GameManager>();
  if (!manager) return;
  // Set before the early return, so the caption is also hidden on touch builds.
  if (KeysCaption) KeysCaption->SetActive(!manager->IsAndroid);
  Slider* lever = manager->PlaneEngineSlider.Get();
  if (manager->IsAndroid || !lever || !lever->object().ActiveInHierarchy()) return;
  const Input& input = world().input();
  // Both keys together cancel to 0 and leave the lever still.
  const float held = (input.GetKey(UpKey) ? 1.0f : 0.0f) - (input.GetKey(DownKey) ? 1.0f : 0.0f);
  // The slider keeps the value within its range.
  if (held != 0) lever->SetValue(lever->Value() + held * Rate * world().DeltaTime());
}

void EngineLeverKeys::Reflect(Reflector& r) {
  r.Field("UpKey", UpKey);
  r.Field("DownKey", DownKey);
  r.Field("Rate", Rate);
  r.Field("KeysCaption", KeysCaption);
}

}  // namespace roam
