// Pictures of tiny worlds: each checks what must be on screen, where the world puts it.
#include <gtest/gtest.h>

#include "characters/character_prefabs.h"
#include "characters/player.h"
#include "gl_test_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_settings.h"
#include "platform/render/trail_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace roam::testing {
namespace {

using namespace roam::platform;

int Brightness(FrameCapture::Pixel p) {
  return p.r + p.g + p.b;
}

// Helpers for building and measuring scenes. Tests that loop over cases call SetUp and TearDown
// themselves, so each case starts with a new world and renderer while the hidden window stays.
class SceneRendererTest : public GlTest {
 protected:
  // Has a collider but no mesh, so these tests also rely on the renderer showing bare colliders.
  Object& Block(const char* name, Vec3 position, Vec3 size, int layer = 0) {
    Object& o = world->CreateObject(name);
    o.transform.SetPosition(position);
    o.AddComponent<BoxCollider>().size = size;
    o.SetLayer(layer);
    return o;
  }
  // A box drawn by a mesh renderer in a colour of its own.
  Object& Painted(const char* name, Vec3 position, Vec3 size, Color color, int layer = 0) {
    Object& o = world->CreateObject(name);
    o.transform.SetPosition(position);
    o.transform.SetLocalScale(size);
    auto cube = std::make_shared<Mesh>();
    // The three low bits of i choose the sides for x, y and z: i = 5 is binary 101, the corner
    // (0.5, -0.5, 0.5). The cube has edges of 1, so the object's scale is its size.
    for (int i = 0; i < 8; ++i) {
      cube->vertices.push_back(
          Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
    }
    // Two triangles for each side, in the order -z, +z, -y, +y, -x, +x, with corners ordered so
    // that the cross product of the edges points outward. A changed order would turn faces inside
    // out.
    cube->triangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                       2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    o.AddComponent<MeshFilter>().sharedMesh = cube;
    o.AddComponent<MeshRenderer>().material.color = color;
    o.SetLayer(layer);
    return o;
  }
  // Counts pixels in a box of the picture that pass a test.
  template <class Test>
  static int Count(const FrameCapture& picture, int x0, int y0, int x1, int y1, Test test) {
    // The far edges x1 and y1 are left out, so a box from 0 to the width and height covers the
    // picture exactly.
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += test(picture.At(x, y)) ? 1 : 0;
    }
    return n;
  }
};

TEST_F(SceneRendererTest, TheSunCastsABlockShadowOnTheGroundUnlessQualityTurnsShadowsOff) {
  for (const int quality : {0, 3}) {
    SCOPED_TRACE(quality);
    SetUp();
    // Straight down, so the shadow lies right beneath the roof and its place needs no working out.
    world->GetService<RenderSettings>().sunDirection = Vec3(0, -1, 0);
    world->GetService<QualitySettings>().SetQualityLevel(quality);
    Block("Ground", Vec3(0, -0.5f, 0), Vec3(60, 1, 60));
    Block("Roof", Vec3(0, 3, 0), Vec3(3, 0.5f, 3));
    // High enough to see the ground well, yet the sight line to the shaded point passes under the
    // roof: at the roof's front edge, z = -1.5, it is about 1.2 high, and the roof's underside is
    // at 2.75.
    Camera& eye = CameraAt(Vec3(0, 9, -14), Vec3(0, 0, 0));
    const FrameCapture picture = Picture();
    const auto [sx, sy] = PixelOf(eye, Vec3(0, 0, 0.5f));  // under the roof
    const auto [lx, ly] = PixelOf(eye, Vec3(6, 0, 0.5f));  // open ground beside it
    const int shaded = Brightness(picture.At(sx, sy));
    const int lit = Brightness(picture.At(lx, ly));
    if (quality > 0) {
      // Asks in whole numbers for less than 70% of the lit brightness: with 400 in the light, the
      // shade must stay below 280.
      EXPECT_LT(shaded * 10, lit * 7) << "shadow " << shaded << " vs lit " << lit;
    } else {
      EXPECT_NEAR(shaded, lit, 12);
    }
    TearDown();
  }
}

TEST_F(SceneRendererTest, CamerasDrawInDepthOrderIntoTheirRectsWithTheirOwnMasks) {
  struct Case {
    float minimapDepth;
    bool minimapShows;
  };
  // The main camera keeps its default depth, and the minimap goes once below it and once above it.
  for (const Case c : {Case{-1, false}, Case{1, true}}) {
    SCOPED_TRACE(c.minimapDepth);
    SetUp();
    constexpr int kMapLayer = 5;
    Painted("Marker", Vec3(0, 0, 0), Vec3(8, 1, 8), Color::Red(), kMapLayer);
    Camera& main = CameraAt(Vec3(0, 3, -20), Vec3(0, 0, 0), "Main");
    main.clearFlags = CameraClearFlags::SolidColor;
    main.backgroundColor = Color(0, 0, 1);
    // Every layer except the map's, while the minimap below gets that layer alone. This makes the
    // marker a sign of which camera drew a pixel.
    main.cullingMask = ~(1 << kMapLayer);
    // The small 0.01 in z keeps the view from being exactly vertical, where a look rotation has no
    // heading to choose.
    Camera& map = CameraAt(Vec3(0, 50, 0), Vec3(0, 0, 0.01f), "Minimap");
    map.orthographic = true;
    // Half the height of the view, so 12 units from top to bottom and 16 across in a 96 by 72
    // pixel area. The 8 by 8 marker fills 64 of 192, a third, which is why more than a quarter is
    // asked for below.
    map.orthographicSize = 6;
    // Camera rects count from the bottom left and the picture from the top left, so y = 0.7 here
    // is row 0 of the picture.
    map.rect = Rect(0.7f, 0.7f, 0.3f, 0.3f);
    map.depth = c.minimapDepth;
    map.cullingMask = 1 << kMapLayer;
    map.clearFlags = CameraClearFlags::SolidColor;
    map.backgroundColor = Color(0, 1, 0);
    const FrameCapture picture = Picture();

    auto marker = [](FrameCapture::Pixel p) { return p.r > 90 && p.r > p.b + 40 && p.g < p.r; };
    auto mapGround = [](FrameCapture::Pixel p) { return p.g > 200 && p.r < 60 && p.b < 60; };
    // The minimap is the top-right 30% of the picture.
    const int mapX = static_cast<int>(kWidth * 0.7f) + 2, mapY = 2;
    // Two pixels are left off on each side, so rounding at the minimap's edge cannot bring in the
    // main camera's colours.
    const int mapW = static_cast<int>(kWidth * 0.3f) - 4,
              mapH = static_cast<int>(kHeight * 0.3f) - 4;
    const int inMap = Count(picture, mapX, mapY, mapX + mapW, mapY + mapH, marker);
    const int mapBackground = Count(picture, mapX, mapY, mapX + mapW, mapY + mapH, mapGround);
    // The lower half of the picture lies clear of the minimap, so a marker pixel there can only be
    // the main camera's doing.
    const int outside = Count(picture, 0, kHeight / 2, kWidth, kHeight, marker);
    EXPECT_EQ(outside, 0) << "the main camera does not draw the map layer";
    if (c.minimapShows) {
      EXPECT_GT(inMap, mapW * mapH / 4);
      EXPECT_GT(mapBackground, 0);
    } else {
      // Drawn later, the main camera clears its whole rect, and that takes the minimap with it.
      EXPECT_EQ(inMap + mapBackground, 0) << "the main camera drew over the minimap";
    }
    TearDown();
  }
}

TEST_F(SceneRendererTest, ALineIsDrawnInItsColourAlongItsPath) {
  Camera& eye = CameraAt(Vec3(0, 1, -8), Vec3(0, 1, 0));
  eye.clearFlags = CameraClearFlags::SolidColor;
  eye.backgroundColor = Color::Black();
  auto& rope = world->CreateObject("Rope").AddComponent<LineRenderer>();
  rope.SetPositions({Vec3(-3, 0, 0), Vec3(3, 2, 0)});
  rope.SetWidth(0.15f);
  rope.startColor = rope.endColor = Color(1, 0, 1);
  const FrameCapture picture = Picture();
  auto magenta = [](FrameCapture::Pixel p) { return p.r > 180 && p.b > 180 && p.g < 80; };
  // Ten points from 0.05 to 0.95 of the way, keeping off the two ends. At t = 0.5 the line is at
  // (0, 1).
  for (float t = 0.05f; t < 1; t += 0.1f) {
    const auto [x, y] = PixelOf(eye, Vec3(-3 + 6 * t, 2 * t, 0));
    EXPECT_TRUE(magenta(picture.At(x, y))) << "at " << t;
    // Far enough off to be clear of the line: 0.6 above it, against half a width of 0.075.
    const auto [ox, oy] = PixelOf(eye, Vec3(-3 + 6 * t, 2 * t + 0.6f, 0));
    EXPECT_FALSE(magenta(picture.At(ox, oy))) << "above the line at " << t;
  }
}

TEST_F(SceneRendererTest, ATrailFollowsWhereItsObjectWentAndThinsTowardItsOldestPoint) {
  Camera& eye = CameraAt(Vec3(0, 0, -10), Vec3(0, 0, 0));
  eye.clearFlags = CameraClearFlags::SolidColor;
  eye.backgroundColor = Color::Black();
  Object& jet = world->CreateObject("Jet");
  jet.transform.SetPosition(Vec3(-4, 0, 0));
  auto& trail = jet.AddComponent<TrailRenderer>();
  trail.startWidth = 0.6f;
  trail.endWidth = 0.05f;
  trail.startColor = Color(0, 1, 1);
  trail.endColor = Color(0, 1, 1);
  for (int i = 0; i < 40; ++i) {
    // Moves the jet by hand, 0.2 each frame from -4 to 3.8, with a frame run after each move so
    // that the trail can note the place.
    jet.transform.SetPosition(Vec3(-4 + 0.2f * i, 0, 0));
    world->Frame(0.02f);
  }
  const FrameCapture picture = Picture();
  auto cyan = [](FrameCapture::Pixel p) { return p.g > 150 && p.b > 150 && p.r < 80; };
  // Along the way it went, and wide near the object, narrow at the start.
  for (float x = -3.5f; x < 3.6f; x += 1) {
    const auto [px, py] = PixelOf(eye, Vec3(x, 0, 0));
    EXPECT_TRUE(cyan(picture.At(px, py))) << x;
  }
  // The trail's half width is 0.3 at the object and 0.025 at the oldest point, so a spot 0.22 off
  // the centre line is inside near the jet and outside near the start.
  const auto [nx, ny] = PixelOf(eye, Vec3(3.6f, 0.22f, 0));
  const auto [ox, oy] = PixelOf(eye, Vec3(-3.6f, 0.22f, 0));
  EXPECT_TRUE(cyan(picture.At(nx, ny))) << "wide by the object";
  EXPECT_FALSE(cyan(picture.At(ox, oy))) << "thin at the oldest point";
}

TEST_F(SceneRendererTest, ParticlesShowWhereTheyAreBlendedAsTheirSystemSays) {
  for (const bool additive : {false, true}) {
    SCOPED_TRACE(additive);
    SetUp();
    Camera& eye = CameraAt(Vec3(0, 0, -6), Vec3(0, 0, 0));
    eye.clearFlags = CameraClearFlags::SolidColor;
    eye.backgroundColor = Color(0.2f, 0.2f, 0.2f);
    Object& emitter = world->CreateObject("Sparks");
    auto& sparks = emitter.AddComponent<ParticleSystem>();
    // Without speed the particles stay piled up on the emitter, so the pixel at its centre is sure
    // to show them.
    sparks.startSpeed = 0;
    sparks.startSize = 1.5f;
    sparks.emissionRateOverTime = 20;
    sparks.startColor = Color(1, 0.5f, 0, 0.8f);
    sparks.additive = additive;
    const FrameCapture picture = Picture(0.5f);
    // Without particles the colour checks would say nothing about blending, so the test stops
    // here.
    ASSERT_GT(sparks.ParticleCount(), 0);
    const auto [x, y] = PixelOf(eye, Vec3(0, 0, 0));
    const FrameCapture::Pixel centre = picture.At(x, y);
    EXPECT_GT(centre.r, 200);
    // Holds for both modes for different reasons: paint pushes the grey's blue toward 0, while
    // added light without blue leaves it at about 51.
    EXPECT_LT(centre.b, 60) << "the orange covers the grey";
    // Additive light adds to the grey behind; paint mixes over it.
    if (additive) {
      // Paint can bring green no further than the particle's own half, about 128, so a value above
      // 150 shows that light was added.
      EXPECT_GT(centre.g, 150);
    }
    const FrameCapture::Pixel away = picture.At(x + 80, y);
    // The background is grey, with equal channels, whereas an orange particle would pull red and
    // blue apart.
    EXPECT_NEAR(away.r, away.b, 4) << "only the background far from the emitter";
    TearDown();
  }
}

TEST_F(SceneRendererTest, WorldSpaceCanvasShowsItsWidgetsInTheSceneHiddenByWhatStandsBefore) {
  for (const bool wall : {true, false}) {
    SCOPED_TRACE(wall);
    SetUp();
    Camera& eye = CameraAt(Vec3(0, 2, -6), Vec3(0, 2, 0));
    eye.clearFlags = CameraClearFlags::SolidColor;
    eye.backgroundColor = Color::Black();
    Object& board = world->CreateObject("PriceBoard");
    board.transform.SetPosition(Vec3(0, 2, 0));
    // Turns canvas units into world units: 200 by 100 becomes 4 by 2. Centred at height 2, the
    // board reaches from (-2, 1) to (2, 3), the corners measured below.
    board.transform.SetLocalScale(Vec3::One() * 0.02f);
    auto& canvas = board.AddComponent<Canvas>();
    canvas.renderMode = CanvasRenderMode::WorldSpace;
    board.AddComponent<RectTransform>().sizeDelta = Vec2(200, 100);
    Object& back = world->CreateObject("Back", &board);
    back.AddComponent<RectTransform>().Stretch();
    back.AddComponent<Image>().color = Color(0, 0, 0.8f);
    Object& label = world->CreateObject("Price", &board);
    label.AddComponent<RectTransform>().Stretch();
    auto& text = label.AddComponent<Text>();
    text.text = "8,888";
    text.fontSize = 50;
    text.color = Color::White();
    text.alignment = TextAnchor::MiddleCenter;
    // Halfway between the eye and the board, and larger than the board's outline at that distance,
    // so it has to hide all of it.
    if (wall) Block("Wall", Vec3(0, 2, -3), Vec3(6, 4, 0.2f));
    const FrameCapture picture = Picture();
    const auto [x0, y0] = PixelOf(eye, Vec3(-2, 3, 0));
    const auto [x1, y1] = PixelOf(eye, Vec3(2, 1, 0));
    const int blue = Count(picture, x0, y0, x1, y1,
                           [](FrameCapture::Pixel p) { return p.b > 150 && p.r < 60 && p.g < 60; });
    const int white = Count(picture, x0, y0, x1, y1, [](FrameCapture::Pixel p) {
      return p.r > 200 && p.g > 200 && p.b > 200;
    });
    if (wall) {
      EXPECT_EQ(blue + white, 0);
    } else {
      // The background must fill more than half of the board, since the letters cover a part of
      // it.
      EXPECT_GT(blue, (x1 - x0) * (y1 - y0) / 2) << "the board's background";
      EXPECT_GT(white, 50) << "the price";
      // The text sits in the middle of the board, not at its edges.
      EXPECT_EQ(Count(picture, x0, y0, x1, y0 + 6, [](FrameCapture::Pixel p) { return p.r > 200; }),
                0);
    }
    TearDown();
  }
}

TEST_F(SceneRendererTest, FogHidesFarThingsInItsColour) {
  auto& settings = world->GetService<RenderSettings>();
  settings.fog = true;
  settings.fogMode = FogMode::Linear;
  // The fog grows evenly from 5 to 40 units. The near block's face at 2.5 is before its start, and
  // the far one's at 59.5 is past its end and so takes the fog's colour entirely.
  settings.fogStartDistance = 5;
  settings.fogEndDistance = 40;
  settings.fogColor = Color(1, 0, 0);
  Camera& eye = CameraAt(Vec3(0, 1, 0), Vec3(0, 1, 10));
  eye.clearFlags = CameraClearFlags::SolidColor;
  Block("Near", Vec3(-1.5f, 1, 3), Vec3(1, 1, 1));
  // Set off to the side so that the near block does not stand in the line of sight to it.
  Block("Far", Vec3(12, 1, 60), Vec3(8, 8, 1));
  const FrameCapture picture = Picture();
  const auto [nx, ny] = PixelOf(eye, Vec3(-1.5f, 1, 2.5f));
  const auto [fx, fy] = PixelOf(eye, Vec3(12, 1, 59.5f));
  const FrameCapture::Pixel near = picture.At(nx, ny), far = picture.At(fx, fy);
  // A block without fog has nearly equal channels, and red fog would lift red above green.
  EXPECT_NEAR(near.r, near.g, 30) << "grey, before the fog starts";
  EXPECT_GT(far.r, 240);
  EXPECT_LT(far.g, 15);
}

// A character that falls limp (knocked down, or dead) is still drawn where its body lies,
// and its walking capsule, left standing by a death, is not.
TEST_F(SceneRendererTest, ALimpCharacterShowsItsBodyOnTheGroundNotItsCapsule) {
  for (const bool dead : {false, true}) {
    SCOPED_TRACE(dead ? "dead" : "knocked down");
    SetUp();
    // The lowest level draws no shadows, so none can darken the colours counted below.
    world->GetService<QualitySettings>().SetQualityLevel(0);
    Block("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
    Camera& eye = CameraAt(Vec3(0, 6, -6), Vec3(0, 0, 0));
    eye.clearFlags = CameraClearFlags::SolidColor;
    eye.backgroundColor = Color::Black();
    Object& root = BuildPlayerCharacter(*world);
    root.transform.SetPosition(Vec3(0, 1, 0));
    Player& player = *root.GetComponent<Player>();
    // The picture is thrown away; the call is there to run half a second, so the character has
    // started and stands before it is made to fall.
    Picture(0.5f);  // standing
    if (dead) {
      // Two ways to the same limp body: death through the health value, and a knockdown through
      // the flag.
      player.Health = 0;
    } else {
      player.IsRagdoll = true;
    }
    const FrameCapture picture = Picture(0.8f);  // fallen, not yet up again
    // Told apart by colour: clearly blue for the shirt, clearly red with little blue for the
    // capsule. Grey has equal channels and so matches neither, which allows the whole picture to
    // be counted.
    auto shirt = [](FrameCapture::Pixel p) { return p.b > 120 && p.b > p.r + 50; };
    auto capsule = [](FrameCapture::Pixel p) { return p.r > 120 && p.b * 2 < p.r; };
    EXPECT_GT(Count(picture, 0, 0, kWidth, kHeight, shirt), 20) << "the body lies there";
    EXPECT_EQ(Count(picture, 0, 0, kWidth, kHeight, capsule), 0) << "no bare capsule";
    TearDown();
  }
}

}  // namespace
}  // namespace roam::testing
