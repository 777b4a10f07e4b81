#pragma once

namespace roam::platform {

// The unscaled time of a scripted run, as the frames of changing deltas add it up. Kept as
// the time of the last delta change plus frames × delta, so a run at one fixed delta sees
// exactly frames × delta, and a recording and its replay count time alike.
class ScenarioClock {
 public:
  explicit ScenarioClock(float frameDt) : dt_(frameDt) {}

  double Now() const { return base_ + static_cast<double>(frames_ - baseFrames_) * dt_; }
  float FrameDt() const { return dt_; }
  int Frames() const { return frames_; }
  // From the next frame on.
  void SetFrameDt(float dt);
  void FrameDone() { ++frames_; }

 private:
  float dt_;
  double base_ = 0;
  int baseFrames_ = 0;
  int frames_ = 0;
};

}  // namespace roam::platform
