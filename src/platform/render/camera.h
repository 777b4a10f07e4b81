#pragma once

#include "platform/math/vec3.h"
#include "platform/render/color.h"
#include "platform/render/ray.h"
#include "platform/render/rect.h"
#include "platform/scene/component.h"

namespace roam::platform {

class Reflector;

// Flags for the extra textures a camera renders for shaders to sample.
enum DepthTextureMode : int {
  kDepthTextureNone = 0,
  kDepthTextureDepth = 1,
  kDepthTextureDepthNormals = 2,
  kDepthTextureMotionVectors = 4,
};

// What a camera paints before it draws: the sky (a gradient from its background colour),
// a plain background colour, only a fresh depth buffer (drawing over the cameras before
// it, as a minimap does), or nothing at all.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A view of the world, looking along its object's forward (+z) axis with the object's up.
//
// Screen points are pixels with the origin at the bottom-left of the screen (as input
// reports them) and z the distance in metres in front of the camera along its forward
// axis. The screen is the device's screen size; `rect` picks the part of it this camera
// draws into, in normalised 0..1 coordinates.
class Camera : public Component {
  ROAM_COMPONENT(Camera)
 public:
  float fieldOfView = 60;  // vertical, degrees (perspective)
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height in metres (orthographic)
  int depthTextureMode = kDepthTextureNone;
  Rect rect{0, 0, 1, 1};
  float depth = 0;       // drawing order among cameras: higher draws later, on top
  int cullingMask = -1;  // layers drawn, one bit per layer
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;

  // The first live camera on an object tagged "MainCamera", in creation order; null when
  // there is none.
  static Camera* Main(const World& world);

  // The part of the screen drawn into, in pixels.
  Rect PixelRect() const;
  float Aspect() const;  // width / height of PixelRect (1 for an empty one)

  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // Viewport points are 0..1 across PixelRect, with z as for screen points.
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  // A ray from the near plane through a screen point: from the camera's eye outward for a
  // perspective camera, along the camera's forward for an orthographic one.
  Ray ScreenPointToRay(Vec2 screen) const;
  Ray ViewportPointToRay(Vec2 viewport) const;

  void Reflect(Reflector& reflector) override;

 private:
  // Half-extents of the view at 1 m (perspective) or overall (orthographic).
  Vec2 HalfView() const;
};

}  // namespace roam::platform
