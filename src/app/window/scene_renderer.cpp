#include "app/window/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "app/window/gl.h"
#include "platform/math/mathf.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/height_field_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/plane_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

namespace {

// Shading is worked out here rather than by the fixed-function lights: one sun, fixed in the
// world, and a soft sky light, applied per face to the colour being drawn.
struct Shading {
  Quat rotation;  // of the object being drawn, to take face normals into the world
  Color color = Color::White();
};
Shading shading;
const Vec3 kSun = Vec3(0.4f, 0.8f, -0.45f).Normalized();

// Column-major model matrix from a world pose and scale.
void MultPose(Vec3 position, Quat rotation, Vec3 scale) {
  shading.rotation = rotation;
  const Vec3 x = rotation * Vec3(scale.x, 0, 0);
  const Vec3 y = rotation * Vec3(0, scale.y, 0);
  const Vec3 z = rotation * Vec3(0, 0, scale.z);
  const GLfloat m[16] = {x.x, x.y, x.z, 0, y.x,        y.y,        y.z,        0,
                         z.x, z.y, z.z, 0, position.x, position.y, position.z, 1};
  glMultMatrixf(m);
}

void SetColor(Color c) {
  shading.color = c;
}
void SetRgba(float r, float g, float b, float a) {
  shading.color = Color(r, g, b, a);
}

void Triangle(Vec3 a, Vec3 b, Vec3 c) {
  const Vec3 n = (shading.rotation * Cross(b - a, c - a)).Normalized();
  // Faces are lit from either side: not every mesh is wound the same way.
  const float light = 0.55f + 0.5f * std::abs(Dot(n, kSun));
  const Color& base = shading.color;
  glColor4f(base.r * light, base.g * light, base.b * light, base.a);
  glVertex3f(a.x, a.y, a.z);
  glVertex3f(b.x, b.y, b.z);
  glVertex3f(c.x, c.y, c.z);
}

void Box(Vec3 center, Vec3 size) {
  const Vec3 h = size * 0.5f;
  const Vec3 p[8] = {
      center + Vec3(-h.x, -h.y, -h.z), center + Vec3(h.x, -h.y, -h.z),
      center + Vec3(h.x, h.y, -h.z),   center + Vec3(-h.x, h.y, -h.z),
      center + Vec3(-h.x, -h.y, h.z),  center + Vec3(h.x, -h.y, h.z),
      center + Vec3(h.x, h.y, h.z),    center + Vec3(-h.x, h.y, h.z),
  };
  const int faces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7},
                           {1, 5, 6, 2}, {3, 2, 6, 7}, {4, 5, 1, 0}};
  glBegin(GL_TRIANGLES);
  for (const auto& f : faces) {
    Triangle(p[f[0]], p[f[2]], p[f[1]]);
    Triangle(p[f[0]], p[f[3]], p[f[2]]);
  }
  glEnd();
}

void Ellipsoid(Vec3 center, Vec3 radii) {
  constexpr int kRings = 8;
  constexpr int kSegments = 14;
  auto point = [&](int ring, int segment) {
    const float theta = kPi * ring / kRings;
    const float phi = 2 * kPi * segment / kSegments;
    const Vec3 unit(std::sin(theta) * std::cos(phi), std::cos(theta),
                    std::sin(theta) * std::sin(phi));
    return center + Scale(unit, radii);
  };
  glBegin(GL_TRIANGLES);
  for (int r = 0; r < kRings; ++r) {
    for (int s = 0; s < kSegments; ++s) {
      Triangle(point(r, s), point(r + 1, s), point(r + 1, s + 1));
      Triangle(point(r, s), point(r + 1, s + 1), point(r, s + 1));
    }
  }
  glEnd();
}

void Wheel(float radius) {
  // A disc with a tread, in the wheel's own axes (axle along x).
  constexpr int kSegments = 16;
  const float w = radius * 0.5f;
  glBegin(GL_TRIANGLES);
  for (int s = 0; s < kSegments; ++s) {
    const float a0 = 2 * kPi * s / kSegments;
    const float a1 = 2 * kPi * (s + 1) / kSegments;
    const Vec3 p0(0, std::sin(a0) * radius, std::cos(a0) * radius);
    const Vec3 p1(0, std::sin(a1) * radius, std::cos(a1) * radius);
    const Vec3 l(-w / 2, 0, 0), r(w / 2, 0, 0);
    Triangle(p0 + l, p1 + l, p1 + r);
    Triangle(p0 + l, p1 + r, p0 + r);
    Triangle(l, p1 + l, p0 + l);
    Triangle(r, p0 + r, p1 + r);
  }
  glEnd();
}

