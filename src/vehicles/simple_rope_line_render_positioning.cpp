#include "vehicles/simple_rope_line_render_positioning.h"

#include "platform/render/line_renderer.h"
#include "platform/scene/reflection.h"

namespace roam {

using namespace roam::platform;

// After the frame's steps, so the line meets the ends where the hook put them.
void SimpleRopeLineRenderPositioning::OnLateFrame() {
  platform::LineRenderer* line = LineRenderer.Get();
  if (!line || !LineRenderStartTarget) return;
  line->SetPositions({transform().Position(), LineRenderStartTarget->transform.Position()});
}

void SimpleRopeLineRenderPositioning::Reflect(Reflector& r) {
  r.Field("LineRenderer", LineRenderer);
  r.Field("LineRenderStartTarget", LineRenderStartTarget);
}

}  // namespace roam
