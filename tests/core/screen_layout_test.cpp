// The screen interface laid out as the HUD shows it, state by state and on three screen
// sizes: every shown widget lies on the screen, and no two of them overlap.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "characters/player.h"
#include "core/settings.h"
#include "game_fixture.h"
#include "platform/controllers/aeroplane_controller.h"
#include "platform/controllers/aeroplane_user_control_4axis.h"
#include "platform/controllers/car_physics_controller.h"
#include "platform/controllers/helicopter_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/gui_labels.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"
#include "progression/vehicle_shop.h"
#include "vehicles/bike_controller.h"
#include "vehicles/vehicle_manager_old.h"

namespace roam {
namespace {

using namespace roam::platform;
using roam::testing::GameWorld;

struct Placed {
  std::string name;
  Rect rect;
};

// The panels drawn over the play interface while they are up: each is a layer of its own,
// whose widgets must stay apart from each other and inside the screen, but may cover the
// interface below.
const char* const kDialogs[] = {"PauseObj",        "Tutorial", "ChallengeCompleteHolder",
                                "NoMoney",         "Holder",   "UnlockVehicleShowUI",
                                "TransitionHolder"};

bool IsDialog(const Object& object) {
  for (const char* name : kDialogs) {
    if (object.name == name) return true;
  }
  return false;
}

bool Draws(const Object& object) {
  return object.GetComponent<Button>() || object.GetComponent<Slider>() ||
         object.GetComponent<Joystick>() || object.GetComponent<Image>() ||
         object.GetComponent<Text>();
}

bool CoversScreen(const Rect& rect, const Rect& screen) {
  return rect.x <= screen.x && rect.y <= screen.y && rect.xMax() >= screen.xMax() &&
         rect.yMax() >= screen.yMax();
}

// The shown widgets below `object`, by layer: a widget's own children (a caption, a lamp,
// a knob) are part of it; a veil over the whole screen is looked through.
void Collect(const Object& object, const Rect& screen, std::vector<Placed>& layer,
             std::vector<std::vector<Placed>>& dialogs) {
  if (!object.ActiveSelf()) return;
  if (IsDialog(object)) {
    // The panel itself is the background of what it holds.
    std::vector<Placed> own;
    for (const Object* child : object.transform.Children()) Collect(*child, screen, own, dialogs);
    dialogs.push_back(std::move(own));
    return;
  }
  const auto rect = ScreenRectOf(object);
  if (Draws(object) && rect && !CoversScreen(*rect, screen)) {
    layer.push_back({object.name, *rect});
    return;
  }
  for (const Object* child : object.transform.Children()) Collect(*child, screen, layer, dialogs);
}

bool Overlap(const Rect& a, const Rect& b) {
  constexpr float kTouch = 0.5f;  // edges that meet do not overlap
  return a.x + kTouch < b.xMax() && b.x + kTouch < a.xMax() && a.y + kTouch < b.yMax() &&
         b.y + kTouch < a.yMax();
}

std::string Describe(const Placed& p) {
  return p.name + " [" + std::to_string(static_cast<int>(p.rect.x)) + ".." +
         std::to_string(static_cast<int>(p.rect.xMax())) + " x " +
         std::to_string(static_cast<int>(p.rect.y)) + ".." +
         std::to_string(static_cast<int>(p.rect.yMax())) + "]";
}

void ExpectApartAndOnScreen(const std::vector<Placed>& layer, const Rect& screen,
                            const std::string& where) {
  for (std::size_t i = 0; i < layer.size(); ++i) {
    const Rect& r = layer[i].rect;
    EXPECT_TRUE(r.x >= screen.x - 0.5f && r.y >= screen.y - 0.5f &&
                r.xMax() <= screen.xMax() + 0.5f && r.yMax() <= screen.yMax() + 0.5f)
        << where << ": " << Describe(layer[i]) << " leaves the screen";
    for (std::size_t j = i + 1; j < layer.size(); ++j) {
      EXPECT_FALSE(Overlap(r, layer[j].rect))
          << where << ": " << Describe(layer[i]) << " overlaps " << Describe(layer[j]);
    }
  }
}

// The game controller, a player, and a vehicle of each kind the HUD tells apart.
struct LayoutWorld : GameWorld {
  explicit LayoutWorld(int width, int height)
      : GameWorld(
            [](World& w) {
              Object& player = w.CreateObject("ThePlayer");
              player.tag = "Player";
              player.AddComponent<Player>();
              Object& car = w.CreateObject("Car");
              car.AddComponent<CarPhysicsController>();
              car.AddComponent<VehicleManagerOld>();
              Object& bike = w.CreateObject("Bike");
              bike.AddComponent<BikeController>();
              bike.AddComponent<VehicleManagerOld>();
              Object& plane = w.CreateObject("Plane");
              plane.AddComponent<AeroplaneController>();
              plane.AddComponent<AeroplaneUserControl4Axis>();
              plane.AddComponent<VehicleManagerOld>();
              Object& chopper = w.CreateObject("Chopper");
              chopper.AddComponent<HelicopterController>();
              chopper.AddComponent<VehicleManagerOld>();
              w.CreateObject("Cart").AddComponent<VehicleManagerOld>();  // a kind not told apart
              w.CreateObject("Trailer");
              w.CreateObject("OtherTrailer");
            },
            Options(width, height)) {
    Frames(1);
  }

