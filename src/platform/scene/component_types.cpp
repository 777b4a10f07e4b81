/*
 * Holds one process-wide table from component type name to factory, filled by static registrations
 * and then only searched or listed.
 */
#include "platform/scene/component_types.h"

#include <map>

namespace roam::platform {
namespace {

std::map<std::string, ComponentTypes::Factory, std::less<>>& Table() {
  // Built on first call, so a registration during static initialisation finds it ready.
  static std::map<std::string, ComponentTypes::Factory, std::less<>> table;
  return table;
}

}  // namespace

bool ComponentTypes::Register(std::string_view name, Factory factory) {
  // The first factory under a name stays; a duplicate is dropped.
  Table().emplace(std::string(name), std::move(factory));
  return true;
}

const ComponentTypes::Factory* ComponentTypes::Find(std::string_view name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentTypes::Names() {
  std::vector<std::string> names;
  for (const auto& [name, factory] : Table()) names.push_back(name);
  return names;
}

}  // namespace roam::platform
