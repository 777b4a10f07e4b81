#pragma once

#include <string>
#include <vector>

#include "platform/scene/world.h"

namespace roam::platform::testing {

// A component that writes every hook it receives into a shared journal, so tests can
// check the frame order and the lifecycle rules.
class Recorder : public Component {
  ROAM_COMPONENT(Recorder)
 public:
  explicit Recorder(std::vector<std::string>& journal, std::string label = "r")
      : journal_(&journal), label_(std::move(label)) {}

  void OnStart() override { Note("start"); }
  void OnFrame() override { Note("frame"); }
  void OnPhysicsStep() override { Note("physics"); }
  void OnLateFrame() override { Note("late"); }
  void OnEnable() override { Note("enable"); }
  void OnDisable() override { Note("disable"); }
  void OnGui() override { Note("gui"); }

 private:
  void Note(const char* hook) { journal_->push_back(label_ + ":" + hook); }
  std::vector<std::string>* journal_;
  std::string label_;
};

// A world stepped at the game's fixed step, one physics step per frame.
class SteppedWorld {
 public:
  static constexpr float kDt = 0.02f;
  World world;

  void Run(float seconds) {
    const int frames = static_cast<int>(seconds / kDt + 0.5f);
    for (int i = 0; i < frames; ++i) world.Frame(kDt);
  }
  // Runs until `done` holds or `seconds` pass; returns the time taken, or -1.
  template <class Done>
  float RunUntil(float seconds, Done done) {
    const int frames = static_cast<int>(seconds / kDt + 0.5f);
    for (int i = 0; i < frames; ++i) {
      world.Frame(kDt);
      if (done()) return static_cast<float>(i + 1) * kDt;
    }
    return -1;
  }
};

// World options for a screen of this many pixels.
inline WorldOptions ScreenOptions(int width, int height) {
  WorldOptions options;
  options.device.screenWidth = width;
  options.device.screenHeight = height;
  return options;
}

}  // namespace roam::platform::testing
