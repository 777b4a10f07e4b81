#pragma once

#include "platform/math/vec3.h"
#include "platform/scene/component.h"

namespace roam::platform {
class Collider;
class World;
}  // namespace roam::platform

namespace roam {

class CardManager;

// One vehicle card lying in the world, a child of its vehicle's CardManager. Touched on
// foot or by any vehicle it is collected for good: counted under N + "Cards", hidden, and
// remembered by the manager's next refresh.
class Card : public platform::Component {
  ROAM_COMPONENT(Card)
 public:
  int WhichVehicle = 10;   // vehicle number N; the manager sets its own at every refresh
  bool Collected = false;  // collected in this run

  // Counts and hides the card and hands the card panel to its manager; false when it was
  // collected already, so a second touch (or another collider of the same car) does
  // nothing.
  bool WasCollected();

  void Reflect(platform::Reflector& reflector) override;
};

// The card pickup of the player's and the vehicles' trigger handling: a touched collider
// carrying a Card is collected, the card panel opens and an interstitial advert is asked
// for. Says whether a card was collected by this touch.
bool CollectCard(platform::Collider& touched);

// A card standing at `position` under `manager`'s object: a turning card with a sphere
// trigger, added to the manager's cards.
Card& BuildCard(platform::World& world, CardManager& manager, platform::Vec3 position);

}  // namespace roam
