/*
 * Keeps a vehicle's price board and its ownership in step with the store. Refresh does the work:
 * it applies the card rule, rereads ownership, then decides whether the board is near enough to
 * show, what it says and which way it turns. It is reached through ManualUpdate when the world's
 * manager drives the tag, or about once a second through OnFrame otherwise. BuildPriceTag creates
 * the objects that Refresh later fills and shows.
 */
#include "progression/vehicle_price.h"

#include "core/shown.h"
#include "platform/core/device.h"
#include "platform/math/number_format.h"
#include "platform/render/camera.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/store/store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/cards_show.h"
#include "progression/vehicle_shop.h"

namespace roam {

using namespace roam::platform;

namespace {

constexpr double kOwnRefreshRate = 1;  // s, for a tag the world's manager does not refresh

}  // namespace

// The vehicle number comes first, so vehicle 7 uses "7Cards" and "7Bought". Saved progress hangs
// on these exact strings.
std::string CardsKey(int vehicle) {
  return std::to_string(vehicle) + "Cards";
}

std::string BoughtKey(int vehicle) {
  return std::to_string(vehicle) + "Bought";
}

// Works over several calls. With 3 of 3 cards and no purchase stored, the first call records
// ownership and raises showUnlock; a later one shows the unlock when the panel's cards are face
// up, then clears the flag. The caller must pass the same showUnlock each time, since the store
// does not hold it.
void CardUnlockRule(World& world, int vehicle, int maxCards, int& cardsCollected,
                    bool& showUnlock) {
  Store& store = world.store();
  cardsCollected = store.GetInt(CardsKey(vehicle));
  if (cardsCollected < maxCards) return;
  if (store.GetInt(BoughtKey(vehicle)) == 0) {
    showUnlock = true;
    store.SetInt(BoughtKey(vehicle), 1);
    return;
  }
  CardsShow* panel = CardsShow::Of(world);
  // With no panel, or its cards not yet face up, the flag stays raised and the next call tries
  // again.
  if (showUnlock && panel && panel->CardsFaceUp()) {
    panel->ShowUnlock();
    showUnlock = false;
  }
}

void VehiclePrice::OnStart() {
  Store& store = world().store();
  // Written before IsBought is read below, so a default vehicle counts as owned from its first
  // start.
  if (DefaultVehicle) store.SetInt(BoughtKey(WhichVehicle), 1);
  if (IsCollectibleVehicle) CardsCollected = store.GetInt(CardsKey(WhichVehicle));
  IsBought = store.GetInt(BoughtKey(WhichVehicle)) != 0;
  TheP = world().FindWithTag("Player");
  TheVShop = VehicleShop::Of(world());
}

void VehiclePrice::ManualUpdate() {
  // A single call is enough to end the tag's own refreshes, because OnFrame returns on this flag.
  refreshedByWorld_ = true;
  Refresh();
}

void VehiclePrice::OnFrame() {
  const double now = world().Time();
  if (refreshedByWorld_ || !(now > ownRefreshTimestamp_)) return;
  ownRefreshTimestamp_ = now + kOwnRefreshRate;
  Refresh();
}

bool VehiclePrice::KeepActiveForCards() const {
  // Reads the store instead of the fields, so the answer does not depend on a refresh having run.
  // The first condition below holds until CardUnlockRule records the vehicle as bought.
  const Store& store = world().store();
  const int cards = store.GetInt(CardsKey(WhichVehicle));
  return (cards >= MaxCards && store.GetInt(BoughtKey(WhichVehicle)) == 0) || cards == 3;
}

void VehiclePrice::Refresh() {
  if (IsCollectibleVehicle)
    CardUnlockRule(world(), WhichVehicle, MaxCards, CardsCollected, ShowUnlock);
  // Read after the card rule, so a vehicle unlocked by it just now already counts as owned in this
  // refresh.
  IsBought = world().store().GetInt(BoughtKey(WhichVehicle)) != 0;

  // In the showroom the board is read from the showroom's camera, else from the player.
  const VehicleShop* shop = TheVShop.Get();
  const Object* from = shop && shop->IsShop ? shop->TheCam.Get() : TheP.Get();
  // With nobody to measure from, the tag counts as far away and the board is hidden.
  const bool near = from && Distance(transform().Position(), from->transform.Position()) < MinDist;
  if (!near) {
    SetShown(Details, false);
    return;
  }
  if (PriceText) {
    if (IsCollectibleVehicle) {
      PriceText->text = FormatInt(CardsCollected) + " / " + FormatInt(MaxCards);
    } else if (IsRateVehicle) {
      PriceText->text = "FREE";
    } else {
      PriceText->text = FormatGrouped(ThePrice, world().device().digitGrouping);
    }
  }
  SetShown(Details, !IsBought);
  // A board reads from the side its forward points away from: away from the viewer.
  const Camera* viewer = shop ? shop->ViewingCamera() : Camera::Main(world());
  if (Details && viewer) {
    Transform& board = Details->transform;
    const Vec3 away = board.Position() - viewer->transform().Position();
    // Height is dropped so the board stays upright: from a viewer at (0, 5, -10), a board at (0,
    // 2, 0) turns towards (0, 0, 10), not down along (0, -3, 10).
    board.SetRotation(Quat::LookRotation(Vec3(away.x, 0, away.z)));
  }
}

// The caller sets WhichVehicle, the price and the kind flags on the returned component, and must
// do so before OnStart, which already uses the number to read the store.
VehiclePrice& BuildPriceTag(World& world, Object& vehicle) {
  Object& tag = world.CreateObject("VehiclePrice", &vehicle);
  VehiclePrice& price = tag.AddComponent<VehiclePrice>();
  Object& board = world.CreateObject("Details", &tag);
  board.transform.SetLocalPosition(Vec3(0, 2.2f, 0));
  board.transform.SetLocalScale(Vec3(0.01f, 0.01f, 0.01f));  // 260 x 90 units: 2.6 m x 0.9 m
  board.AddComponent<Canvas>().renderMode = CanvasRenderMode::WorldSpace;
  board.AddComponent<RectTransform>().sizeDelta = Vec2(260, 90);
  board.AddComponent<Image>().color = Color(0.05f, 0.05f, 0.08f, 0.75f);
  Object& line = world.CreateObject("PriceText", &board);
  line.AddComponent<RectTransform>().Stretch();
  Text& text = line.AddComponent<Text>();
  text.fontSize = 44;
  text.alignment = TextAnchor::MiddleCenter;
  text.color = Color(1, 0.85f, 0.25f, 1);
  // Hidden until a refresh finds the viewer near and the vehicle unowned.
  board.SetActive(false);
  price.Details = &board;
  price.PriceText = &text;
  return price;
}

void VehiclePrice::Reflect(Reflector& r) {
  r.Field("WhichVehicle", WhichVehicle);
  r.Field("ThePrice", ThePrice);
  r.Field("DefaultVehicle", DefaultVehicle);
  r.Field("IsRateVehicle", IsRateVehicle);
  r.Field("IsCollectibleVehicle", IsCollectibleVehicle);
  r.Field("MaxCards", MaxCards);
  r.Field("CardsCollected", CardsCollected);
  r.Field("IsBought", IsBought);
  r.Field("PriceText", PriceText);
  r.Field("Details", Details);
  r.Field("MinDist", MinDist);
  r.Field("ShowUnlock", ShowUnlock);
  r.Call("ManualUpdate", [this] { ManualUpdate(); });
}

}  // namespace roam
