#include "progression/auto_shop.h"

#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "world/map_icon.h"

namespace roam {

using namespace roam::platform;

void AutoShop::OnStart() {
  TheP = world().FindWithTag("Player");
}

void AutoShop::UpdateManually() {
  if (TheP) Dist = Distance(transform().Position(), TheP->transform.Position());
}

void AutoShop::Reflect(Reflector& r) {
  r.Field("Dist", Dist);
  r.Field("SafePoint", SafePoint);
  r.Field("PickUpPos", PickUpPos);
  r.Field("TheIcon", TheIcon);
  r.Call("UpdateManually", [this] { UpdateManually(); });
}

}  // namespace roam
