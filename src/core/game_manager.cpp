/*
 * Runs the game-wide rules of a session once per frame and carries out what the on-screen buttons
 * ask for. Handlers and other components leave flags, references and timestamps in the public
 * fields; OnFrame then applies them in a fixed order: challenge, prompt, pause, HUD, respawn,
 * weapon display. Timers are absolute world times compared with the current time, so starting one
 * means storing now plus a duration. A challenge moves from TempChallenge (offered) to
 * TheChallenge (running), and closing the result panel reads PrevChallenge and PrevCar before
 * clearing them. OnStart has to run first, because it finds the player that most steps work on.
 */
#include "core/game_manager.h"

#include <algorithm>
#include <limits>

#include "characters/character_model.h"
#include "characters/player.h"
#include "characters/the_cam.h"
#include "combat/gun_manager.h"
#include "combat/weapon_manager.h"
#include "core/hud.h"
#include "core/shown.h"
#include "core/transition.h"
#include "platform/audio/audio_source.h"
#include "platform/controllers/car_damage.h"
#include "platform/math/mathf.h"
#include "platform/math/number_format.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "progression/auto_shop.h"
#include "progression/challenge.h"
#include "progression/money.h"
#include "progression/vehicle_shop.h"
#include "vehicles/safe_positions.h"
#include "vehicles/trailer.h"
#include "vehicles/vehicle_manager_old.h"

