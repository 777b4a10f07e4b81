#include "platform/scenario/world_catalog.h"

#include <deque>

namespace roam::platform {
namespace {

// A deque: adding at the end moves no entry, so pointers handed out stay good.
std::deque<WorldDefinition>& Worlds() {
  static std::deque<WorldDefinition> worlds;
  return worlds;
}

}  // namespace

bool WorldCatalog::Add(WorldDefinition definition) {
  if (Find(definition.name)) return false;
  Worlds().push_back(std::move(definition));
  return true;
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
