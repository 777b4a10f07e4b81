#pragma once

namespace roam {

class GameManager;

// The heads-up display step of the game manager: every frame it decides which of the
// manager's panels, buttons and meters are shown and what they read, from the player's
// state, the service timers, the map flag and the button flags, and it runs the steering
// ramp while the player has a vehicle.
void RunHud(GameManager& manager);

}  // namespace roam
