#include "demo_world_fixture.h"

#include <fstream>
#include <regex>

namespace roam::testing {

using namespace roam::platform;

std::vector<DocumentedLandmark> ReadDocumentedLandmarks() {
  std::ifstream doc(std::string(ROAM_SOURCE_DIR) + "/docs/world.md");
  std::vector<DocumentedLandmark> rows;
  const std::regex row(R"(^\| `([^`]+)` \| \(([-0-9.]+), ([-0-9.]+), ([-0-9.]+)\) \|)");
  bool inTable = false;
  std::string line;
  while (std::getline(doc, line)) {
    if (line.rfind("## ", 0) == 0) inTable = line == "## Landmarks";
    std::smatch m;
    if (inTable && std::regex_search(line, m, row)) {
      rows.push_back({m[1], Vec3(std::stof(m[2]), std::stof(m[3]), std::stof(m[4]))});
    }
  }
  return rows;
}

void DemoWorld::SetUp() {
  world = std::make_unique<World>();
  InstallEngineServices(*world);
  const WorldDefinition definition = roam::DemoWorld();
  world->SetScenes(definition.scenes);
  ASSERT_TRUE(world->LoadSceneNow(definition.worldScene));
}

void DemoWorld::Run(float seconds) {
  for (float t = 0; t < seconds; t += 0.02f) world->Frame(0.02f);
}

Object& DemoWorld::Landmark(const char* name) {
  Object* found = world->FindAny(name);
  if (!found) ADD_FAILURE() << "no landmark " << name;
  return found ? *found : world->CreateObject(name);
}

}  // namespace roam::testing
