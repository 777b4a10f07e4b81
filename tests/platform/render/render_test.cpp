#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/color_grading.h"
#include "platform/render/effects_system.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_settings.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam::platform {
namespace {

constexpr float kDt = 0.02f;

WorldOptions Screen(int width, int height) {
  WorldOptions options;
  options.device.screenWidth = width;
  options.device.screenHeight = height;
  return options;
}

struct RenderTest : ::testing::Test {
  World world{Screen(1920, 1080)};

  void Run(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) world.Frame(kDt);
  }
  Camera& CameraAt(Vec3 position, Vec3 euler, const char* name = "Cam") {
    Object& o = world.CreateObject(name);
    o.transform.SetPositionAndRotation(position, Quat::Euler(euler));
    return o.AddComponent<Camera>();
  }
};

TEST_F(RenderTest, ScreenAndWorldPointsRoundTrip) {
  Camera& perspective = CameraAt(Vec3(3, 2, -10), Vec3(10, 30, 0));
  Camera& map = CameraAt(Vec3(40, 1000, -20), Vec3(90, 0, 0), "Map");  // looking straight down
  map.orthographic = true;
  map.orthographicSize = 300;
  for (Camera* camera : {&perspective, &map}) {
    for (const Vec3 screen :
         {Vec3(960, 540, 5), Vec3(0, 0, 0.5f), Vec3(1920, 1080, 200), Vec3(100, 900, 50)}) {
      const Vec3 world = camera->ScreenToWorldPoint(screen);
      const Vec3 back = camera->WorldToScreenPoint(world);
      EXPECT_LT(Distance(back, screen), 1e-2f) << camera->object().name << " " << screen;
    }
  }
  // The centre of the screen lies on the forward axis at the given depth.
  EXPECT_LT(Distance(perspective.ScreenToWorldPoint(Vec3(960, 540, 10)),
                     Vec3(3, 2, -10) + perspective.transform().Forward() * 10),
            1e-3f);
  // A map tap at depth 50 lands 50 m below the camera; the edges of the view are
  // orthographicSize away vertically, times the aspect ratio sideways.
  EXPECT_LT(Distance(map.ScreenToWorldPoint(Vec3(960, 540, 50)), Vec3(40, 950, -20)), 1e-3f);
  EXPECT_LT(Distance(map.ScreenToWorldPoint(Vec3(960, 1080, 50)), Vec3(40, 950, 280)), 1e-2f);
  EXPECT_LT(Distance(map.ScreenToWorldPoint(Vec3(1920, 540, 50)),
                     Vec3(40 + 300 * 16.0f / 9.0f, 950, -20)),
            1e-2f);
}

TEST_F(RenderTest, PerspectiveScreenPointsFollowTheFieldOfView) {
  Camera& camera = CameraAt(Vec3(), Vec3());
  camera.fieldOfView = 90;  // the top edge of the screen is as high as it is far
  const Vec3 top = camera.WorldToScreenPoint(Vec3(0, 10, 10));
  EXPECT_NEAR(top.x, 960, 1e-2f);
  EXPECT_NEAR(top.y, 1080, 1e-2f);
  EXPECT_NEAR(top.z, 10, 1e-4f);
  const Vec3 right = camera.WorldToScreenPoint(Vec3(10 * 16.0f / 9.0f, 0, 10));
  EXPECT_NEAR(right.x, 1920, 1e-2f);
  EXPECT_LT(camera.WorldToScreenPoint(Vec3(0, 0, -5)).z, 0);  // behind the camera

  const Ray ray = camera.ScreenPointToRay(Vec2(960, 1080));
  EXPECT_LT(Angle(ray.direction, Vec3(0, 1, 1)), 0.01f);
  EXPECT_NEAR(ray.origin.z, camera.nearClipPlane, 1e-4f);

  // A camera drawing into the right half of the screen maps into that half.
  camera.rect = Rect(0.5f, 0, 0.5f, 1);
  EXPECT_NEAR(camera.WorldToScreenPoint(Vec3(0, 0, 10)).x, 1440, 1e-2f);
  EXPECT_NEAR(camera.Aspect(), 960.0f / 1080.0f, 1e-5f);

  camera.orthographic = true;
  EXPECT_LT(Angle(camera.ScreenPointToRay(Vec2(1900, 100)).direction, Vec3::Forward()), 0.01f);
}

TEST_F(RenderTest, MainCameraIsTheFirstLiveOneTaggedMainCamera) {
  EXPECT_EQ(Camera::Main(world), nullptr);
  Camera& untagged = CameraAt(Vec3(), Vec3(), "Map");
  Camera& first = CameraAt(Vec3(), Vec3(), "First");
  Camera& second = CameraAt(Vec3(), Vec3(), "Second");
  first.object().tag = second.object().tag = "MainCamera";
  EXPECT_EQ(Camera::Main(world), &first);
  first.SetEnabled(false);
  EXPECT_EQ(Camera::Main(world), &second);
  second.object().SetActive(false);
  EXPECT_EQ(Camera::Main(world), nullptr);
  (void)untagged;
}

