/*
 * Turns the world into one frame. Draw first collects what is to be shown into items_ (solid) and
 * transparent_, then renders the shadow map, then draws each camera's view from those same lists.
 * Collecting happens once per frame, whatever the number of cameras, and layers are tested per
 * view. The items point at meshes owned by this class or its cache, so those must outlast the
 * views. GL state carries over between the steps: DrawView sets depth, blending and program for
 * what it calls, and Draw puts the whole-window viewport back.
 */
#include "app/window/scene_renderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "app/window/character_figure.h"
#include "app/window/draw_pose.h"
#include "app/window/shaders.h"
#include "app/window/surface_builder.h"
#include "characters/character.h"
#include "platform/animation/animator.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/height_field_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/plane_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_settings.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

namespace {

// Scales, then moves: a coordinate of 0.5 with scale 2 and centre 1 lands at 0.5 * 2 + 1 = 2.
// Multiplied on the right of an object's matrix, it works in that object's own space.
glm::mat4 Offset(Vec3 centre, Vec3 scale) {
  return glm::scale(glm::translate(glm::mat4(1), glm::vec3(centre.x, centre.y, centre.z)),
                    glm::vec3(scale.x, scale.y, scale.z));
}

glm::mat4 ObjectMatrix(const Object& object) {
  const Transform& t = object.transform;
  return PoseMatrix(t.Position(), t.Rotation(), t.LossyScale());
}

// A character's own colliders (its capsule root, the ragdoll parts in its model) are not
// drawn: its figure is. The root is known by its controller too, as a limp body's model
// hangs under it no longer.
bool IsPartOfCharacter(const Object& object) {
  // Starts at the object itself and climbs to the root, which catches ragdoll parts under a human
  // Animator.
  for (const Object* o = &object; o; o = o->transform.Parent()) {
    if (const auto* animator = o->GetComponent<Animator>(); animator && animator->IsHuman()) {
      return true;
    }
  }
  // From here on only an object with a capsule can count as the character's root.
  if (!object.GetComponent<CapsuleCollider>()) return false;
  if (object.GetComponent<Character>()) return true;
  for (const Object* child : object.transform.Children()) {
    if (const auto* animator = child->GetComponentInChildren<Animator>();
        animator && animator->IsHuman()) {
      return true;
    }
  }
  return false;
}

}  // namespace

SceneRenderer::SceneRenderer()
    : lit_(shaders::LitVertex(), shaders::LitFragment()),
      depth_(shaders::ShadowVertex(), shaders::ShadowFragment()),
      sky_(shaders::SkyVertex(), shaders::SkyFragment()) {
  box_.Upload(surfaces::UnitBox());
  sphere_.Upload(surfaces::UnitSphere());
  wheel_.Upload(surfaces::UnitWheel());
  plane_.Upload(surfaces::TiledPlane());
  // The core profile draws nothing without a bound vertex array, so the sky gets one with no
  // attributes.
  glGenVertexArrays(1, &emptyArray_);
}

SceneRenderer::~SceneRenderer() {
  glDeleteVertexArrays(1, &emptyArray_);
}

void SceneRenderer::Draw(World& world, int width, int height) {
  const auto* physics = world.FindService<PhysicsWorld>();
  Collect(world, physics ? physics->InterpolationAlpha() : 1);

  std::vector<Camera*> cameras;
  for (Camera* camera : world.FindComponents<Camera>()) {
    if (camera->IsLive()) cameras.push_back(camera);
  }
  // Lower depth draws first, so higher ones land on top; the stable sort keeps equal depths in the
  // order found.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  std::vector<CameraView> views;
  for (const Camera* camera : cameras) views.push_back(CameraView::Of(*camera));
  if (views.empty()) views.push_back(CameraView::Fallback(world, width, height));

  // Shadows fall around the main camera (else the first drawn).
  const Camera* main = Camera::Main(world);
  // The view made here is a temporary, which the const reference keeps alive until Draw ends.
  const CameraView& focus = main ? CameraView::Of(*main) : views.front();
  // Comes before the views, since they share this one map.
  DrawShadows(focus, world);

  // glClear ignores the viewport; the scissor rectangle is what keeps a camera's clear inside its
  // own part of the window.
  glEnable(GL_SCISSOR_TEST);
  for (const CameraView& view : views) DrawView(view, world);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  meshes_.EndFrame();
}

void SceneRenderer::Collect(World& world, float alpha) {
  items_.clear();
  transparent_.clear();
  CollectColliders(world, alpha);
  CollectMeshes(world, alpha);
  CollectFigures(world, alpha);
}

void SceneRenderer::Add(const GpuMesh& mesh, const Object& object, const glm::mat4& world,
                        Color tint, float alpha, bool castsShadow) {
  const Item item{&mesh, DrawMatrix(object, world, alpha),
                  glm::vec4(tint.r, tint.g, tint.b, tint.a), object.Layer(), castsShadow};
  (tint.a < 0.999f ? transparent_ : items_).push_back(item);
}