void Plane() {
  // A large checkered square around the origin, in 20 m tiles.
  constexpr int kTiles = 50;
  constexpr float kTile = 20;
  glBegin(GL_TRIANGLES);
  for (int i = -kTiles; i < kTiles; ++i) {
    for (int j = -kTiles; j < kTiles; ++j) {
      const float shade = ((i + j) & 1) ? 0.42f : 0.46f;
      SetRgba(shade * 0.8f, shade, shade * 0.7f, 1);
      const Vec3 a(i * kTile, 0, j * kTile), b((i + 1) * kTile, 0, j * kTile),
          c((i + 1) * kTile, 0, (j + 1) * kTile), d(i * kTile, 0, (j + 1) * kTile);
      Triangle(a, c, b);
      Triangle(a, d, c);
    }
  }
  glEnd();
}

void HeightField(const HeightFieldCollider& field) {
  const int nx = field.CountX(), nz = field.CountZ();
  if (nx < 2 || nz < 2) return;
  // Keep very large fields to about 60,000 triangles a frame.
  const int step = std::max(1, static_cast<int>(std::sqrt((nx * nz) / 30000.0)));
  const auto& h = field.Heights();
  const float cell = field.cellSize;
  auto at = [&](int x, int z) {
    x = std::min(x, nx - 1);
    z = std::min(z, nz - 1);
    return Vec3(x * cell, h[static_cast<std::size_t>(z * nx + x)], z * cell);
  };
  glBegin(GL_TRIANGLES);
  for (int z = 0; z + 1 < nz; z += step) {
    for (int x = 0; x + 1 < nx; x += step) {
      const Vec3 a = at(x, z), b = at(x + step, z), c = at(x + step, z + step), d = at(x, z + step);
      const float height = (a.y + c.y) * 0.5f;
      // Sand near the sea, grass above, rock high up.
      if (height < 1.5f) {
        SetRgba(0.76f, 0.70f, 0.50f, 1);
      } else if (height < 25) {
        SetRgba(0.33f, 0.52f, 0.25f, 1);
      } else {
        SetRgba(0.50f, 0.48f, 0.45f, 1);
      }
      Triangle(a, c, b);
      Triangle(a, d, c);
    }
  }
  glEnd();
}

void TriangleList(const std::vector<Vec3>& vertices, const std::vector<int>& indices) {
  glBegin(GL_TRIANGLES);
  const auto n = static_cast<int>(vertices.size());
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    Triangle(vertices[static_cast<std::size_t>(a)], vertices[static_cast<std::size_t>(b)],
             vertices[static_cast<std::size_t>(c)]);
  }
  glEnd();
}

}  // namespace

void SceneRenderer::Draw(World& world, int width, int height) {
  const Camera* camera = Camera::Main(world);
  const Color sky = camera ? camera->backgroundColor : Color(0.55f, 0.72f, 0.92f, 1);
  glViewport(0, 0, width, height);
  glClearColor(sky.r, sky.g, sky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);

  SetUpView(camera, world, width, height);

  if (const auto* fog = world.FindService<RenderSettings>(); fog && fog->fog) {
    glEnable(GL_FOG);
    const GLfloat colour[4] = {fog->fogColor.r, fog->fogColor.g, fog->fogColor.b, 1};
    glFogfv(GL_FOG_COLOR, colour);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, camera ? camera->farClipPlane * 0.3f : 200);
    glFogf(GL_FOG_END, camera ? camera->farClipPlane : 1000);
  } else {
    glDisable(GL_FOG);
  }

  DrawColliders(world);
  DrawMeshes(world);
  glDisable(GL_FOG);
  glDisable(GL_DEPTH_TEST);
}

