#include "platform/scenario/world_catalog.h"

namespace roam::platform {
namespace {

std::vector<WorldDefinition>& Worlds() {
  static std::vector<WorldDefinition> worlds;
  return worlds;
}

}  // namespace

void WorldCatalog::Add(WorldDefinition definition) {
  for (auto& w : Worlds()) {
    if (w.name == definition.name) {
      w = std::move(definition);
      return;
    }
  }
  Worlds().push_back(std::move(definition));
}

const WorldDefinition* WorldCatalog::Find(std::string_view name) {
  for (const auto& w : Worlds()) {
    if (w.name == name) return &w;
  }
  return nullptr;
}

std::vector<std::string> WorldCatalog::Names() {
  std::vector<std::string> names;
  for (const auto& w : Worlds()) names.push_back(w.name);
  return names;
}

}  // namespace roam::platform
