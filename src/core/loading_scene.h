#pragma once

namespace roam::platform {
class World;
}  // namespace roam::platform

namespace roam {

// The loading screen's scene (build index 0 of a game): a camera, the pulsing
// "Loading..." text, the percentage and the news panel, and the loader that brings in
// the world at build index `worldScene`.
void BuildLoadingScene(platform::World& world, int worldScene = 1);

}  // namespace roam