void SceneRenderer::SetUpView(const Camera* camera, World& world, int width, int height) {
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
  Vec3 eye(0, 18, -30);
  Quat look = Quat::LookRotation(Vec3(0, -0.5f, 1));
  float nearPlane = 0.3f, farPlane = 2000, fov = 60;
  bool orthographic = false;
  float orthoSize = 5;
  if (camera) {
    eye = camera->transform().Position();
    look = camera->transform().Rotation();
    nearPlane = std::max(0.01f, camera->nearClipPlane);
    farPlane = std::max(nearPlane + 1, camera->farClipPlane);
    fov = camera->fieldOfView;
    orthographic = camera->orthographic;
    orthoSize = camera->orthographicSize;
  } else if (Object* player = world.FindWithTag("Player")) {
    // No camera in this world: watch the player from behind and above.
    const Vec3 target = player->transform.Position();
    eye = target + player->transform.Rotation() * Vec3(0, 6, -12);
    look = Quat::LookRotation(target + Vec3(0, 1, 0) - eye);
  }
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (orthographic) {
    glOrtho(-orthoSize * aspect, orthoSize * aspect, -orthoSize, orthoSize, nearPlane, farPlane);
  } else {
    const float top = nearPlane * std::tan(fov * kDeg2Rad * 0.5f);
    glFrustum(-top * aspect, top * aspect, -top, top, nearPlane, farPlane);
  }
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Our +z is forward while OpenGL looks down −z: mirror z, then undo the camera pose.
  glScalef(1, 1, -1);
  const Quat inverse = look.Inverse();
  const Vec3 x = inverse * Vec3::Right(), y = inverse * Vec3::Up(), z = inverse * Vec3::Forward();
  const Vec3 t = inverse * (eye * -1.0f);
  const GLfloat view[16] = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, t.x, t.y, t.z, 1};
  glMultMatrixf(view);
}

void SceneRenderer::DrawMeshes(World& world) {
  for (MeshRenderer* renderer : world.FindComponents<MeshRenderer>()) {
    if (!renderer->IsLive()) continue;
    const MeshFilter* filter = renderer->object().GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh) continue;
    const Mesh& mesh = *filter->sharedMesh;
    const Transform& t = renderer->transform();
    glPushMatrix();
    MultPose(t.Position(), t.Rotation(), t.LossyScale());
    SetColor(renderer->material.color);
    TriangleList(mesh.vertices, mesh.triangles);
    glPopMatrix();
  }
}

void SceneRenderer::DrawColliders(World& world) {
  for (Collider* collider : world.FindComponents<Collider>()) {
    if (!collider->IsLive() || collider->isTrigger) continue;
    Object& object = collider->object();
    if (object.GetComponent<MeshRenderer>()) continue;  // the mesh shows it
    const Transform& t = object.transform;
    glPushMatrix();
    if (auto* wheel = dynamic_cast<WheelCollider*>(collider)) {
      Vec3 position;
      Quat rotation;
      wheel->GetWorldPose(position, rotation);
      MultPose(position, rotation, Vec3::One());
      SetRgba(0.12f, 0.12f, 0.12f, 1);
      Wheel(wheel->radius);
      glPopMatrix();
      continue;
    }
    MultPose(t.Position(), t.Rotation(), t.LossyScale());
    const bool moving = collider->attachedRigidBody() != nullptr;
    if (moving) {
      SetRgba(0.80f, 0.45f, 0.20f, 1);
    } else {
      SetRgba(0.62f, 0.62f, 0.60f, 1);
    }
    if (auto* box = dynamic_cast<BoxCollider*>(collider)) {
      Box(box->center, box->size);
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(collider)) {
      Ellipsoid(sphere->center, Vec3::One() * sphere->radius);
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(collider)) {
      Vec3 radii = Vec3::One() * capsule->radius;
      const float half = std::max(capsule->radius, capsule->height * 0.5f);
      if (capsule->direction == 0) radii.x = half;
      if (capsule->direction == 1) radii.y = half;
      if (capsule->direction == 2) radii.z = half;
      Ellipsoid(capsule->center, radii);
    } else if (dynamic_cast<PlaneCollider*>(collider)) {
      Plane();
    } else if (auto* field = dynamic_cast<HeightFieldCollider*>(collider)) {
      HeightField(*field);
    } else if (auto* mesh = dynamic_cast<MeshCollider*>(collider)) {
      TriangleList(mesh->Vertices(), mesh->Indices());
    }
    glPopMatrix();
  }
}

}  // namespace roam
