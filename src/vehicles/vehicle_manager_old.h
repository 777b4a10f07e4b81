#pragma once

#include <vector>

#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class AeroplaneController;
class AeroplaneUserControl4Axis;
class ArcadeVehicleController;
class CarAudio;
class CarPhysicsController;
class CarUserControl;
class HelicopterController;
class NavMeshAgent;
class RigidBody;
}  // namespace roam::platform

namespace roam {

class BikeController;
class GameManager;
class MapIcon;
class NPC;
class Player;
class RayCast;

// The one face every drivable vehicle shows the rest of the game, on the vehicle's root:
// who drives it (the player, an AI driver or nobody), its health and collision damage, the
// points characters, trailers and the rope attach to, the driver's input handed to
// whichever controller the vehicle carries, AI driving along a route or after a target,
// and the pickups the vehicle drives into.
class VehicleManagerOld : public platform::Component {
  ROAM_COMPONENT(VehicleManagerOld)
 public:
  // Mount points.
  platform::Ref<platform::Object> Seat;
  platform::Ref<platform::Object> LeftDoor;
  platform::Ref<platform::Object> RightDoor;
  platform::Ref<platform::Object> PSeat;
  platform::Ref<platform::Object> PShootSeat;
  platform::Ref<platform::Object> LHand;
  platform::Ref<platform::Object> RHand;
  platform::Ref<platform::Object> LLeg;
  platform::Ref<platform::Object> RLeg;
  platform::Ref<platform::Object> PLHand;
  platform::Ref<platform::Object> PRHand;
  platform::Ref<platform::Object> PLLeg;
  platform::Ref<platform::Object> PRLeg;
  platform::Ref<platform::Object> GrapplePoint;
  platform::Ref<platform::Object> GrapplePullPoint;

  // Driver and control state.
  platform::Ref<Player> TheP;
  platform::Ref<NPC> AIDriver;
  bool IsAi = false;
  platform::Ref<GameManager> TheMan;
  platform::Ref<MapIcon> TheIcon;  // registered by the icon itself
  bool IsPlane = false;
  float PlaneThrotle = 0;
  float BodySpeed = 0;

  // AI routing.
  platform::Ref<platform::NavMeshAgent> TheAgent;
  platform::Ref<platform::Object> AgentPos;
  std::vector<platform::Ref<platform::Object>> Destinations;
  int WhichDest = 0;
  bool ReverseDest = false;
  float MinDist = 5;
  platform::Ref<RayCast> FrontCheck;
  platform::Ref<RayCast> FrontCheck1;
  platform::Ref<RayCast> FrontCheck2;
  bool IsReverse = false;
  bool ChaseCar = false;
  platform::Ref<platform::Object> ChaseTarget;
  float Dist = 100;

  // Health and links.
  float Health = 1000;
  float MaxHealth = 1000;
  float MinDamageHealth = 20;  // m/s of relative speed
  platform::Ref<platform::Object> TheTrailer;
  int WhichCam = 0;
  float DoorDist = 2;
  platform::Vec3 GpsDist;
  platform::Vec3 GpsScale{1, 1, 1};

  void HealMe();

  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnCollisionBegin(const platform::Collision& collision) override;
  void OnTriggerEnter(platform::Collider& other) override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  void AeroplaneInput();
  void RouteInput();
  void AiControl();
  bool AnyFrontHit() const;
  platform::Object* CurrentWaypoint() const;
  void AdvanceWaypoint();
  void RepairShopZone(platform::Collider& other);

  platform::Ref<platform::RigidBody> rbdy;
  float OrigiEngineVolume = 0;
  float adtime = 0;  // the repair-shop zone heals again only after this game time

  // Controllers this vehicle carries, looked up once.
  platform::Ref<platform::CarAudio> carAudio_;
  platform::Ref<platform::AeroplaneController> aeroplane_;
  platform::Ref<platform::AeroplaneUserControl4Axis> aeroplaneControl_;
  platform::Ref<platform::HelicopterController> helicopter_;
  platform::Ref<platform::ArcadeVehicleController> arcade_;
  platform::Ref<platform::CarPhysicsController> physicsCar_;
  platform::Ref<platform::CarUserControl> physicsCarKeys_;
  platform::Ref<BikeController> bike_;

  // Bodies that already took damage from us in the physics step `damageStep_`: one impact
  // reaches us once per touching collider pair, but damages once per body.
  long long damageStep_ = -1;
  std::vector<const platform::Object*> damagedBy_;
};

}  // namespace roam
