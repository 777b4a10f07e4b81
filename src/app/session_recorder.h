#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/math/vec3.h"
#include "platform/scenario/scenario.h"

namespace roam::platform {
class World;
}

namespace roam {

// Writes a play session down as a scenario file that `roam run` replays to the same state:
// how it started (world, start scene, device, screen, the store as it was), every step it
// applied (keys, buttons, axes, pointer and touches, mouse movement, frame deltas, and
// what a driving scenario did), and at the end what the replay must reach: the state
// checksum, the pose of every body that moved, and every store key that changed.
class SessionRecorder {
 public:
  // Notes the starting state; call before the first frame.
  SessionRecorder(platform::World& world, std::string worldName, bool startsAtLoading,
                  float frameDt);

  // A step the session applied at `now` (unscaled seconds since the start).
  void Applied(const platform::Scenario::Step& step, double now);
  // The scenario text, ending at `now` with the expectations of the state the world is in.
  nlohmann::ordered_json Finish(double now) const;
  // Finish, written to a file; false when it cannot be written.
  bool Save(const std::string& path, double now) const;

 private:
  struct Pose {
    platform::Vec3 position, euler;
  };

  platform::World& world_;
  nlohmann::ordered_json head_;
  nlohmann::ordered_json steps_ = nlohmann::ordered_json::array();
  nlohmann::ordered_json initialStore_ = nlohmann::ordered_json::object();
  std::map<std::string, Pose> initialPoses_;  // by object name
};

}  // namespace roam
