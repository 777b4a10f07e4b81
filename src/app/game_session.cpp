/*
 * Turns a world name and a store path into a running world. The catalogue lookup comes first, so
 * an unknown name fails before the store is opened. The engine services are installed before the
 * first scene loads, and a failure returns null with the text in `error`.
 */
#include "app/game_session.h"

#include "platform/engine.h"
#include "platform/scenario/world_catalog.h"

namespace roam {

using namespace roam::platform;

std::unique_ptr<World> StartGame(const std::string& worldName, const std::string& storePath,
                                 const Settings& settings, Device device, Log& log,
                                 std::string& error) {
  const WorldDefinition* definition = WorldCatalog::Find(worldName);
  if (!definition) {
    error = "no world named '" + worldName + "'";
    return nullptr;
  }
  WorldOptions options;
  options.settings = settings;
  options.device = device;
  options.log = &log;
  options.store = Store::Open(storePath, log);
  if (!options.store) {
    error = "cannot open the progress store at " + storePath;
    return nullptr;
  }
  auto world = std::make_unique<World>(std::move(options));
  InstallEngineServices(*world);
  world->SetScenes(definition->scenes);
  world->LoadSceneNow(definition->loadingScene);
  return world;
}

}  // namespace roam
