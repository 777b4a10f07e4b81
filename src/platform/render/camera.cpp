/*
 * Converts between world, viewport and screen points, and turns screen points into rays. Screen
 * conversions are viewport conversions plus PixelRect, and both viewport directions scale by
 * HalfView, so they undo each other. The results are worked out on each call from the transform,
 * the camera's fields and the device's screen size; nothing is cached.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam::platform {
namespace {

// Keeps the perspective divide finite for points on the camera's plane.
constexpr float kMinDepth = 1e-6f;

}  // namespace

Camera* Camera::Main(const World& world) {
  for (Object* object : world.FindAllWithTag("MainCamera")) {
    for (Camera* camera : object->GetComponents<Camera>()) {
      // A tagged camera that is not live does not end the search; later cameras and objects still
      // get their turn.
      if (camera->IsLive()) return camera;
    }
  }
  return nullptr;
}

Rect Camera::PixelRect() const {
  const Device& device = world().device();
  const float w = static_cast<float>(device.screenWidth);
  const float h = static_cast<float>(device.screenHeight);
  // The edges are clamped rather than the size, so a rect hanging off the screen is cut: x = -0.5
  // with width 1 covers 0 to 0.5. A negative width or height ends as zero.
  const float x0 = Clamp01(rect.x), y0 = Clamp01(rect.y);
  const float x1 = Clamp01(rect.x + rect.width), y1 = Clamp01(rect.y + rect.height);
  return Rect(x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h);
}

float Camera::Aspect() const {
  const Rect pixels = PixelRect();
  return pixels.width > 0 && pixels.height > 0 ? pixels.width / pixels.height : 1.0f;
}

Vec2 Camera::HalfView() const {
  const float aspect = Aspect();
  if (orthographic) return {orthographicSize * aspect, orthographicSize};
  // Half the vertical angle gives the half-height at 1 m: 90 degrees gives 1, and the aspect
  // widens it.
  const float tanHalf = std::tan(fieldOfView * 0.5f * kDeg2Rad);
  return {tanHalf * aspect, tanHalf};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Transform& t = transform();
  // Only position and rotation are undone, so the object's scale does not affect the view.
  const Vec3 local = t.Rotation().Inverse() * (world - t.Position());
  const Vec2 half = HalfView();
  float x = half.x != 0 ? local.x / half.x : 0;
  float y = half.y != 0 ? local.y / half.y : 0;
  if (!orthographic) {
    // The sign of z is kept, so a point behind the camera comes out mirrored in x and y with a
    // negative z; callers must check z before trusting x and y.
    const float z = std::fabs(local.z) < kMinDepth ? std::copysign(kMinDepth, local.z) : local.z;
    x /= z;
    y /= z;
  }
  // Maps -1..1 to 0..1. With an orthographic size of 5, a point 2.5 m above the axis gives y =
  // 0.75.
  return {0.5f + x * 0.5f, 0.5f + y * 0.5f, local.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  const Vec2 half = HalfView();
  const float nx = viewport.x * 2 - 1;
  const float ny = viewport.y * 2 - 1;
  // Multiplying by the depth reverses the perspective divide; at z = 0 every perspective point
  // lands on the camera itself.
  const float depthScale = orthographic ? 1.0f : viewport.z;
  const Vec3 local(nx * half.x * depthScale, ny * half.y * depthScale, viewport.z);
  const Transform& t = transform();
  return t.Position() + t.Rotation() * local;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 v = WorldToViewportPoint(world);
  const Rect pixels = PixelRect();
  return {pixels.x + v.x * pixels.width, pixels.y + v.y * pixels.height, v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Rect pixels = PixelRect();
  // An empty PixelRect has no scale to divide by, so the centre of the view stands in.
  const float vx = pixels.width > 0 ? (screen.x - pixels.x) / pixels.width : 0.5f;
  const float vy = pixels.height > 0 ? (screen.y - pixels.y) / pixels.height : 0.5f;
  return ViewportToWorldPoint(Vec3(vx, vy, screen.z));
}

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
  const Vec3 onNear = ViewportToWorldPoint(Vec3(viewport.x, viewport.y, nearClipPlane));
  if (orthographic) return Ray(onNear, transform().Forward());
  // The direction is the offset from the eye to the near-plane point, so nearClipPlane must not be
  // 0 for a perspective camera.
  return Ray(onNear, onNear - transform().Position());
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  const Rect pixels = PixelRect();
  const float vx = pixels.width > 0 ? (screen.x - pixels.x) / pixels.width : 0.5f;
  const float vy = pixels.height > 0 ? (screen.y - pixels.y) / pixels.height : 0.5f;
  return ViewportPointToRay(Vec2(vx, vy));
}

void Camera::Reflect(Reflector& reflector) {
  reflector.Field("fieldOfView", fieldOfView);
  reflector.Field("nearClipPlane", nearClipPlane);
  reflector.Field("farClipPlane", farClipPlane);
  reflector.Field("orthographic", orthographic);
  reflector.Field("orthographicSize", orthographicSize);
  reflector.Field("depthTextureMode", depthTextureMode);
  reflector.Field("depth", depth);
  reflector.Field("cullingMask", cullingMask);
  ReflectColor(reflector, "backgroundColor", backgroundColor);
  // CameraClearFlags has four values; keep the 4 in step when adding one.
  reflector.Enum("clearFlags", clearFlags, 4);
  // Read-only because the aspect follows from rect and the screen size.
  reflector.ReadOnly("aspect", ValueKind::Float, [this]() -> Value { return Aspect(); });
}

}  // namespace roam::platform
