/*
 * Decides how a play session runs and plays one without a window. The headless run starts the
 * chosen world, steps it at a fixed 1/60 s as fast as the machine allows, then prints a summary
 * gathered from the final state.
 */
#include "app/headless_play.h"

#include <cmath>
#include <iostream>
#include <map>

#include "app/game_session.h"
#include "platform/scenario/world_catalog.h"

namespace roam {

using namespace roam::platform;

bool PlaysByHand(const PlayOptions& options) {
  // `seconds` is tested for being given, not for its value: even --seconds 0 counts as a session
  // that ends by itself.
  return options.screenshot.empty() && !options.seconds && options.scenario.empty();
}

std::string WorldToPlay(const PlayOptions& options) {
  if (!options.world.empty()) return options.world;
  return WorldCatalog::Find("demo") ? "demo" : "testbed";
}

int PlayHeadless(const PlayOptions& options, const Settings& settings, Log& log) {
  const std::string name = WorldToPlay(options);
  std::string error;
  auto world = StartGame(name, options.storePath, settings, options.device, log, error);
  if (!world) {
    std::cerr << error << '\n';
    return 2;
  }
  constexpr float kFrame = 1.0f / 60;
  // Rounded, not truncated: 1/60 as a float is slightly too large, so 10 s divides to just under
  // 600 and a plain cast would play 599 frames.
  const auto frames = std::llround(options.seconds.value_or(10) / kFrame);
  for (long long i = 0; i < frames; ++i) world->Frame(kFrame);

  std::map<std::string, int> tags;
  int objects = 0;
  for (Object* o : world->Objects()) {
    ++objects;
    if (!o->tag.empty()) ++tags[o->tag];
  }
  std::cout << "Played the \"" << name << "\" world headless ("
            << WorldCatalog::Find(name)->description << ") for " << frames << " frames, "
            << world->Time() << " s of game time.\n"
            << "Scene: " << world->ActiveSceneName() << ", " << objects << " objects, "
            << world->LiveComponentCount() << " live components.\n";
  if (!tags.empty()) {
    std::cout << "Tagged:";
    for (const auto& [tag, count] : tags) std::cout << ' ' << tag << " x" << count;
    std::cout << '\n';
  }
  std::cout << "Progress store: " << options.storePath << " (" << world->store().Size()
            << " keys)\n";
  return 0;
}

}  // namespace roam
