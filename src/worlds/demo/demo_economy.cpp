#include "worlds/demo/demo_economy.h"

#include "platform/controllers/vehicle_kits.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"
#include "progression/auto_shop.h"
#include "worlds/demo/demo_layout.h"

namespace roam::demo {

using namespace roam::platform;

namespace {

// A drive-in pad: its trigger volume heals whatever drives in; the tow service leaves the
// player's vehicle on the pad's near side, and a sunk vehicle comes back beside it.
void BuildAutoShop(World& world, const char* name, Vec3 position) {
  Object& shop = world.CreateObject(name);
  shop.transform.SetPosition(position);
  AutoShop& autoShop = shop.AddComponent<AutoShop>();

  Object& zone = world.CreateObject("RepairZone", &shop);
  zone.transform.SetLocalPosition(Vec3(0, 1.5f, 0));
  BoxCollider& trigger = zone.AddComponent<BoxCollider>();
  trigger.isTrigger = true;
  trigger.size = Vec3(kAutoShopSize, 3, kAutoShopSize);

  Object& pad = world.CreateObject("Pad", &shop);
  pad.transform.SetLocalPosition(Vec3(0, 0.03f, 0));
  pad.AddComponent<MeshFilter>().sharedMesh =
      MakeBoxMesh(Vec3(kAutoShopSize, 0.04f, kAutoShopSize));
  pad.AddComponent<MeshRenderer>().material.color = Color(0.2f, 0.45f, 0.9f);

  Object& safe = world.CreateObject("SafePoint", &shop);
  safe.transform.SetLocalPosition(Vec3(kAutoShopSize, 1, 0));
  autoShop.SafePoint = &safe;
  Object& pickUp = world.CreateObject("PickUpPos", &shop);
  pickUp.transform.SetLocalPosition(Vec3(0, 1, -kAutoShopSize));
  autoShop.PickUpPos = &pickUp;
}

}  // namespace

void BuildEconomy(World& world) {
  BuildAutoShop(world, "AutoShopA", kAutoShopA);
  BuildAutoShop(world, "AutoShopB", kAutoShopB);
}

}  // namespace roam::demo
