#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class Camera;
class World;
}  // namespace roam::platform

namespace roam {

class Player;

// The showroom, on the game controller: a camera mode that browses the showroom vehicles
// one at a time and offers the shown one for sale when it is not owned yet. While it is
// open (IsShop) the play controls stand down.
class VehicleShop : public platform::Component {
  ROAM_COMPONENT(VehicleShop)
 public:
  bool IsShop = false;
  // Indexed from 0; the index of the car driven last is kept as "StartVehicle".
  std::vector<platform::Ref<platform::Object>> TheVehicles;
  int WhichVehicle = 0;                        // the vehicle shown
  platform::Ref<platform::Object> DefaultCam;  // the play camera
  platform::Ref<platform::Object> VehicleCam;  // the showroom camera
  platform::Ref<platform::Object> ShopUi;
  platform::Ref<platform::Object> CloseShow;
  platform::Ref<platform::Object> TheCam;  // the showroom camera's rig, set by ShopCamera

  void ToggleShop();
  void Next();
  void Prev();
  // On foot: takes the player to the shown vehicle's right door, the companion to its left.
  void JumpToLocation();

  // The vehicle shown, or null when the list has none at that index.
  platform::Object* ShownVehicle() const;
  // The camera the player looks through: the showroom's while it is open, else the main one.
  const platform::Camera* ViewingCamera() const;

  // The showroom on the world's game controller, if it has one.
  static VehicleShop* Of(const platform::World& world);

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  void Step(int by);

  platform::Ref<Player> TheP;
};

}  // namespace roam
