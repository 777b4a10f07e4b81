#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "app/window/camera_view.h"
#include "app/window/effects_renderer.h"
#include "app/window/gl_program.h"
#include "app/window/gpu_mesh.h"
#include "app/window/mesh_cache.h"
#include "app/window/shadow_map.h"
#include "app/window/world_canvas_renderer.h"

namespace roam::platform {
class World;
class Object;
}  // namespace roam::platform

namespace roam {

// Draws the world with OpenGL 3.3 (core profile, our own shaders): every enabled camera in
// depth order into its viewport, with its culling mask, clear flags, projection and far
// plane; in each, the lit surfaces (meshes, height fields, the colliders of objects that
// draw no mesh, characters from their bones) with the sun's shadow, fog and colour
// grading, then see-through surfaces, particles, trails, lines and world-space canvases.
// Needs a current GL context for its whole life.
class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;
  void Draw(platform::World& world, int width, int height);

 private:
  struct Item {
    const GpuMesh* mesh;
    glm::mat4 model;
    glm::mat3 normal;  // turns the mesh's normals into the world's
    glm::vec4 tint;
    glm::vec3 centre;  // the ball round it in the world, for culling
    float radius;
    int layer;
    bool castsShadow;
  };
  // An item one view shows, with its distance from that view's eye.
  struct Visible {
    float distance;
    const Item* item;
  };

  void Collect(platform::World& world, float alpha);
  void CollectMeshes(platform::World& world, float alpha);
  void CollectColliders(platform::World& world, float alpha);
  void CollectFigures(platform::World& world, float alpha);
  void Add(const GpuMesh& mesh, const platform::Object& object, const glm::mat4& world,
           platform::Color tint, float alpha, bool castsShadow = true);
  void DrawShadows(const CameraView& focus, platform::World& world);
  void DrawView(const CameraView& view, platform::World& world);
  void DrawSky(const CameraView& view, const platform::RenderSettings* settings);
  // Puts in `visible_` the items of `from` on the view's layers inside its frustum, sorted
  // near to far (or far to near).
  void Gather(const std::vector<Item>& from, const CameraView& view, bool farFirst);
  void DrawVisible();

  GlProgram lit_;
  GlProgram depth_;
  GlProgram sky_;
  GpuMesh box_, sphere_, wheel_, plane_;
  GLuint emptyArray_ = 0;  // the sky's vertices come from their index alone
  MeshCache meshes_;
  ShadowMap shadowMap_;
  bool shadowsDrawn_ = false;
  EffectsRenderer effects_;
  WorldCanvasRenderer canvases_;
  std::vector<Item> items_;
  std::vector<Item> transparent_;
  std::vector<Visible> visible_;
};

}  // namespace roam