// The shared mesh's address is the cache key, so renderers showing one mesh share a single GPU
// copy.
void SceneRenderer::CollectMeshes(World& world, float alpha) {
  for (MeshRenderer* renderer : world.FindComponents<MeshRenderer>()) {
    if (!renderer->IsLive()) continue;
    const MeshFilter* filter = renderer->object().GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh) continue;
    const Mesh& mesh = *filter->sharedMesh;
    Add(meshes_.Surface(&mesh, mesh.vertices, mesh.triangles), renderer->object(),
        ObjectMatrix(renderer->object()), renderer->material.color, alpha, renderer->castShadows);
  }
}

void SceneRenderer::CollectColliders(World& world, float alpha) {
  for (Collider* collider : world.FindComponents<Collider>()) {
    if (!collider->IsLive() || collider->isTrigger) continue;
    const Object& object = collider->object();
    // The test is for a MeshRenderer being there, not being live, so switching one off does not
    // bring the collider shape out.
    if (object.GetComponent<MeshRenderer>() || IsPartOfCharacter(object)) continue;
    if (auto* wheel = dynamic_cast<WheelCollider*>(collider)) {
      Vec3 position;
      Quat rotation;
      wheel->GetWorldPose(position, rotation);
      Add(wheel_, object, PoseMatrix(position, rotation, Vec3::One() * wheel->radius),
          Color(0.12f, 0.12f, 0.12f, 1), alpha);
      continue;
    }
    const glm::mat4 pose = ObjectMatrix(object);
    const Color shade = collider->attachedRigidBody() ? Color(0.80f, 0.45f, 0.20f, 1)
                                                      : Color(0.62f, 0.62f, 0.60f, 1);
    // The unit box has side 1 and takes the full size; the unit sphere has radius 1 and takes the
    // radius.
    if (auto* box = dynamic_cast<BoxCollider*>(collider)) {
      Add(box_, object, pose * Offset(box->center, box->size), shade, alpha);
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(collider)) {
      Add(sphere_, object, pose * Offset(sphere->center, Vec3::One() * sphere->radius), shade,
          alpha);
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(collider)) {
      // A capsule is drawn as a stretched ball. Radius 0.5 and height 2 along y give radii 0.5, 1,
      // 0.5; a height under twice the radius gives a plain ball, as half is at least the radius.
      Vec3 radii = Vec3::One() * capsule->radius;
      const float half = std::max(capsule->radius.Get(), capsule->height * 0.5f);
      (capsule->direction == 0 ? radii.x : capsule->direction == 1 ? radii.y : radii.z) = half;
      Add(sphere_, object, pose * Offset(capsule->center, radii), shade, alpha);
    } else if (dynamic_cast<PlaneCollider*>(collider)) {
      Add(plane_, object, pose, Color::White(), alpha, false);
    } else if (auto* field = dynamic_cast<HeightFieldCollider*>(collider)) {
      Add(meshes_.HeightField(*field), object, pose, Color::White(), alpha);
    } else if (auto* mesh = dynamic_cast<MeshCollider*>(collider)) {
      Add(meshes_.Surface(mesh, mesh->Vertices(), mesh->Indices()), object, pose, shade, alpha);
    }
  }
}

void SceneRenderer::CollectFigures(World& world, float alpha) {
  for (const Animator* animator : world.FindComponents<Animator>()) {
    // A ragdoll's animation is switched off, but its body is still there to see.
    if (!animator->object().ActiveInHierarchy()) continue;
    for (const Limb& limb : FigureOf(*animator)) {
      const Vec3 along = limb.to - limb.from;
      const float length = along.Magnitude();
      if (length < 1e-4f) continue;
      // LookRotation needs an up that is not parallel to the limb, so one within about 18 degrees
      // of vertical (y beyond 0.95 either way) takes forward instead.
      const Quat turn = Quat::LookRotation(
          along, std::abs(along.Normalized().y) > 0.95f ? Vec3::Forward() : Vec3::Up());
      // The bar sits at the limb's middle and runs half a thickness longer: 0.4 long and 0.1 thick
      // gives 0.45, 0.025 past each end, so joined limbs overlap.
      const glm::mat4 bar =
          PoseMatrix((limb.from + limb.to) * 0.5f, turn,
                     Vec3(limb.thickness, limb.thickness, length + limb.thickness * 0.5f));
      Add(box_, animator->object(), bar, limb.color, alpha);
    }
  }
}

void SceneRenderer::DrawShadows(const CameraView& focus, World& world) {
  const auto* quality = world.FindService<QualitySettings>();
  const float distance = quality ? quality->Current().shadowDistance : 70;
  shadowsDrawn_ = distance > 0;
  if (!shadowsDrawn_) return;
  const auto* settings = world.FindService<RenderSettings>();
  // DrawView falls back to the same direction; the two must agree or shadows would not match the
  // shading.
  const Vec3 sun = settings ? settings->sunDirection : Vec3(-0.4f, -0.8f, 0.45f);
  const float radius = distance * 0.5f;
  // The ball covered starts at the eye and reaches the shadow distance ahead: for 70, radius 35
  // round a point 35 in front.
  shadowMap_.Begin(focus.eye + focus.rotation * Vec3::Forward() * radius, sun, radius);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  depth_.Use();
  depth_.Set("uLightViewProjection", shadowMap_.LightViewProjection());
  // Layers are not looked at, so a thing the camera does not show can still cast a shadow;
  // see-through items cast none.
  for (const Item& item : items_) {
    if (!item.castsShadow) continue;
    depth_.Set("uModel", item.model);
    item.mesh->Draw();
  }
  shadowMap_.End();
}

