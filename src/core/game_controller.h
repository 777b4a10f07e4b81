#pragma once

namespace roam::platform {
class Object;
class World;
}  // namespace roam::platform

namespace roam {

// Builds the object tagged "GameController": the root of the screen interface (canvas
// and scaler), carrying the game manager and the other game-wide components, with every
// panel, button, meter and sound they reference below it, each button bound to its
// handler by name. A world calls it once; it returns the root.
platform::Object& BuildGameController(platform::World& world);

}  // namespace roam
