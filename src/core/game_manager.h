#pragma once

#include <array>

#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class AudioSource;
class Camera;
class Image;
class Slider;
class Text;
}  // namespace roam::platform

namespace roam {

class Player;
class TheCam;
class WeaponManager;

// The one central component of a running game, on the object tagged "GameController"
// that is also the root of the screen interface. It adapts the interface to the screen
// at start, runs the game-wide steps every frame in a fixed order, turns the on-screen
// driving buttons into smooth steering and throttle, and holds the flags the buttons set
// and the shared state everybody else reads.
class GameManager : public platform::Component {
  ROAM_COMPONENT(GameManager)
 public:
  // ---- Shared state other components read ----
  platform::Ref<Player> TheP;        // the Player on the object tagged "Player"
  platform::Ref<TheCam> TheMainCam;  // the third-person camera rig
  bool IsAndroid = false;            // handheld: touch controls instead of keyboard and mouse
  bool EnterVehiclePressed = false;
  bool AndroidRun = false;
  bool AndroidShoot = false;
  bool AndroidAim = false;
  int WhichWeapon = 0;  // 0 = unarmed
  float TouchX = 0;     // steering from the on-screen buttons, -1..1
  float TouchY = 0;     // throttle from the on-screen buttons, -1..1
  bool IsGrapple = false;
  bool Reverse = false;
  bool IsBikeWheelie = false;
  bool HandBrake = false;
  bool IsMap = false;
  platform::Vec3 MapLocation;  // the waypoint; zero means none
  platform::Ref<platform::Camera> TheMapCam;
  float MapScale = 0;
  bool IsPaused = false;
  bool ResetCam = false;
  bool UsePool = false;
  int WantedStars = 0;
  platform::Ref<platform::Object> TrailerToBe;
  bool TrailerOn = false;
  platform::Ref<platform::Slider> PlaneEngineSlider;
  platform::Ref<platform::Object> PlaneDirections;
  float ScreenScaleFactor = 0;

  // Challenge state.
  bool InChallenge = false;
  platform::Ref<platform::Object> TheChallenge;
  platform::Ref<platform::Object> TempChallenge;
  platform::Ref<platform::Object> PrevChallenge;
  platform::Ref<platform::Object> PrevCar;
  float CounterTime = 0;
  float DisplayCounterTime = 0;
  float ChallengeTime = 0;
  // The challenge widgets.
  platform::Ref<platform::Object> ChallengePrompt;  // its button calls EnterChallenge
  platform::Ref<platform::Text> CounterStartText;
  platform::Ref<platform::Text> CounterStartGoText;
  platform::Ref<platform::Text> ChallengeTimeText;
  platform::Ref<platform::Text> ChallengeTimeTargetText;
  std::array<platform::Ref<platform::Object>, 3> RuntimeStars;
  std::array<platform::Ref<platform::Object>, 3> EndtimeStars;
  platform::Ref<platform::Object> ChallengeCompleteHolder;  // its button: CloseChallengeFinished
  platform::Ref<platform::Text> RewardText;
  platform::Ref<platform::Text> ChallengeFinishedTimeText;

  // Card hunt state.
  platform::Ref<platform::Object> HuntVehicleCards;
  bool CardHunt = false;

  // Death and respawn state.
  float RespawnTime = 10;
  float RespawnTimestamp = 0;
  bool passed = false;

  // Repair and boost timers (started by the services, advanced by the HUD).
  float FixTime = 30;
  float FixTimestamp = 0;
  float TimeFill = 0;
  float ShowFixTimestamp = 0;
  float ShowTimeFill = 0;
  float BoostTime = 2;
  float BoostTimestamp = 0;
  float BoostTimeFill = 0;
  float CoolTime = 10;
  float boostCooldownTimestamp = 0;
  float CooldownFillTime = 0;
  bool IsBoosting = false;

  // ---- Scene references ----
  // Element 0 is the variant for "OpenGL ES 2.0" devices, element 1 for all others.
  std::array<platform::Ref<platform::Object>, 2> Water;
  std::array<platform::Ref<platform::Object>, 2> Lava;
  platform::Ref<platform::Object> PauseObj;
  platform::Ref<platform::Object> CamResetBtn;
  platform::Ref<platform::Text> AmmoText;
  platform::Ref<platform::Image> ReloadIMG;
  platform::Ref<platform::AudioSource> PaymentSound;
  platform::Ref<platform::AudioSource> CoinSound;
  platform::Ref<platform::AudioSource> RepairSound;
  platform::Ref<platform::AudioSource> NitroSound;