void SceneRenderer::DrawView(const CameraView& view, World& world) {
  const Rect& r = view.pixels;
  const auto x = static_cast<GLint>(r.x), y = static_cast<GLint>(r.y);
  const auto w = static_cast<GLsizei>(r.width), h = static_cast<GLsizei>(r.height);
  if (w <= 0 || h <= 0) return;
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
  // Clearing depth obeys the depth mask, so writes must be on first.
  glDepthMask(GL_TRUE);
  const auto* settings = world.FindService<RenderSettings>();
  switch (view.clear) {
    case CameraClearFlags::Skybox:
      glClear(GL_DEPTH_BUFFER_BIT);
      DrawSky(view, settings);
      break;
    case CameraClearFlags::SolidColor:
      glClearColor(view.background.r, view.background.g, view.background.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Depth:
      // Keeps the colours drawn by earlier cameras and draws over them.
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }
  // DrawSky leaves the depth test off and its own program in use, so both are set again here.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  lit_.Use();
  lit_.Set("uViewProjection", view.viewProjection);
  lit_.Set("uLightViewProjection", shadowMap_.LightViewProjection());
  const Vec3 sun = settings ? settings->sunDirection : Vec3(-0.4f, -0.8f, 0.45f);
  // The sun's direction is the way its light travels; shading wants the way back to it.
  const Vec3 toSun = (sun * -1.0f).Normalized();
  lit_.Set("uToSun", glm::vec3(toSun.x, toSun.y, toSun.z));
  const Color sunColor = settings ? settings->sunColor : Color(1, 0.96f, 0.88f, 1);
  const float intensity = settings ? settings->sunIntensity : 1;
  lit_.Set("uSunColor", glm::vec3(sunColor.r, sunColor.g, sunColor.b) * intensity);
  const Color ambient = settings ? settings->ambientLight : Color(0.21f, 0.23f, 0.26f, 1);
  // The ambient record is a dim studio light; a sky over open ground gives more.
  lit_.Set("uAmbient", glm::vec3(ambient.r, ambient.g, ambient.b) * 1.6f);
  lit_.Set("uShadows", shadowsDrawn_ ? 1 : 0);
  lit_.Set("uShadowMap", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowMap_.Texture());
  SetFinishUniforms(lit_, view, settings);
  glDisable(GL_BLEND);
  // Near to far, so hidden surfaces fail the depth test before they are shaded (software
  // GL pays for every shaded pixel).
  const glm::vec3 eye(view.eye.x, view.eye.y, view.eye.z);
  // Column 3 of the model matrix is its translation, so this measures to the item's origin, not
  // its nearest point.
  auto distance = [&eye](const Item& item) { return glm::distance(glm::vec3(item.model[3]), eye); };
  // Reorders the list in place, which is fine as the next view sorts it again for its own eye.
  std::sort(items_.begin(), items_.end(),
            [&](const Item& a, const Item& b) { return distance(a) < distance(b); });
  DrawItems(view, false);

  // See-through surfaces far to near, over what is solid, without hiding each other.
  std::sort(transparent_.begin(), transparent_.end(),
            [&](const Item& a, const Item& b) { return distance(a) > distance(b); });
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The depth test stays on, so solid surfaces still hide these.
  glDepthMask(GL_FALSE);
  DrawItems(view, true);
  glBindTexture(GL_TEXTURE_2D, 0);

  effects_.Draw(view, world, settings);
  canvases_.Draw(view, world, settings);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void SceneRenderer::DrawItems(const CameraView& view, bool transparent) {
  for (const Item& item : transparent ? transparent_ : items_) {
    if (!view.Draws(item.layer)) continue;
    lit_.Set("uModel", item.model);
    // The inverse transpose keeps normals square to a surface scaled unevenly: at scale (2, 1, 1)
    // the normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles to the edge (1, -1, 0), now
    // (2, -1, 0).
    lit_.Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(item.model))));
    lit_.Set("uTint", item.tint);
    item.mesh->Draw();
  }
}

void SceneRenderer::DrawSky(const CameraView& view, const RenderSettings* settings) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  sky_.Use();
  sky_.Set("uInverseViewProjection", glm::inverse(view.viewProjection));
  const Color top = view.background;
  // 55% of the way to white: a channel of 0.2 becomes 0.64.
  const Color horizon = Lerp(top, Color::White(), 0.55f);
  sky_.Set("uTop", glm::vec3(top.r, top.g, top.b));
  sky_.Set("uHorizon", glm::vec3(horizon.r, horizon.g, horizon.b));
  SetFinishUniforms(sky_, view, settings);
  glBindVertexArray(emptyArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

}  // namespace roam