TEST_F(RenderTest, ParticleCountFollowsEmission) {
  Object& dust = world.CreateObject("Dust");
  auto& particles = dust.AddComponent<ParticleSystem>();
  particles.emissionRateOverTime = 30;
  particles.startLifetime = 2;
  Run(4);  // settled: rate × lifetime alive
  EXPECT_TRUE(particles.IsPlaying());
  EXPECT_NEAR(particles.ParticleCount(), 60, 2);

  particles.emissionRateOverTime = 10;
  Run(3);
  EXPECT_NEAR(particles.ParticleCount(), 20, 2);

  // Simulation speed scales time: at 0 nothing moves, is born or dies.
  particles.simulationSpeed = 0;
  const int frozen = particles.ParticleCount();
  const Vec3 where = particles.Particles().front().position;
  Run(3);
  EXPECT_EQ(particles.ParticleCount(), frozen);
  EXPECT_EQ(particles.Particles().front().position, where);
  particles.simulationSpeed = 2;  // twice as fast: the same settled count, sooner
  Run(1.5f);
  EXPECT_NEAR(particles.ParticleCount(), 20, 2);
  particles.simulationSpeed = 1;

  // Pausing the game freezes them too; stopping lets the living ones fade out.
  world.SetTimeScale(0);
  Run(3);
  EXPECT_NEAR(particles.ParticleCount(), 20, 2);
  world.SetTimeScale(1);
  particles.Stop();
  EXPECT_FALSE(particles.IsPlaying());
  EXPECT_GT(particles.ParticleCount(), 0);
  Run(2.1f);
  EXPECT_EQ(particles.ParticleCount(), 0);

  // Switching the object off clears them; on again plays from the start.
  particles.Play();
  Run(1);
  dust.SetActive(false);
  EXPECT_EQ(particles.ParticleCount(), 0);
  dust.SetActive(true);
  EXPECT_TRUE(particles.IsPlaying());
}

TEST_F(RenderTest, ParticlesLeaveAlongTheEmitterForwardAndOneTimeBurstsEnd) {
  Object& wake = world.CreateObject("Wake");
  wake.transform.SetPositionAndRotation(Vec3(5, 0, 0), Quat::Euler(0, 90, 0));  // facing +x
  Object& spray = world.CreateObject("Spray", &wake);
  auto& parent = wake.AddComponent<ParticleSystem>();
  auto& child = spray.AddComponent<ParticleSystem>();
  parent.playOnAwake = child.playOnAwake = false;
  parent.coneAngle = 0;
  parent.looping = false;
  parent.duration = 0.5f;
  parent.startLifetime = 1;
  parent.emissionRateOverTime = 20;
  world.Frame(kDt);
  EXPECT_FALSE(parent.IsPlaying());

  parent.Play();  // with its children
  EXPECT_TRUE(child.IsPlaying());
  Run(0.5f);
  EXPECT_NEAR(parent.ParticleCount(), 10, 1);
  for (const auto& p : parent.Particles()) {
    EXPECT_NEAR(p.position.z, 0, 1e-4f);
    EXPECT_GE(p.position.x, 5);
  }
  EXPECT_FALSE(parent.IsEmitting());
  Run(1.1f);
  EXPECT_EQ(parent.ParticleCount(), 0);
  EXPECT_FALSE(parent.IsPlaying());
  EXPECT_TRUE(child.IsPlaying());  // a looping child goes on
}

TEST_F(RenderTest, TrailsLayPointsAsTheyMoveAndForgetOldOnes) {
  Object& wheel = world.CreateObject("Wheel");
  auto& trail = wheel.AddComponent<TrailRenderer>();
  trail.time = 0.5f;
  trail.minVertexDistance = 0.5f;
  for (int i = 0; i < 10; ++i) {
    wheel.transform.SetPosition(Vec3(0, 0, 0.2f * static_cast<float>(i)));
    world.Frame(0.1f);
  }
  // Moving 0.2 per frame lays a point every third frame; those older than 0.5 s are gone.
  ASSERT_GE(trail.PositionCount(), 1);
  EXPECT_LE(trail.PositionCount(), 3);
  EXPECT_GT(trail.GetPosition(0).z, 0.8f);
  trail.emitting = false;
  world.Frame(0.6f);
  EXPECT_EQ(trail.PositionCount(), 0);
}

