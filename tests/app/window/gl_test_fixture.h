#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/window/frame_capture.h"
#include "app/window/gl_window.h"
#include "app/window/scene_renderer.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"

namespace roam::testing {

// A hidden window and a tiny world drawn into it: tests build the scene, draw one frame
// and look at the picture.
class GlTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

  static void SetUpTestSuite() {
    window_ = std::make_unique<GlWindow>("test", kWidth, kHeight, false);
  }
  static void TearDownTestSuite() { window_.reset(); }

  void SetUp() override {
    ASSERT_TRUE(window_->Ok()) << window_->Error();
    platform::WorldOptions options;
    options.device.screenWidth = kWidth;
    options.device.screenHeight = kHeight;
    world = std::make_unique<platform::World>(std::move(options));
    platform::InstallEngineServices(*world);
    renderer = std::make_unique<SceneRenderer>();
  }
  void TearDown() override {
    renderer.reset();
    world.reset();
  }

  platform::Camera& CameraAt(platform::Vec3 position, platform::Vec3 lookAt,
                             const char* name = "Eye") {
    platform::Object& o = world->CreateObject(name);
    o.transform.SetPositionAndRotation(position, platform::Quat::LookRotation(lookAt - position));
    return o.AddComponent<platform::Camera>();
  }

  // Runs the world for a while (so components start and effects advance), draws it and
  // reads the picture back. ROAM_TEST_PICTURES=folder keeps the pictures to look at.
  FrameCapture Picture(float seconds = 0.02f) {
    for (float t = 0; t < seconds; t += 0.02f) world->Frame(0.02f);
    renderer->Draw(*world, kWidth, kHeight);
    FrameCapture capture = FrameCapture::Read(kWidth, kHeight);
    if (const char* folder = std::getenv("ROAM_TEST_PICTURES")) {
      capture.SavePng(std::string(folder) + "/" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
    }
    return capture;
  }

  // Where a world point shows in the picture (top-left origin), as the camera sees it.
  static std::pair<int, int> PixelOf(const platform::Camera& camera, platform::Vec3 point) {
    const platform::Vec3 screen = camera.WorldToScreenPoint(point);
    return {static_cast<int>(screen.x), kHeight - 1 - static_cast<int>(screen.y)};
  }

  std::unique_ptr<platform::World> world;
  std::unique_ptr<SceneRenderer> renderer;

 private:
  static inline std::unique_ptr<GlWindow> window_;
};

}  // namespace roam::testing
