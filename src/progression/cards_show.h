#pragma once

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class Image;
class MeshRenderer;
class World;
}  // namespace roam::platform

namespace roam {

class CardManager;
class CardMove;

// The card panel, on the game controller: after a pickup it shows the vehicle's cards,
// the collected ones turning face up; and the unlock panel once a full set has won the
// vehicle.
class CardsShow : public platform::Component {
  ROAM_COMPONENT(CardsShow)
 public:
  platform::Ref<CardManager> TheMan;  // whose cards are shown
  // The display cards, each with its CardMove on its parent; as many as any vehicle has
  // cards.
  std::vector<platform::Ref<platform::MeshRenderer>> TheCardsMat;
  std::vector<platform::Ref<platform::Object>> BlockCards;  // the same cards, index for index
  std::string CarSprite;
  std::string UnlockCarSprite;
  platform::Ref<platform::Image> UnlockCarSpriteShow;
  platform::Ref<platform::Object> Holder;            // the card panel
  platform::Ref<platform::Object> CardRenderHolder;  // the cards' 3D display behind it
  platform::Ref<platform::Object> UnlockVehicleShow;
  platform::Ref<platform::Object> UnlockVehicleShowUI;

  void ResetCards();
  void ShowHolder();
  void CloseHolder();
  void ShowUnlock();
  void CloseUnlock();
  void Refresh();

  // The display card at `index` (its CardMove), or null.
  CardMove* DisplayCard(std::size_t index) const;
  // The first three display cards have finished turning face up.
  bool CardsFaceUp() const;

  // The panel on the world's game controller, if it has one.
  static CardsShow* Of(const platform::World& world);

  void Reflect(platform::Reflector& reflector) override;

 private:
  int CardCount() const;  // the shown manager's
  bool CardCollected(int index) const;
};

}  // namespace roam
