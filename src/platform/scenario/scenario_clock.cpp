/*
 * Changes the frame delta without altering the time already counted.
 */
#include "platform/scenario/scenario_clock.h"

namespace roam::platform {

void ScenarioClock::SetFrameDt(float dt) {
  if (dt == dt_) return;
  // Now() needs the old delta and old frame base, so dt_ is replaced last.
  base_ = Now();
  baseFrames_ = frames_;
  dt_ = dt;
}

}  // namespace roam::platform
