#pragma once

#include <string>
#include <vector>

#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam {

class Card;
class GameManager;

// The cards of one collectible vehicle (their parent): keeps collected cards remembered
// and hidden between runs, and while the player hunts this vehicle's cards holds the
// waypoint on the highest-numbered card still lying out.
class CardManager : public platform::Component {
  ROAM_COMPONENT(CardManager)
 public:
  std::vector<platform::Ref<Card>> TheCards;         // indexed from 0
  int WhichVehicle = 0;                              // vehicle number N, as on its price tag
  platform::Ref<platform::Object> HuntVehicleCards;  // the vehicle these cards unlock
  std::string CarImg;                                // face image of the cards on the panel
  std::string UnlockCarImg;                          // picture of the unlock panel
  float CheckRate = 1;                               // s between refreshes
  bool HuntMyCards = false;
  int HuntTarget = 0;
  platform::Vec3 TargetCard;
  platform::Ref<GameManager> TheMan;

  // Numbers the cards, remembers the collected ones and hides those of earlier runs.
  void Refresh();
  // Hands the card panel this manager's cards, face down.
  void ShowOnScreen();

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  Card* CardAt(int index) const;
  bool IsOut(int index) const;  // the card lies out (its object is on)
  void AimAtHighestCard();

  double timestamp = 0;
};

}  // namespace roam
