/*
 * Builds the demo world from its definition and gives tests the means to step it, find objects and
 * seat the player. SetUp must come first, since Run, Landmark and Board use the world it makes.
 */
#include "demo_world_fixture.h"

#include <cstdio>
#include <fstream>

#include "characters/player.h"
#include "platform/input/input.h"

namespace roam::testing {

using namespace roam::platform;

std::vector<DocumentedLandmark> ReadDocumentedLandmarks() {
  std::ifstream doc(std::string(ROAM_SOURCE_DIR) + "/docs/world.md");
  std::vector<DocumentedLandmark> rows;
  bool inTable = false;
  std::string line;
  while (std::getline(doc, line)) {
    // Another "## " heading ends the table, but a "### " one does not match and leaves the state
    // alone.
    if (line.rfind("## ", 0) == 0) inTable = line == "## Landmarks";
    // A row reads: | `Name` | (x, y, z) | ...
    char name[128];
    Vec3 at;
    // The width 127 leaves room for the terminator in name[128]. Requiring all 4 fields skips
    // header and separator rows.
    if (inTable && std::sscanf(line.c_str(), "| `%127[^`]` | (%f, %f, %f) |", name, &at.x, &at.y,
                               &at.z) == 4) {
      rows.push_back({name, at});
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
  // The failure is not fatal, so a new empty object is returned to keep the reference valid.
  if (!found) ADD_FAILURE() << "no landmark " << name;
  return found ? *found : world->CreateObject(name);
}

bool DemoWorld::Board(Object& vehicle, float lift) {
  Object& playerObject = Landmark("Player");
  // The offset is in the vehicle's own space, so the player stands 2.2 m to its left whichever way
  // it faces.
  playerObject.transform.SetPosition(vehicle.transform.TransformPoint(Vec3(-2.2f, lift, 0)));
  Run(0.5f);
  world->input().PressKey("Y");
  Run(0.1f);
  world->input().ReleaseKey("Y");
  Run(1.5f);
  return playerObject.GetComponent<Player>()->InVehicle;
}

}  // namespace roam::testing