TEST_F(RenderTest, LinePointsAreKeptInRange) {
  auto& rope = world.CreateObject("Rope").AddComponent<LineRenderer>();
  rope.SetPositionCount(2);
  rope.SetPosition(1, Vec3(0, 5, 0));
  rope.SetPosition(7, Vec3(9, 9, 9));  // out of range: ignored
  EXPECT_EQ(rope.PositionCount(), 2);
  EXPECT_EQ(rope.GetPosition(1), Vec3(0, 5, 0));
  EXPECT_EQ(rope.GetPosition(7), Vec3());
  rope.SetPositionCount(-1);
  EXPECT_EQ(rope.PositionCount(), 0);

  rope.useWorldSpace = false;
  rope.transform().SetPosition(Vec3(1, 0, 0));
  rope.SetPositions({Vec3(0, 1, 0)});
  EXPECT_EQ(rope.WorldPosition(0), Vec3(1, 1, 0));
  std::string error;
  ASSERT_TRUE(Describe(rope).FindProperty("width")->set(Value(0.1f), error));
  EXPECT_FLOAT_EQ(rope.endWidth, 0.1f);
}

TEST_F(RenderTest, MeshNormalsBoundsAndSharedCopies) {
  // A flat 2 × 2 quad in the ground plane, wound to face up, and one stray index.
  auto quad = std::make_shared<Mesh>();
  quad->name = "Water Mesh";
  quad->vertices = {Vec3(0, 0, 0), Vec3(2, 0, 0), Vec3(0, 0, 2), Vec3(2, 0, 2), Vec3(5, 5, 5)};
  quad->triangles = {0, 2, 1, 1, 2, 3};
  quad->RecalculateNormals();
  quad->RecalculateBounds();
  ASSERT_EQ(quad->normals.size(), 5u);
  for (int i = 0; i < 4; ++i) EXPECT_LT(Distance(quad->normals[i], Vec3::Up()), 1e-5f);
  EXPECT_EQ(quad->normals[4], Vec3::Up());  // on no triangle
  EXPECT_EQ(quad->bounds().Min(), Vec3(0, 0, 0));
  EXPECT_EQ(quad->bounds().Max(), Vec3(5, 5, 5));
  EXPECT_TRUE(quad->IsValid());
  quad->triangles.push_back(9);
  EXPECT_FALSE(quad->IsValid());
  quad->RecalculateNormals();  // skips what it cannot use
  quad->triangles.pop_back();

  // Copies of a template share the mesh until one asks for its own.
  Object& a = world.CreateObject("A");
  Object& b = world.CreateObject("B");
  auto& fa = a.AddComponent<MeshFilter>();
  auto& fb = b.AddComponent<MeshFilter>();
  fa.sharedMesh = fb.sharedMesh = quad;
  Mesh& own = fa.mesh();
  own.vertices[0] = Vec3(0, -1, 0);
  EXPECT_EQ(&fa.mesh(), &own);
  EXPECT_EQ(fb.sharedMesh->vertices[0], Vec3(0, 0, 0));
  own.Clear();
  EXPECT_EQ(own.VertexCount(), 0);
  EXPECT_EQ(own.name, "Water Mesh");

  // The renderer's world box follows the object.
  b.transform.SetPosition(Vec3(10, 0, 0));
  const Bounds box = b.AddComponent<MeshRenderer>().WorldBounds();
  EXPECT_EQ(box.Min(), Vec3(10, 0, 0));
  EXPECT_EQ(box.Max(), Vec3(15, 5, 5));
}

TEST_F(RenderTest, QualityFogAndGrading) {
  auto& quality = world.GetService<QualitySettings>();
  EXPECT_EQ(quality.GetQualityLevel(), 3);
  EXPECT_EQ(quality.Levels().size(), 6u);
  for (const auto& [asked, got] :
       {std::pair{5, 5}, std::pair{0, 0}, std::pair{9, 5}, std::pair{-2, 0}}) {
    quality.SetQualityLevel(asked);
    EXPECT_EQ(quality.GetQualityLevel(), got);
  }

  auto& render = world.GetService<RenderSettings>();
  EXPECT_FLOAT_EQ(render.FogAmount(100), 0);  // off
  render.fog = true;
  render.fogMode = FogMode::Linear;
  render.fogStartDistance = 10;
  render.fogEndDistance = 30;
  EXPECT_FLOAT_EQ(render.FogAmount(5), 0);
  EXPECT_FLOAT_EQ(render.FogAmount(20), 0.5f);
  EXPECT_FLOAT_EQ(render.FogAmount(40), 1);
  render.fogMode = FogMode::Exponential;
  EXPECT_GT(render.FogAmount(200), render.FogAmount(100));

  auto& grading = world.CreateObject("Cam").AddComponent<ColorGrading>();
  const Color grey(0.5f, 0.5f, 0.5f, 0.7f);
  grading.postExposure = 0;
  grading.colorFilter = Color::White();
  EXPECT_EQ(grading.Apply(grey), grey);  // grey stays grey under saturation and contrast
  const Color graded = grading.Apply(Color(0.6f, 0.4f, 0.4f));
  EXPECT_GT(graded.r - graded.g, 0.2f);  // more saturated and contrasted than before
  EXPECT_LE(grading.Apply(Color(1, 1, 1)).r, 1);
}

}  // namespace
}  // namespace roam::platform
