#include "core/game_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/scene/reflection.h"

namespace roam {
namespace {

using namespace roam::platform;
using roam::testing::GameWorld;

// The names in backticks in the first two columns of the interface page's table of the
// objects under the game controller: objects, the components some of them carry, and
// those components' fields and button handlers. Paths (`Shop.BuyVehicle`) and the ends of
// ranges (`..`2``) are left out.
std::vector<std::string> DocumentedInterfaceNames() {
  std::ifstream page(std::string(ROAM_SOURCE_DIR) + "/docs/interface.md");
  std::vector<std::string> names;
  std::string line;
  bool inTable = false;
  while (std::getline(page, line)) {
    if (line.starts_with("## ")) inTable = line == "## Objects under it, by name";
    if (!inTable || !line.starts_with("| `")) continue;
    const std::string cells = line.substr(0, line.find('|', line.find('|', 1) + 1));
    for (std::size_t open = cells.find('`'); open != std::string::npos;
         open = cells.find('`', open + 1)) {
      const std::size_t close = cells.find('`', open + 1);
      if (close == std::string::npos) break;
      const std::string name = cells.substr(open + 1, close - open - 1);
      open = close;
      const bool plainName =
          !name.empty() && std::all_of(name.begin(), name.end(),
                                       [](unsigned char c) { return std::isalnum(c) || c == '_'; });
      const bool number =
          std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); });
      if (plainName && !number) names.push_back(name);
    }
  }
  return names;
}

TEST(GameController, EverythingTheInterfacePageNamesIsBuilt) {
  const std::vector<std::string> documented = DocumentedInterfaceNames();
  ASSERT_GE(documented.size(), 50u) << "docs/interface.md: the table of objects was not found";
  GameWorld game;
  std::set<std::string> built;
  for (const Object* object : game.world.Objects()) {
    built.insert(object->name);
    for (Component* component : object->Components()) {
      built.insert(std::string(component->TypeName()));
      Reflector members(&game.world);
      component->Reflect(members);
      for (const Property& field : members.Properties()) built.insert(field.name);
      for (const Operation& handler : members.Operations()) built.insert(handler.name);
    }
  }
  for (const std::string& name : documented) {
    EXPECT_TRUE(built.contains(name)) << name << " is on the interface page but not built";
  }
}

}  // namespace
}  // namespace roam
