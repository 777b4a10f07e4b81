#pragma once

#include <vector>

#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class CharacterJoint;
class Text;
class WheelCollider;
}  // namespace roam::platform

namespace roam {

class GameManager;
class MapIcon;
class Player;
class Shipment;
class VehicleManagerOld;

// A trailer the player can hitch to the back of the vehicle they drive (K, or the engage
// button, within MinDist of the vehicle's pull point) and unhitch (L, or the disengage
// button). A trailer with cargo is a delivery job: it waits at a pick-up point of its
// cargo kind showing its price, and towed to within 5 m of its destination it pays the
// price and moves on to its next pick-up point with a new destination.
class Trailer : public platform::Component {
  ROAM_COMPONENT(Trailer)
 public:
  bool HasCargo = false;
  bool PetrolCargo = false;        // petrol if set, else lumber
  float MoneyMultiplier = 50;      // money per metre of delivery distance
  float MinDist = 5;               // hitch range from the vehicle's pull point, m
  float MinTransportDist = 500;    // a new destination is at least this far from the player
  float MaxTransportDist = 10000;  // ... and at most this far, as is a new pick-up point
  platform::Ref<platform::CharacterJoint> TheJoint;         // the hitch, while there is one
  platform::Ref<platform::CharacterJoint> TargetPropJoint;  // its twist limits
  platform::Ref<platform::Object> Colliders;
  std::vector<platform::Ref<platform::WheelCollider>> TheWheels;
  platform::Ref<MapIcon> TheIcon;  // registered by the icon itself
  int trailerpos = 0;  // the camera's trailer anchor for a vehicle towing this
  platform::Ref<platform::Object> PriceDetailsDisplay;
  platform::Ref<platform::Text> PriceText;
  float Distance = 0;                             // to the pull point of the player's vehicle
  platform::Ref<platform::Object> TargetVehicle;  // the vehicle towing this
  platform::Ref<platform::Object> CurrentTarget;  // destination
  platform::Ref<platform::Object> PrevTarget;     // destination of the last delivery
  platform::Vec3 StartPos;  // the job's pick-up point, where the price is measured from
  float TargetDist = 0;
  float Price = 0;
  platform::Ref<Shipment> ShipManager;

  void EngageTrailer();
  void DisengageTrailer();
  void AssignNewLoc();
  void petrolAssignNewLoc();
  void LumberAssignNewLoc();
  void CargoManager();

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  // The vehicle the player drives, when they drive one that has a manager.
  VehicleManagerOld* PlayerVehicle() const;
  void HitchOffer();
  // Sets the destination and the pick-up point from the two lists; `pickupMustDiffer`
  // keeps the pick-up off the destination's index (both from one list).
  void AssignFrom(const std::vector<platform::Ref<platform::Object>>& destinations,
                  const std::vector<platform::Ref<platform::Object>>& pickups,
                  bool pickupMustDiffer);

  platform::Ref<platform::Object> StartTarget;  // the current pick-up point
  int Rand = 0;
  int PrevRand = 0;
  int Rand2 = 0;
  int prevRand2 = 0;
  platform::Ref<Player> TheP;
  platform::Ref<GameManager> TheMan;
  platform::Ref<platform::Object> Cam;
  float PlayerDist = 0;
};

}  // namespace roam
