#pragma once

namespace roam::platform {

class World;

// Starts the engine's subsystems in the order the frame should step them: input-side
// services first (screen widgets take presses before the world behind them), then physics,
// navigation, animation, sound and effects. Subsystems a test never starts are created on
// first use instead; a game world starts them all so each one runs from the first frame.
void InstallEngineServices(World& world);

}  // namespace roam::platform
