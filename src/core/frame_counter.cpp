#include "core/frame_counter.h"

#include "platform/math/mathf.h"
#include "platform/math/number_format.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/ui/text.h"

namespace roam {

using namespace roam::platform;

void FrameCounter::OnFrame() {
  // Real time, so a paused game still shows how fast it draws.
  ++frames_;
  elapsed_ += world().clock().unscaledDeltaTime;
  if (elapsed_ < RefreshRate) return;
  if (auto* label = object().GetComponent<Text>())
    label->text = "FPS " + FormatInt(RoundToInt(static_cast<float>(frames_) / elapsed_));
  frames_ = 0;
  elapsed_ = 0;
}

void FrameCounter::Reflect(Reflector& r) {
  r.Field("RefreshRate", RefreshRate);
}

}  // namespace roam
