#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam {

class GameManager;
class Player;
class RayCast;
class Trailer;

// The third-person camera rig: the pivot (this object) follows the player, or the
// ragdoll's hips, turns with the look input within pitch limits, and the camera `Cam`
// (a child) glides toward one of the scene's anchors: over the shoulder, aiming, armed,
// pulled in when the view is blocked, or the anchor of the vehicle kind being driven. In
// a vehicle the orbit is in charge while the player looks around and for 10 s after; then
// the vehicle kind's automatic camera takes over. It also says whether the player aims
// and which muzzle the player's gun fires from.
//
// Who moves the pivot: the automatic cameras on the rig (the car camera, the follow rig
// and the helicopter's follow camera) place it themselves while one of them is on, and
// then this component leaves it where they put it; otherwise it is put on the target here.
// They sit before this component on the rig, so that its late step sees where they put it.
//
// Wherever the anchors lead, `Cam` is kept on the near side of the ground and walls as
// seen from the target, a little off their surface: otherwise a wall, the road or a slope
// behind the player would fill the view with the inside of a slab, and taps would land
// on it instead of on what the player sees.
class TheCam : public platform::Component {
  ROAM_COMPONENT(TheCam)
 public:
  platform::Ref<platform::Object> Target;  // the player's root, or the hips while ragdolled
  float MouseX = 0;
  float MouseY = 0;
  float RotateSpeed = 15;  // degrees per second per unit of input
  float MaxX = 60;         // lowest look, degrees of pitch
  float MinX = -30;        // highest look (negative: looking up)
  float Xrot = 0;
  platform::Ref<RayCast> BackCheck;   // a hit holds the camera where it is
  platform::Ref<RayCast> MainLooker;  // a hit pulls it in
  bool BackObstacle = false;
  bool MainLook = false;
  float CamSpeed = 5;  // m/s toward the anchor
  platform::Ref<platform::Object> OrigiPos;
  platform::Ref<platform::Object> Cam;
  platform::Ref<Player> TheP;
  bool IsAiming = false;
  platform::Ref<platform::Object> PistolPos;
  platform::Ref<platform::Object> MuzzleAim;
  platform::Ref<platform::Object> Muzzle;
  platform::Ref<platform::Object> TheMuzzle;
  platform::Ref<platform::Object> WeaponIdle;
  platform::Ref<platform::Object> CarPos;
  platform::Ref<platform::Object> BikePos;
  std::vector<platform::Ref<platform::Object>> ChopperPos;
  std::vector<platform::Ref<platform::Object>> BoatPos;  // boats and aeroplanes
  float VehicleTimestamp = 0;             // the orbit stays in charge in a vehicle until then
  platform::Ref<GameManager> TheManager;  // found at start
  float MouseMultiplier = 1;              // touch look gain
  float AimMultiplier = 0.3f;             // touch look gain while aiming
  std::vector<platform::Ref<platform::Object>> trailerPos;

  static constexpr float kManualVehicleSeconds = 10;
  // How far `Cam` keeps off the ground and walls: more than the near clipping distance,
  // so the near plane's corners stay out of them too.
  static constexpr float kWallClearance = 0.45f;

  // The pitch clamp: pitches arrive in 0..360, so with from −30 and to 60 the result
  // stays within 330..360 or 0..60.
  static float ClampAngle2(float angle, float from, float to);

  void OnStart() override;
  void OnFrame() override;
  void OnLateFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  void OrbitStep();
  void InputStep();
  void DisableAutomaticCameras();
  void AutomaticVehicleCamera(platform::Object& vehicle);
  bool AutomaticCameraOn() const;
  void MoveCamTowardAnchor();
  void Glide(const platform::Object* anchor);
  void KeepCamClearOfWalls();
  int SelectedWeapon() const;
  const Trailer* HitchedTrailer(const platform::Object& vehicle) const;
};

}  // namespace roam
