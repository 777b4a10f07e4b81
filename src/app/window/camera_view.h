#pragma once

#include <glm/glm.hpp>

#include "platform/math/quat.h"
#include "platform/math/vec3.h"
#include "platform/render/camera.h"
#include "platform/render/color.h"
#include "platform/render/rect.h"

namespace roam::platform {
class ColorGrading;
class RenderSettings;
class World;
}  // namespace roam::platform

namespace roam {

class GlProgram;

// One camera's view as drawing needs it: matrices, where it sits, what it clears and
// draws, and how its colours are finished.
struct CameraView {
  glm::mat4 view{1};
  glm::mat4 projection{1};
  glm::mat4 viewProjection{1};
  platform::Vec3 eye;
  platform::Quat rotation;
  platform::Rect pixels;  // viewport, origin bottom-left
  int cullingMask = -1;
  platform::CameraClearFlags clear = platform::CameraClearFlags::Skybox;
  platform::Color background;
  const platform::ColorGrading* grading = nullptr;  // null or disabled: none

  bool Draws(int layer) const { return (cullingMask >> layer) & 1; }

  static CameraView Of(const platform::Camera& camera);
  // The view when a world has no camera: the player from behind and above, else an
  // overview, over the whole screen.
  static CameraView Fallback(platform::World& world, int width, int height);
};

// The projection for a camera's settings (our +z forward becomes OpenGL's −z).
CameraView MakeView(platform::Vec3 eye, platform::Quat rotation, float fieldOfView, float nearPlane,
                    float farPlane, bool orthographic, float orthographicSize,
                    platform::Rect pixels);

// Sets the fog and colour-grading uniforms every program shares for this view.
void SetFinishUniforms(GlProgram& program, const CameraView& view,
                       const platform::RenderSettings* settings);

}  // namespace roam
