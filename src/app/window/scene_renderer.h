#pragma once

#include "platform/math/quat.h"
#include "platform/math/vec3.h"
#include "platform/render/color.h"

namespace roam::platform {
class World;
class Camera;
class Mesh;
class Transform;
}  // namespace roam::platform

namespace roam {

// Draws the world with the fixed-function pipeline: every mesh renderer's mesh in its
// material colour, and the colliders of objects that draw no mesh (ground, walls, wheels)
// in plain shades, from the main camera (or an overview when there is none).
class SceneRenderer {
 public:
  void Draw(platform::World& world, int width, int height);

 private:
  void SetUpView(const platform::Camera* camera, platform::World& world, int width, int height);
  void DrawMeshes(platform::World& world);
  void DrawColliders(platform::World& world);
};

}  // namespace roam
