/*
 * Other code lowers the health; each frame here turns it into a bar fraction and decides whether
 * the wreck shows.
 */
#include "combat/health.h"

#include "platform/scene/reflection.h"
#include "platform/ui/slider.h"

namespace roam {

using namespace roam::platform;

void Health::OnStart() {
  // The starting health is the full mark: 50 left of 200 sets the bar to 0.25.
  MaxHealth = TheHealth;
  if (DeadObjs) DeadObjs->transform.SetParent(nullptr);
}

void Health::OnFrame() {
  if (HealthSlider && MaxHealth != 0) HealthSlider->SetValue(TheHealth / MaxHealth);
  if (!DeadObjs) return;
  if (TheHealth > 0) {
    DeadObjs->SetActive(false);
    return;
  }
  // Runs every frame at zero health or below, so the wreck keeps following this object.
  DeadObjs->transform.SetParent(nullptr);
  DeadObjs->transform.SetPosition(transform().Position() + Offset);
  DeadObjs->SetActive(true);
}

void Health::Reflect(Reflector& r) {
  r.Field("TheHealth", TheHealth);
  r.Field("HealthSlider", HealthSlider);
  r.Field("Offset", Offset);
  r.Field("DeadObjs", DeadObjs);
  r.ReadOnly("MaxHealth", ValueKind::Float, [this] { return Value(MaxHealth); });
}

}  // namespace roam