  // The HUD's widgets.
  platform::Ref<platform::Image> BoostFill;
  platform::Ref<platform::Image> FixImgFill;
  platform::Ref<platform::Image> ShowFixImgFill;
  platform::Ref<platform::Object> TrailerUI;
  platform::Ref<platform::Object> EngagePart;
  platform::Ref<platform::Object> DiseEngagePart;
  platform::Ref<platform::Slider> VehicleHealthSlider;
  platform::Ref<platform::Object> EngineDeadWarning;
  platform::Ref<platform::Slider> EngineWaterSlider;
  platform::Ref<platform::Object> FullMapHud;
  platform::Ref<platform::Object> SmallMapHud;
  platform::Ref<platform::Slider> MapScaleSlider;
  platform::Ref<platform::Object> VehicleActionsPart;
  platform::Ref<platform::Object> PlayerPart;
  platform::Ref<platform::Object> VehiclePart;
  platform::Ref<platform::Object> HandbrakePart;
  platform::Ref<platform::Object> HandbrakeShow;
  platform::Ref<platform::Object> ReverseUI;
  platform::Ref<platform::Object> ReverseBikeEffect;
  platform::Ref<platform::Object> WheeliePart;
  platform::Ref<platform::Object> WheelieShow;
  platform::Ref<platform::Object> GrappleUI;
  platform::Ref<platform::Object> GrappleOn;
  platform::Ref<platform::Object> GrappleOff;
  platform::Ref<platform::Object> MoveAnalogControl;
  platform::Ref<platform::Object> VehicleTouchControl;
  platform::Ref<platform::Object> CarDirections;
  platform::Ref<platform::Object> GasHolder;
  platform::Ref<platform::Object> CarGasPos;
  platform::Ref<platform::Object> ChopperGasPos;
  float GasTransitionSpeed = 20;
  platform::Ref<platform::Text> WeaponText;
  platform::Ref<platform::Image> RunShowImg;
  platform::Ref<platform::Image> AimShowImg;
  platform::Ref<platform::Slider> HealthSlider;
  // The small cross at the middle of the screen, up while the player aims: aimed rounds
  // land where it points.
  platform::Ref<platform::Object> AimCrosshair;

  // ---- Button handlers: they only set flags; the frame's steps act on them ----
  void RightDown() { Right = true; }
  void RightUp() { Right = false; }
  void LeftDown() { Left = true; }
  void LeftUp() { Left = false; }
  void AcceDown() { Accelerate = true; }
  void AcceUp() { Accelerate = false; }
  void DeccelerateDown() { Decelerate = true; }
  void DeccelerateUp() { Decelerate = false; }
  void EnterDown() { EnterVehiclePressed = true; }
  void EnterUp() { EnterVehiclePressed = false; }
  void ShootDown() { AndroidShoot = true; }
  void ShootUp() { AndroidShoot = false; }
  void ToggleRun() { AndroidRun = !AndroidRun; }
  void ToggleAim() { AndroidAim = !AndroidAim; }
  void GrappleToggle() { IsGrapple = !IsGrapple; }
  void ToggleReverse() { Reverse = !Reverse; }
  void WheelieToggle() { IsBikeWheelie = !IsBikeWheelie; }
  void HandbrakeToggle() { HandBrake = !HandBrake; }
  void ToggleMap() { IsMap = !IsMap; }
  void EscapePress();
  void PauseToggle() { IsPaused = !IsPaused; }
  void CamReset() { ResetCam = !ResetCam; }
  void ChangeWeapon();
  void ClearMarker();
  void EngageTrailer();
  void DisEngageTrailer();
  void QuitGme();
  void RestartGame();
  void ResetProgres();

  // The paid services on the driving controls; each does nothing when it cannot be paid
  // for or is cooling down (see game_manager.cpp for the prices).
  void FixCar();
  void BoostVehicle();
  // The free tow: the player's vehicle, without its trailer, to the pick-up point of the
  // repair shop that holds its recovery point, at rest.
  void RepairPickup();
  // Starts the one-second repair flash on the HUD.
  void AddFixTime();

  // Challenges: the start prompt's button, the countdown's start, the result panel and its
  // button.
  void EnterChallenge();
  void AddChallengeTime();
  void ChallengeComplete(float RewardMoney, float TheT);
  void CloseChallengeFinished();

  // Sounds other components ask for.
  void PlayPaymentSound();
  void PlayCoinSound();
  void PlayRepairSound();

  // The steering ramp behind the on-screen driving buttons: per frame, not per second.
  void TouchControl();

  // The death-and-respawn step, run each frame after the HUD.
  void WantedLevelManager();

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  void ChooseWaterAndLava();
  void ChallengeManager();
  void ChallengeCountdown(float now, platform::Object* vehicle);
  void ChallengePromptStep();
  float RespawnHeight(platform::Vec3 at);
  void WeaponDisplay();
  WeaponManager* PlayerWeapons() const;

  // The four on-screen driving buttons, held while pressed.
  bool Right = false;
  bool Left = false;
  bool Accelerate = false;
  bool Decelerate = false;
};

}  // namespace roam
