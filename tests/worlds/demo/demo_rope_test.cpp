#include "worlds/demo/demo_rope.h"

#include <gtest/gtest.h>

#include "demo_world_fixture.h"
#include "platform/render/camera.h"
#include "vehicles/grapple_detect.h"
#include "vehicles/grappling_hook.h"

namespace roam::testing {
namespace {

using namespace roam::platform;

TEST_F(DemoWorld, ATapOnThePostThroughTheMainCameraAimsTheHookAtIt) {
  Run(1);
  GrapplingHook& hook = *Landmark("GrappleHook").GetComponent<GrapplingHook>();
  ASSERT_TRUE(hook.TheP);
  EXPECT_FALSE(hook.Anchored());
  const Camera* camera = Camera::Main(*world);
  ASSERT_NE(camera, nullptr);
  Object& post = Landmark("GrapplePost");
  const Vec3 screen = camera->WorldToScreenPoint(post.transform.Position() + Vec3(0, 2, 0));
  PointerPress press;
  press.camera = camera;
  press.screenPoint = Vec2(screen.x, screen.y);
  post.GetComponent<GrappleDetect>()->OnPress(press);
  ASSERT_TRUE(hook.Anchored());
  EXPECT_LT((hook.TargetPos->transform.Position() - post.transform.Position()).Magnitude(), 4);
  EXPECT_EQ(hook.TheObjectPull.Get(), &post);
}

}  // namespace
}  // namespace roam::testing
