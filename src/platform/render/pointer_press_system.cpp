#include "platform/render/pointer_press_system.h"

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_system.h"

namespace roam::platform {

void PointerPressSystem::AfterInput() {
  const Input& input = world_->input();
  const UiSystem* ui = world_->FindService<UiSystem>();
  auto press = [&](Vec2 at) {
    if (!ui || !ui->PressTaken(at)) PressAt(at);
  };
  // A touch also moves the emulated mouse, so take each press once.
  bool touched = false;
  for (const Touch& touch : input.Touches()) {
    if (touch.phase == TouchPhase::Began) {
      press(touch.StartPosition());
      touched = true;
    }
  }
  if (!touched && input.GetMouseButtonDown(0)) press(input.PointerPosition());
}

bool PointerPressSystem::PressAt(Vec2 screenPoint) {
  std::vector<Camera*> cameras = world_->FindComponents<Camera>();
  std::erase_if(cameras, [&](const Camera* c) {
    return !c->IsLive() || !c->PixelRect().Contains(screenPoint);
  });
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth > b->depth; });
  for (const Camera* camera : cameras) {
    const Ray ray = camera->ScreenPointToRay(screenPoint);
    RaycastHit hit;
    if (!PhysicsWorld::Of(*world_).Raycast(ray.origin, ray.direction, hit, camera->farClipPlane,
                                           kDefaultRaycastLayers, QueryTriggers::Collide)) {
      continue;
    }
    // The collider's own object hears of it, as a press on the thing drawn there.
    // A copy: a press may add components to the object.
    const PointerPress pointerPress{screenPoint, camera, hit.point};
    const std::vector<Component*> components = hit.collider->object().Components();
    for (Component* component : components) {
      if (component->IsLive()) component->OnPress(pointerPress);
    }
    return true;
  }
  return false;
}

}  // namespace roam::platform
