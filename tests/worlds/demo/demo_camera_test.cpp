#include <gtest/gtest.h>

#include <string>

#include "characters/the_cam.h"
#include "demo_world_fixture.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"

namespace roam::testing {
namespace {

using namespace roam::platform;

class DemoCamera : public DemoWorld {
 protected:
  void SetUp() override {
    DemoWorld::SetUp();
    Run(0.5f);
    car = &Landmark("DemoCar");
    ASSERT_TRUE(Board(*car));
    camera = Camera::Main(*world);
    ASSERT_NE(camera, nullptr);
  }

  bool OnCar(const Object* hit) const { return hit && hit->transform.IsChildOf(*car); }

  // What the player must see: an eye outside every wall and the ground, the car on the
  // screen, and nothing solid between the two; a tap on the car reaches the car.
  void ExpectTheCarInClearView(const std::string& when) {
    SCOPED_TRACE(when);
    const PhysicsWorld& physics = PhysicsWorld::Of(*world);
    const Vec3 eye = camera->transform().Position();
    for (const Collider* inside : physics.OverlapSphere(eye, camera->nearClipPlane)) {
      const RigidBody* body = inside->object().GetComponentInParent<RigidBody>();
      EXPECT_TRUE(body && !body->isKinematic)
          << "the eye at " << eye << " is inside " << inside->object().name;
    }
    const Vec3 onScreen = camera->WorldToViewportPoint(car->transform.Position());
    EXPECT_GT(onScreen.z, 0);
    EXPECT_TRUE(onScreen.x > 0.1f && onScreen.x < 0.9f && onScreen.y > 0.1f && onScreen.y < 0.9f)
        << "the car shows at " << onScreen;
    const Vec3 tap = camera->WorldToScreenPoint(car->transform.Position());
    const Ray ray = camera->ScreenPointToRay(Vec2(tap.x, tap.y));
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(ray.origin, ray.direction, hit, 100, kDefaultRaycastLayers,
                                QueryTriggers::Ignore));
    EXPECT_TRUE(OnCar(hit.object)) << "a tap on the car meets " << hit.object->name;
  }

  Object* car = nullptr;
  Camera* camera = nullptr;
};

TEST_F(DemoCamera, TheCarStaysInViewStandingDrivingIntoTheWallAndAfterATeleport) {
  ExpectTheCarInClearView("standing where it was parked");

  world->input().SetAxisOverride("Vertical", 1);
  Run(5);
  ExpectTheCarInClearView("at speed");
  Run(3);
  world->input().SetAxisOverride("Vertical", 0);
  ASSERT_GT(car->transform.Position().z, -46) << "the car has not reached the wall";
  for (int i = 0; i < 5; ++i) {
    Run(0.4f);
    ExpectTheCarInClearView("after the crash, frame " + std::to_string(i));
  }

  // Taken across the world, turned round, as a challenge start or a tow does.
  car->transform.SetPositionAndRotation(Vec3(-60, 2.6f, -240), Quat::Euler(0, 270, 0));
  Run(1);
  ExpectTheCarInClearView("after the teleport");
}

}  // namespace
}  // namespace roam::testing