namespace roam {

using namespace roam::platform;

namespace {

// Where a closed run leaves the player: a rider is carried by the seat; one on foot (who
// left the vehicle and so ended the run) stands at its door, not inside it.
Vec3 BesideTheRun(const Player& player, const Object* vehicle, Vec3 entry) {
  // Someone seated, or a run with no remembered vehicle, gets the entry point itself.
  if (player.InVehicle || !vehicle) return entry;
  // The door is read from the vehicle where it stands now, so the vehicle must be parked before
  // this is called. Without a left door the entry point serves again.
  const auto* seats = vehicle->GetComponent<VehicleManagerOld>();
  return seats && seats->LeftDoor ? seats->LeftDoor->transform.Position() : entry;
}

// An unassigned sound is skipped silently, so a scene may leave any of them out.
void Play(const Ref<AudioSource>& sound) {
  if (sound) sound->Play();
}

// Switches the object that carries the label, so whatever hangs below that object goes with it.
void ShowText(const Ref<Text>& label, bool shown) {
  if (label) label->object().SetActive(shown);
}

// The countdown before a run and the pause after it cover their teleports.
constexpr float kEnterTransition = 1;
constexpr float kCloseTransition = 3;
// Seconds. AddChallengeTime uses it both for the moment the run starts and for the number shown,
// which keeps the two in step.
constexpr float kCountdown = 3;
// The last part of the countdown shows the go text instead of a number.
constexpr float kGoTextFrom = 0.2f;

constexpr int kFixPrice = 2000;
constexpr int kBoostPrice = 3000;

// One frame of a button-driven value: up wins over down; nothing held snaps it to 0.
float Ramp(float value, bool up, bool down, float step) {
  // The limit is tested before the step, so the last step can carry the value past 1 by less than
  // one step. Reversing from -1 climbs back step by step; only letting go of both buttons jumps to
  // 0.
  if (up && value < 1) return value + step;
  if (down && value > -1) return value - step;
  if (!up && !down) return 0;
  return value;
}

}  // namespace

// Hides both variants of water and lava before one of each is chosen, so exactly the chosen pair
// is left showing whatever the scene started with.
void GameManager::OnStart() {
  // The factor grows with the screen's width: 1280 pixels give 1 - 1280/1280 = 0, and 2560 give 1
  // - 1280/2560 = 0.5. Narrower screens than 1280 give a negative value.
  ScreenScaleFactor = 1.0f - 1280.0f / static_cast<float>(world().device().screenWidth);
  if (auto* scaler = object().GetComponent<CanvasScaler>())
    scaler->matchWidthOrHeight = ScreenScaleFactor;
  for (const auto& variant : Water) SetShown(variant, false);
  for (const auto& variant : Lava) SetShown(variant, false);
  // A device type outside these cases leaves IsAndroid as it was, which is false by default.
  switch (world().device().type) {
    case DeviceType::Desktop:
    case DeviceType::Console:
      IsAndroid = false;
      break;
    case DeviceType::Handheld:
      IsAndroid = true;
      break;
  }
  ChooseWaterAndLava();
  // Looked up this once. If there is no tagged player, TheP stays unset, which is why the later
  // steps test it before use.
  if (Object* player = world().FindWithTag("Player")) TheP = player->GetComponent<Player>();
}

void GameManager::ChooseWaterAndLava() {
  // The element-0 water and lava suit the oldest mobile graphics only.
  const std::string& version = world().device().graphicsDeviceVersion;
  world().log().Info(version);
  // The match is on the whole string: "OpenGL ES 3.0", or the 2.0 name with anything added to it,
  // picks element 1.
  const std::size_t chosen = version == "OpenGL ES 2.0" ? 0 : 1;
  if (chosen == 0) world().log().Info("2");
  SetShown(Water[chosen], true);
  SetShown(Lava[chosen], true);
}

void GameManager::OnFrame() {
  ChallengeManager();
  ChallengePromptStep();
  // The pause panel follows IsPaused every frame, so PauseToggle only has to flip the flag.
  SetShown(PauseObj, IsPaused);
  // The button recentres a vehicle camera the player has just turned by hand.
  SetShown(CamResetBtn,
           TheMainCam && TheP && world().Time() <= TheMainCam->VehicleTimestamp && TheP->InVehicle);
  // Rewritten each frame, so a time scale set by other code lasts no longer than the next pass
  // through here.
  world().SetTimeScale(IsPaused ? 0.0f : 1.0f);
  RunHud(*this);
  // Runs after the HUD, so the stars cleared by a death reach the HUD on the following frame.
  WantedLevelManager();
  WeaponDisplay();
}

// Keeps the challenge widgets in line with the run. Outside a run it hides the texts and runtime
// stars and stops there; EndtimeStars are not touched then, so they keep the last rating they were
// given.
void GameManager::ChallengeManager() {
  if (!InChallenge) {
    ShowText(ChallengeTimeText, false);
    ShowText(CounterStartText, false);
    ShowText(CounterStartGoText, false);
    // The run's stars belong to a run: without one they would stand lit mid-screen.
    for (const Ref<Object>& star : RuntimeStars) SetShown(star, false);
    return;
  }
  CardHunt = false;  // a hunting card manager sets it again in its own step
  const Challenge* challenge = TheChallenge ? TheChallenge->GetComponent<Challenge>() : nullptr;
  // A missing challenge object or component counts as no stars lit, which also keeps the limit
  // loop below from reading through a null challenge.
  const std::array<bool, 3> lit{challenge && challenge->IsOneStar,
                                challenge && challenge->IsTwoStar,
                                challenge && challenge->IsThreeStar};
  if (ChallengeTimeTargetText) {
    // The next limit still to beat.
    ChallengeTimeTargetText->text.clear();
    // The first lit star decides the text: with lit = {false, true, true} it shows
    // ChallengeTime[1]. With none lit the text stays empty.
    for (std::size_t k = 0; k < 3; ++k) {
      if (!lit[k]) continue;
      ChallengeTimeTargetText->text = FormatGeneral(challenge->ChallengeTime[k]) + " S";
      break;
    }
  }
  for (std::size_t k = 0; k < 3; ++k) {
    SetShown(RuntimeStars[k], lit[k]);
    SetShown(EndtimeStars[k], lit[k]);
  }
  Object* vehicle = TheP && TheP->InVehicle ? TheP->TheVehicle.Get() : nullptr;
  // Updated only while the player is seated, so it still names the run's vehicle after the player
  // gets out. CloseChallengeFinished needs it to bring that vehicle back.
  if (vehicle) PrevCar = vehicle;
  // Counts down by frame time for display only; whether the countdown is over is decided by
  // CounterTime against the clock.
  DisplayCounterTime -= world().DeltaTime();
  ChallengeCountdown(static_cast<float>(world().Time()), vehicle);
}

void GameManager::ChallengeCountdown(float now, Object* vehicle) {
  RigidBody* body = vehicle ? vehicle->GetComponent<RigidBody>() : nullptr;
  // With the start button's countdown set at time 10, CounterTime is 13: frames before 13 count
  // down, and the first frame at or after 13 runs the clock.
  const bool counting = CounterTime > now;
  // Held still through the countdown; a trailer never comes along on a run.
  if (body) body->isKinematic = counting;
  if (vehicle) DisEngageTrailer();
  if (counting) {
    // Exactly one of the two texts is up: at 1.8 s left the number shows, rounded to 2; at 0.15 s
    // left the go text replaces it.
    ShowText(CounterStartText, DisplayCounterTime > kGoTextFrom);
    ShowText(CounterStartGoText, DisplayCounterTime <= kGoTextFrom);
    if (CounterStartText) CounterStartText->text = FormatInt(RoundToInt(DisplayCounterTime));
    // The clock is held at zero and StartTime moved along on each countdown frame, so both measure
    // from the end of the countdown and not from the entry.
    ChallengeTime = 0;
    ShowText(ChallengeTimeText, false);
    if (auto* challenge = TheChallenge ? TheChallenge->GetComponent<Challenge>() : nullptr)
      challenge->StartTime = now;
    return;
  }
  ShowText(CounterStartText, false);
  ShowText(CounterStartGoText, false);
  // Adds up frame times rather than subtracting StartTime, so the shown time is this object's own
  // count.
  ChallengeTime += world().DeltaTime();
  if (ChallengeTimeText) {
    ChallengeTimeText->text =
        FormatGroupedTwoDecimals(ChallengeTime, world().device().digitGrouping) + " S";
  }
  ShowText(ChallengeTimeText, true);
}

// The prompt needs an offered challenge, a seated player, no run in progress and no open showroom.
// An object without a VehicleShop counts as having no open showroom.
void GameManager::ChallengePromptStep() {
  const bool driving = TheP && TheP->InVehicle;
  const auto* showroom = object().GetComponent<VehicleShop>();
  SetShown(ChallengePrompt,
           TempChallenge && driving && !InChallenge && !(showroom && showroom->IsShop));
}

// Turns the offered challenge into the running one. The countdown is not started here; that takes
// a call to AddChallengeTime.
void GameManager::EnterChallenge() {
  if (!TempChallenge) return;  // the prompt only shows at an entry point
  InChallenge = true;
  TheChallenge = TempChallenge;
  PlayTransition(object(), kEnterTransition);
}

// Sets the deadline and the displayed number together. Changing one alone would make the number on
// screen disagree with the moment the vehicle is released.
void GameManager::AddChallengeTime() {
  CounterTime = static_cast<float>(world().Time()) + kCountdown;
  DisplayCounterTime = kCountdown;
}

// Fills in and opens the result panel only: it pays out nothing and leaves InChallenge set, which
// CloseChallengeFinished clears. The reward is rounded half to even, so 1250.5 shows as +1250 and
// 1251.5 as +1252.
void GameManager::ChallengeComplete(float RewardMoney, float TheT) {
  const DigitGrouping& grouping = world().device().digitGrouping;
  SetShown(ChallengeCompleteHolder, true);
  if (RewardText) RewardText->text = "+" + FormatGrouped(RoundHalfEven(RewardMoney), grouping);
  if (ChallengeFinishedTimeText)
    ChallengeFinishedTimeText->text = FormatGroupedTwoDecimals(TheT, grouping) + " s";
}

// Ends the run: returns vehicle and player to the entry point, resets the challenge for another
// go, then drops the references. With no PrevChallenge the moves and the reset are skipped, but
// the run still ends.
void GameManager::CloseChallengeFinished() {
  SetShown(ChallengeCompleteHolder, false);
  if (auto* challenge = PrevChallenge ? PrevChallenge->GetComponent<Challenge>() : nullptr) {
    if (challenge->EnterChallengeObj) {
      const Vec3 entry = challenge->EnterChallengeObj->transform.Position();
      // The vehicle goes first, keeping its heading, because a player on foot is then placed at
      // its door.
      if (PrevCar) ParkVehicle(*PrevCar, entry, PrevCar->transform.Rotation());
      if (TheP) TheP->transform().SetPosition(BesideTheRun(*TheP, PrevCar.Get(), entry));
    }
    challenge->VehicleChallenge = nullptr;
    challenge->WhichPoint = 0;
    SetShown(challenge->ChallengeHolder, false);
    SetShown(challenge->Fireworks, false);
    challenge->IsActiveChallenge = false;
  }
  // Cleared only after the block above has used PrevCar and PrevChallenge. Dropping TempChallenge
  // as well takes the prompt down until a challenge is offered again.
  InChallenge = false;
  PrevCar = nullptr;
  PrevChallenge = nullptr;
  TempChallenge = nullptr;
  PlayTransition(object(), kCloseTransition);
}

// A death clears the wanted level at once and brings the player back after
// `RespawnTime`, at height 5 above its spot, or on the ground there when the ground is
// higher.
void GameManager::WantedLevelManager() {
  Player* player = TheP.Get();
  if (!player) return;
  // `passed` makes this happen once per death; without it the timestamp would move on every frame
  // and the wait would never end. A death at time 100 with RespawnTime 10 brings the player back
  // on the first frame after 110.
  if (player->IsDead && !passed) {
    WantedStars = 0;
    passed = true;
    RespawnTimestamp = static_cast<float>(world().Time()) + RespawnTime;
  }
  if (!(world().Time() > RespawnTimestamp) || !player->IsDead) return;
  // Rearms the step for the next death. IsDead is not lowered here: if it is still true on the
  // next frame, a new wait begins.
  passed = false;
  const Vec3 at = player->transform().Position();
  const Vec3 spot(at.x, RespawnHeight(at), at.z);
  // The hips are placed as well as the root, since a ragdoll's body can lie away from where the
  // root is.
  if (Object* hips = player->Hips()) hips->transform.SetPosition(spot);
  player->IsRagdoll = false;
  player->Health = 100;
  player->transform().SetPosition(spot);
}

float GameManager::RespawnHeight(Vec3 at) {
  constexpr float kHeight = 5;
  constexpr float kAboveGround = 2;  // the root stands 1 m above the feet
  // Minus infinity lets a spot with no ground below it fall through to the fixed height: max(5,
  // -infinity) is 5.
  float ground = -std::numeric_limits<float>::infinity();
  // The first static surface from high above: moving things (the player's own ragdoll,
  // cars, rounds) are not ground.
  for (const RaycastHit& hit :
       PhysicsWorld::Of(world()).RaycastAll(Vec3(at.x, 2000, at.z), Vec3::Down(), 4000,
                                            kDefaultRaycastLayers, QueryTriggers::Ignore)) {
    // Taking the first hit without a rigid body as the highest relies on the hits coming nearest
    // first.
    if (!hit.rigidBody) {
      ground = hit.point.y;
      break;
    }
  }
  // Ground at 12 gives 14; ground at 1 gives 3, so the fixed 5 wins.
  return std::max(kHeight, ground + kAboveGround);
}

// Null both when there is no player and when the player carries no WeaponManager; callers treat
// the two alike.
WeaponManager* GameManager::PlayerWeapons() const {
  return TheP ? TheP->object().GetComponent<WeaponManager>() : nullptr;
}

void GameManager::WeaponDisplay() {
  const WeaponManager* weapons = PlayerWeapons();
  // True only if PlayerWeapons found a player, which is what allows TheP to be used unchecked
  // further down.
  const bool armed = weapons && weapons->WhichWeapon != 0;
  if (AmmoText) AmmoText->object().SetActive(armed);
  if (!armed) {
    if (ReloadIMG) ReloadIMG->object().SetActive(false);
    return;
  }
  // The gun in the player's hands is the one shown among the model's children.
  const CharacterModel* model = TheP->Model();
  const GunManager* gun =
      TheP->TheModel ? TheP->TheModel->GetComponentInChildren<GunManager>() : nullptr;
  if (AmmoText && gun) AmmoText->text = FormatInt(gun->Bullets) + " | " + FormatInt(gun->Mag);
  if (!ReloadIMG) return;
  if (model && model->ShouldReload && gun) {
    ReloadIMG->object().SetActive(true);
    // The image drains as the reload goes on: with a ReloadTime of 2 and the end at time 50, time
    // 48.5 gives 1.5 / 2 = 0.75. The label shows this fraction, not seconds.
    ReloadIMG->SetFillAmount((model->ReloadTimestamp - static_cast<float>(world().Time())) /
                             gun->ReloadTime);
    if (Text* label = FindTextInChildren(ReloadIMG->object()))
      label->text = FormatGeneral(ReloadIMG->FillAmount());
  } else {
    ReloadIMG->object().SetActive(false);
  }
}

void GameManager::ChangeWeapon() {
  WeaponManager* weapons = PlayerWeapons();
  if (!weapons) return;  // nothing to choose from
  // Steps through 0 to MaxWeapons - 1 and wraps: with MaxWeapons 4 the order is 1, 2, 3, 0, where
  // 0 is unarmed. The count goes on from this object's own WhichWeapon, then overwrites the
  // player's.
  ++WhichWeapon;
  if (WhichWeapon > weapons->MaxWeapons - 1) WhichWeapon = 0;
  weapons->WhichWeapon = WhichWeapon;
}

// Not part of OnFrame, so its caller sets the pace: from rest, steering takes about 20 calls to
// reach full and throttle about 10. Calling it twice in a frame would double both rates.
void GameManager::TouchControl() {
  TouchX = Ramp(TouchX, Right, Left, 0.05f);
  TouchY = Ramp(TouchY, Accelerate, Decelerate, 0.1f);
}

// Only ever closes the map, unlike ToggleMap, so pressing it with the map down changes nothing.
void GameManager::EscapePress() {
  if (IsMap) IsMap = false;
}

// A card hunt ends along with the waypoint, so neither is left pointing at a target without the
// other.
void GameManager::ClearMarker() {
  MapLocation = Vec3();
  HuntVehicleCards.Reset();
  CardHunt = false;
}

// Works on TrailerToBe, the candidate for hitching, while DisEngageTrailer goes by the trailer the
// player's vehicle holds.
void GameManager::EngageTrailer() {
  if (auto* trailer = TrailerToBe ? TrailerToBe->GetComponent<Trailer>() : nullptr)
    trailer->EngageTrailer();
}

// Does nothing without a vehicle or a trailer, which lets ChallengeCountdown call it on every
// frame of a run.
void GameManager::DisEngageTrailer() {
  if (!TheP || !TheP->TheVehicle) return;
  const auto* vehicle = TheP->TheVehicle->GetComponent<VehicleManagerOld>();
  if (auto* trailer =
          vehicle && vehicle->TheTrailer ? vehicle->TheTrailer->GetComponent<Trailer>() : nullptr)
    trailer->DisengageTrailer();
}

void GameManager::QuitGme() {
  world().application().Quit();
}

void GameManager::RestartGame() {
  world().ReloadActiveScene();
}

void GameManager::ResetProgres() {
  // Wiped before the reload, so whatever the fresh scene reads from the store at its start finds
  // no saved progress.
  world().store().DeleteAll();
  RestartGame();
}

// All conditions are tested before anything changes, so a refused press costs nothing and starts
// no timer. A balance of exactly 2000 is enough.
void GameManager::FixCar() {
  Object* vehicle = TheP ? TheP->TheVehicle.Get() : nullptr;
  if (!vehicle) return;
  const float now = static_cast<float>(world().Time());
  if (now <= FixTimestamp || Balance(world().store()) < kFixPrice) return;
  if (auto* manager = vehicle->GetComponent<VehicleManagerOld>())
    manager->Health = manager->MaxHealth;
  TimeFill = 0;
  // FixTimestamp blocks the next repair for FixTime seconds, while AddFixTime runs the separate
  // one-second flash.
  FixTimestamp = now + FixTime;
  AddFixTime();
  // Only a body that can dent is mended audibly; other vehicles heal silently.
  if (auto* damage = vehicle->GetComponent<CarDamage>()) {
    damage->Repair();
    PlayRepairSound();
  }
  SpendMoney(world().store(), kFixPrice);
}

void GameManager::BoostVehicle() {
  const float now = static_cast<float>(world().Time());
  if (now <= BoostTimestamp || now <= boostCooldownTimestamp) return;
  // SpendMoney is the last test because it takes the money: asked earlier, a press during the
  // cooldown would be charged.
  if (!SpendMoney(world().store(), kBoostPrice)) return;
  CooldownFillTime = 0;
  BoostTimestamp = now + BoostTime;
  BoostTimeFill = 0;
  // Boost and cooldown both count from the press: at time 100 with the default 2 and 10 s, the
  // boost ends at 102 and the next is possible after 110.
  boostCooldownTimestamp = now + CoolTime;
  Play(NitroSound);
}

void GameManager::RepairPickup() {
  Object* vehicle = TheP ? TheP->TheVehicle.Get() : nullptr;
  const SafePositions* safe = vehicle ? vehicle->GetComponent<SafePositions>() : nullptr;
  // The shop is found upwards from the recovery point. Every lookup comes before the first change,
  // so a vehicle without a shop keeps its place and its trailer.
  if (!safe || !safe->SafePoint) return;
  const AutoShop* shop = safe->SafePoint->GetComponentInParent<AutoShop>();
  const Object* pickUp = shop ? shop->PickUpPos.Get() : nullptr;
  if (!pickUp) return;
  // The trailer is let go before the move, so it stays behind instead of being pulled to the shop.
  DisEngageTrailer();
  RigidBody* body = vehicle->GetComponent<RigidBody>();
  // Physics is kept from driving the body while its position and angles are set; both writes are
  // done before it is handed back.
  if (body) body->isKinematic = true;
  vehicle->transform.SetPosition(pickUp->transform.Position());
  vehicle->transform.SetEulerAngles(pickUp->transform.EulerAngles());
  if (!body) return;
  body->isKinematic = false;
  // The body would otherwise carry its old speed out of the move.
  body->SetVelocity({});
  body->SetAngularVelocity({});
}

// Shared by FixCar and, through its registered name, by the interface; it heals nothing and
// charges nothing.
void GameManager::AddFixTime() {
  ShowFixTimestamp = static_cast<float>(world().Time()) + 1;
  ShowTimeFill = 0;
}

void GameManager::PlayPaymentSound() {
  Play(PaymentSound);
}

void GameManager::PlayCoinSound() {
  Play(CoinSound);
}

void GameManager::PlayRepairSound() {
  Play(RepairSound);
}

// Exposes state and handlers under string names. Water, Lava, RuntimeStars and EndtimeStars are
// not listed, nor are the four private button flags.
void GameManager::Reflect(Reflector& r) {
  r.Field("TheP", TheP);
  r.Field("TheMainCam", TheMainCam);
  r.Field("IsAndroid", IsAndroid);
  r.Field("EnterVehiclePressed", EnterVehiclePressed);
  r.Field("AndroidRun", AndroidRun);
  r.Field("AndroidShoot", AndroidShoot);
  r.Field("AndroidAim", AndroidAim);
  r.Field("WhichWeapon", WhichWeapon);
  r.Field("TouchX", TouchX);
  r.Field("TouchY", TouchY);
  r.Field("IsGrapple", IsGrapple);
  r.Field("Reverse", Reverse);
  r.Field("IsBikeWheelie", IsBikeWheelie);
  r.Field("HandBrake", HandBrake);
  r.Field("IsMap", IsMap);
  r.Field("MapLocation", MapLocation);
  r.Field("TheMapCam", TheMapCam);
  r.Field("MapScale", MapScale);
  r.Field("IsPaused", IsPaused);
  r.Field("ResetCam", ResetCam);
  r.Field("UsePool", UsePool);
  r.Field("WantedStars", WantedStars);
  r.Field("TrailerToBe", TrailerToBe);
  r.Field("TrailerOn", TrailerOn);
  r.Field("PlaneEngineSlider", PlaneEngineSlider);
  r.Field("PlaneDirections", PlaneDirections);
  r.Field("ScreenScaleFactor", ScreenScaleFactor);
  r.Field("InChallenge", InChallenge);
  r.Field("TheChallenge", TheChallenge);
  r.Field("TempChallenge", TempChallenge);
  r.Field("PrevChallenge", PrevChallenge);
  r.Field("PrevCar", PrevCar);
  r.Field("CounterTime", CounterTime);
  r.Field("DisplayCounterTime", DisplayCounterTime);
  r.Field("ChallengeTime", ChallengeTime);
  r.Field("ChallengePrompt", ChallengePrompt);
  r.Field("CounterStartText", CounterStartText);
  r.Field("CounterStartGoText", CounterStartGoText);
  r.Field("ChallengeTimeText", ChallengeTimeText);
  r.Field("ChallengeTimeTargetText", ChallengeTimeTargetText);
  r.Field("ChallengeCompleteHolder", ChallengeCompleteHolder);
  r.Field("RewardText", RewardText);
  r.Field("ChallengeFinishedTimeText", ChallengeFinishedTimeText);
  r.Field("HuntVehicleCards", HuntVehicleCards);
  r.Field("CardHunt", CardHunt);
  r.Field("RespawnTime", RespawnTime);
  r.Field("RespawnTimestamp", RespawnTimestamp);
  r.Field("passed", passed);
  r.Field("FixTime", FixTime);
  r.Field("FixTimestamp", FixTimestamp);
  r.Field("TimeFill", TimeFill);
  r.Field("ShowFixTimestamp", ShowFixTimestamp);
  r.Field("ShowTimeFill", ShowTimeFill);
  r.Field("BoostTime", BoostTime);
  r.Field("BoostTimestamp", BoostTimestamp);
  r.Field("BoostTimeFill", BoostTimeFill);
  r.Field("CoolTime", CoolTime);
  r.Field("boostCooldownTimestamp", boostCooldownTimestamp);
  r.Field("CooldownFillTime", CooldownFillTime);
  r.Field("IsBoosting", IsBoosting);
  r.Field("GasTransitionSpeed", GasTransitionSpeed);

  r.Field("PauseObj", PauseObj);
  r.Field("CamResetBtn", CamResetBtn);
  r.Field("AmmoText", AmmoText);
  r.Field("ReloadIMG", ReloadIMG);
  r.Field("PaymentSound", PaymentSound);
  r.Field("CoinSound", CoinSound);
  r.Field("RepairSound", RepairSound);
  r.Field("NitroSound", NitroSound);
  r.Field("BoostFill", BoostFill);
  r.Field("FixImgFill", FixImgFill);
  r.Field("ShowFixImgFill", ShowFixImgFill);
  r.Field("TrailerUI", TrailerUI);
  r.Field("EngagePart", EngagePart);
  r.Field("DiseEngagePart", DiseEngagePart);
  r.Field("VehicleHealthSlider", VehicleHealthSlider);
  r.Field("EngineDeadWarning", EngineDeadWarning);
  r.Field("EngineWaterSlider", EngineWaterSlider);
  r.Field("FullMapHud", FullMapHud);
  r.Field("SmallMapHud", SmallMapHud);
  r.Field("MapScaleSlider", MapScaleSlider);
  r.Field("VehicleActionsPart", VehicleActionsPart);
  r.Field("PlayerPart", PlayerPart);
  r.Field("VehiclePart", VehiclePart);
  r.Field("HandbrakePart", HandbrakePart);
  r.Field("HandbrakeShow", HandbrakeShow);
  r.Field("ReverseUI", ReverseUI);
  r.Field("ReverseBikeEffect", ReverseBikeEffect);
  r.Field("WheeliePart", WheeliePart);
  r.Field("WheelieShow", WheelieShow);
  r.Field("GrappleUI", GrappleUI);
  r.Field("GrappleOn", GrappleOn);
  r.Field("GrappleOff", GrappleOff);
  r.Field("MoveAnalogControl", MoveAnalogControl);
  r.Field("VehicleTouchControl", VehicleTouchControl);
  r.Field("CarDirections", CarDirections);
  r.Field("GasHolder", GasHolder);
  r.Field("CarGasPos", CarGasPos);
  r.Field("ChopperGasPos", ChopperGasPos);
  r.Field("WeaponText", WeaponText);
  r.Field("RunShowImg", RunShowImg);
  r.Field("AimShowImg", AimShowImg);
  r.Field("HealthSlider", HealthSlider);
  r.Field("AimCrosshair", AimCrosshair);

  // Buttons find their handlers by these strings, so renaming one means changing the binding too.
  // A handler missing from this list, such as TouchControl or ChallengeComplete, can only be
  // called from code.
  r.Call("RightDown", [this] { RightDown(); });
  r.Call("RightUp", [this] { RightUp(); });
  r.Call("LeftDown", [this] { LeftDown(); });
  r.Call("LeftUp", [this] { LeftUp(); });
  r.Call("AcceDown", [this] { AcceDown(); });
  r.Call("AcceUp", [this] { AcceUp(); });
  r.Call("DeccelerateDown", [this] { DeccelerateDown(); });
  r.Call("DeccelerateUp", [this] { DeccelerateUp(); });
  r.Call("EnterDown", [this] { EnterDown(); });
  r.Call("EnterUp", [this] { EnterUp(); });
  r.Call("ShootDown", [this] { ShootDown(); });
  r.Call("ShootUp", [this] { ShootUp(); });
  r.Call("ToggleRun", [this] { ToggleRun(); });
  r.Call("ToggleAim", [this] { ToggleAim(); });
  r.Call("GrappleToggle", [this] { GrappleToggle(); });
  r.Call("ToggleReverse", [this] { ToggleReverse(); });
  r.Call("WheelieToggle", [this] { WheelieToggle(); });
  r.Call("HandbrakeToggle", [this] { HandbrakeToggle(); });
  r.Call("ToggleMap", [this] { ToggleMap(); });
  r.Call("EscapePress", [this] { EscapePress(); });
  r.Call("PauseToggle", [this] { PauseToggle(); });
  r.Call("CamReset", [this] { CamReset(); });
  r.Call("ChangeWeapon", [this] { ChangeWeapon(); });
  r.Call("ClearMarker", [this] { ClearMarker(); });
  r.Call("EngageTrailer", [this] { EngageTrailer(); });
  r.Call("DisEngageTrailer", [this] { DisEngageTrailer(); });
  r.Call("QuitGme", [this] { QuitGme(); });
  r.Call("RestartGame", [this] { RestartGame(); });
  r.Call("ResetProgres", [this] { ResetProgres(); });
  r.Call("PlayPaymentSound", [this] { PlayPaymentSound(); });
  r.Call("PlayCoinSound", [this] { PlayCoinSound(); });
  r.Call("PlayRepairSound", [this] { PlayRepairSound(); });
  r.Call("EnterChallenge", [this] { EnterChallenge(); });
  r.Call("AddChallengeTime", [this] { AddChallengeTime(); });
  r.Call("CloseChallengeFinished", [this] { CloseChallengeFinished(); });
  r.Call("FixCar", [this] { FixCar(); });
  r.Call("BoostVehicle", [this] { BoostVehicle(); });
  r.Call("RepairPickup", [this] { RepairPickup(); });
  r.Call("AddFixTime", [this] { AddFixTime(); });
}

}  // namespace roam
