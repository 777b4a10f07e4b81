#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/math/vec3.h"
#include "platform/scene/world.h"
#include "worlds/demo/demo_world.h"

namespace roam::testing {

// A landmark row of docs/world.md: its name and documented position.
struct DocumentedLandmark {
  std::string name;
  platform::Vec3 position;
};

// The rows of the "Landmarks" table in docs/world.md.
std::vector<DocumentedLandmark> ReadDocumentedLandmarks();

// The demo world as the game runs it: every engine service, the world scene loaded.
class DemoWorld : public ::testing::Test {
 protected:
  void SetUp() override;
  void Run(float seconds);
  platform::Object& Landmark(const char* name);
  // Puts the player `lift` m up at the vehicle's left door and presses Y, as a player
  // boards; true once seated.
  bool Board(platform::Object& vehicle, float lift = 0);

  std::unique_ptr<platform::World> world;
};

}  // namespace roam::testing
