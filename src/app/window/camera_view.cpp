/*
 * Turns a camera, or a fallback pose when there is none, into the matrices and draw settings of a
 * CameraView, and passes the view's fog and grading values on to a shader program. Of and Fallback
 * both get their matrices from MakeView, then fill in what it leaves at the struct's defaults. The
 * view holds a bare pointer to the grading component, which SetFinishUniforms reads later, so a
 * view must not outlive it.
 */
#include "app/window/camera_view.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "app/window/draw_pose.h"
#include "app/window/gl_program.h"
#include "platform/math/mathf.h"
#include "platform/render/color_grading.h"
#include "platform/render/render_settings.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

CameraView MakeView(Vec3 eye, Quat rotation, float fieldOfView, float nearPlane, float farPlane,
                    bool orthographic, float orthographicSize, Rect pixels) {
  CameraView v;
  v.eye = eye;
  v.rotation = rotation;
  v.pixels = pixels;
  // Keeps the depth range non-empty, since both projections divide by far minus near: planes of 0
  // and 0 become 0.01 and 0.11.
  nearPlane = std::max(0.01f, nearPlane);
  farPlane = std::max(nearPlane + 0.1f, farPlane);
  const float aspect = pixels.height > 0 ? pixels.width / pixels.height : 1;
  if (orthographic) {
    // The size is half the visible height, so 5 shows 10 units from bottom to top.
    const float h = orthographicSize;
    v.projection = glm::ortho(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
  } else {
    v.projection = glm::perspective(fieldOfView * kDeg2Rad, aspect, nearPlane, farPlane);
  }
  // The inverse pose brings world points into camera space with +z ahead, and the flip, applied
  // last, turns that into OpenGL's -z: a point 5 units ahead ends at z = -5.
  v.view = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) *
           glm::inverse(PoseMatrix(eye, rotation, Vec3::One()));
  v.viewProjection = v.projection * v.view;
  return v;
}

CameraView CameraView::Of(const Camera& camera) {
  const Transform& t = camera.transform();
  CameraView v = MakeView(t.Position(), t.Rotation(), camera.fieldOfView, camera.nearClipPlane,
                          camera.farClipPlane, camera.orthographic, camera.orthographicSize,
                          camera.PixelRect());
  v.cullingMask = camera.cullingMask;
  v.clear = camera.clearFlags;
  v.background = camera.backgroundColor;
  const auto* grading = camera.object().GetComponent<ColorGrading>();
  // A disabled grading becomes null here, so later code need only test the pointer.
  v.grading = grading && grading->IsLive() ? grading : nullptr;
  return v;
}

CameraView CameraView::Fallback(World& world, int width, int height) {
  Vec3 eye(0, 18, -30);
  Quat look = Quat::LookRotation(Vec3(0, -0.5f, 1));
  if (Object* player = world.FindWithTag("Player")) {
    const Vec3 target = player->transform.Position();
    // The offset turns with the player, so the eye stays behind whichever way they face. Unrotated
    // at the origin, it is at (0, 6, -12) looking along (0, -5, 12).
    eye = target + player->transform.Rotation() * Vec3(0, 6, -12);
    look = Quat::LookRotation(target + Vec3(0, 1, 0) - eye);
  }
  CameraView v = MakeView(eye, look, 60, 0.3f, 2000, false, 5,
                          Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
  v.background = Color(0.55f, 0.72f, 0.92f, 1);
  return v;
}

void SetFinishUniforms(GlProgram& program, const CameraView& view, const RenderSettings* settings) {
  program.Set("uEye", glm::vec3(view.eye.x, view.eye.y, view.eye.z));
  const bool fog = settings && settings->fog;
  // Modes move up by one so that 0 is free to mean no fog.
  program.Set("uFogMode", fog ? static_cast<int>(settings->fogMode) + 1 : 0);
  if (fog) {
    program.Set("uFogColor",
                glm::vec3(settings->fogColor.r, settings->fogColor.g, settings->fogColor.b));
    program.Set("uFogParams", glm::vec3(settings->fogDensity, settings->fogStartDistance,
                                        settings->fogEndDistance));
  }
  program.Set("uGrading", view.grading ? 1 : 0);
  if (view.grading) {
    const ColorGrading& g = *view.grading;
    // Exposure is in stops: 1 doubles the brightness, 0 leaves it and -1 halves it.
    program.Set("uGrade", glm::vec3(std::exp2(g.postExposure), g.contrast, g.saturation));
    program.Set("uGradeFilter", glm::vec3(g.colorFilter.r, g.colorFilter.g, g.colorFilter.b));
  }
}

}  // namespace roam