  static WorldOptions Options(int width, int height) {
    WorldOptions options;
    options.device.screenWidth = width;
    options.device.screenHeight = height;
    return options;
  }

  Player& ThePlayer() { return *world.Find("ThePlayer")->GetComponent<Player>(); }

  // In `vehicle` with a trailer hitched and another in reach, so both trailer buttons show.
  void Ride(const char* vehicle) {
    Player& p = ThePlayer();
    p.TheVehicle = world.Find(vehicle);
    p.TempVeh = p.TheVehicle;
    p.InVehicle = true;
    p.TheVehicle->GetComponent<VehicleManagerOld>()->TheTrailer = world.Find("Trailer");
    Manager().TrailerToBe = world.Find("OtherTrailer");
    if (auto* bike = p.TheVehicle->GetComponent<BikeController>()) bike->PlayerOn = true;
    // Long enough for the throttle block to reach its place.
    Run(12);
  }

  // Every layer shown now, with the immediate-mode labels (the motorbike's speed and gear)
  // among the interface's own widgets.
  void Check(const std::string& where) {
    const Device& device = world.device();
    const Rect screen(0, 0, static_cast<float>(device.screenWidth),
                      static_cast<float>(device.screenHeight));
    std::vector<Placed> hud;
    std::vector<std::vector<Placed>> dialogs;
    Collect(*world.FindWithTag("GameController"), screen, hud, dialogs);
    for (const GuiLabel& label : world.GetService<GuiLabels>().Collect()) {
      // Immediate-mode labels count from the top-left, y down.
      hud.push_back({label.text, Rect(label.rect.x, screen.height - label.rect.yMax(),
                                      label.rect.width, label.rect.height)});
    }
    const std::string at = std::to_string(device.screenWidth) + "x" +
                           std::to_string(device.screenHeight) + " " + where;
    ExpectApartAndOnScreen(hud, screen, at);
    for (const auto& dialog : dialogs) ExpectApartAndOnScreen(dialog, screen, at + " (dialog)");
  }
};

TEST(ScreenLayoutTest, NoShownWidgetsOverlapInAnyStateOnAnyScreen) {
  struct State {
    const char* name;
    std::function<void(LayoutWorld&)> enter;
  };
  const State states[] = {
      {"first run on foot", [](LayoutWorld&) {}},
      {"on foot at a vehicle",
       [](LayoutWorld& g) {
         g.world.FindWithTag("GameController")->GetComponent<roam::Settings>()->DisableTutorial();
         g.ThePlayer().TempVeh = g.world.Find("Car");
       }},
      {"in a car", [](LayoutWorld& g) { g.Ride("Car"); }},
      {"on the motorbike", [](LayoutWorld& g) { g.Ride("Bike"); }},
      {"in the aeroplane", [](LayoutWorld& g) { g.Ride("Plane"); }},
      {"in the helicopter", [](LayoutWorld& g) { g.Ride("Chopper"); }},
      {"in a vehicle of another kind", [](LayoutWorld& g) { g.Ride("Cart"); }},
      {"with the engine dead",
       [](LayoutWorld& g) {
         g.world.Find("Car")->GetComponent<VehicleManagerOld>()->Health = 0;
         g.Ride("Car");
       }},
      {"with the full map open",
       [](LayoutWorld& g) {
         g.Ride("Car");
         g.Manager().ToggleMap();
       }},
      {"in the showroom",
       [](LayoutWorld& g) {
         g.world.FindWithTag("GameController")->GetComponent<VehicleShop>()->ToggleShop();
       }},
      {"paused in a car",
       [](LayoutWorld& g) {
         g.Ride("Car");
         g.Manager().PauseToggle();
       }},
      {"in the settings",
       [](LayoutWorld& g) {
         g.Manager().PauseToggle();
         g.world.FindWithTag("GameController")->GetComponent<roam::Settings>()->OpenSettingsHud();
       }},
  };
  for (const auto& [width, height] : {std::pair{1280, 720}, {1920, 1080}, {800, 600}}) {
    for (const State& state : states) {
      LayoutWorld game(width, height);
      state.enter(game);
      game.Frames(2);
      game.Check(state.name);
    }
  }
}

}  // namespace
}  // namespace roam
