#include <gtest/gtest.h>

#include <string>

#include "demo_world_fixture.h"
#include "platform/input/input.h"
#include "platform/math/vec3.h"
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
    camera = Camera::Main(*world);
    ASSERT_NE(camera, nullptr);
  }

  // What the player must see: an eye outside every wall and the ground, the vehicle on the
  // screen, and nothing solid between the two; a tap on the vehicle reaches it.
  void ExpectInClearView(const Object& vehicle, const std::string& when) {
    SCOPED_TRACE(when);
    const PhysicsWorld& physics = PhysicsWorld::Of(*world);
    const Vec3 eye = camera->transform().Position();
    for (const Collider* inside : physics.OverlapSphere(eye, camera->nearClipPlane)) {
      const RigidBody* body = inside->object().GetComponentInParent<RigidBody>();
      EXPECT_TRUE(body && !body->isKinematic)
          << "the eye at " << eye << " is inside " << inside->object().name;
    }
    const Vec3 onScreen = camera->WorldToViewportPoint(vehicle.transform.Position());
    EXPECT_GT(onScreen.z, 0);
    EXPECT_TRUE(onScreen.x > 0.1f && onScreen.x < 0.9f && onScreen.y > 0.1f && onScreen.y < 0.9f)
        << vehicle.name << " shows at " << onScreen;
    const Vec3 tap = camera->WorldToScreenPoint(vehicle.transform.Position());
    const Ray ray = camera->ScreenPointToRay(Vec2(tap.x, tap.y));
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(ray.origin, ray.direction, hit, 100, kDefaultRaycastLayers,
                                QueryTriggers::Ignore));
    EXPECT_TRUE(hit.object->transform.IsChildOf(vehicle))
        << "a tap on " << vehicle.name << " meets " << hit.object->name;
  }

  Camera* camera = nullptr;
};

TEST_F(DemoCamera, TheCarStaysInViewStandingDrivingIntoTheWallAndAfterATeleport) {
  Object* car = &Landmark("DemoCar");
  ASSERT_TRUE(Board(*car));
  ExpectInClearView(*car, "standing where it was parked");

  world->input().SetAxisOverride("Vertical", 1);
  Run(5);
  ExpectInClearView(*car, "at speed");
  Run(3);
  world->input().SetAxisOverride("Vertical", 0);
  ASSERT_GT(car->transform.Position().z, -46) << "the car has not reached the wall";
  for (int i = 0; i < 5; ++i) {
    Run(0.4f);
    ExpectInClearView(*car, "after the crash, frame " + std::to_string(i));
  }

  // Taken across the world, turned round, as a challenge start or a tow does.
  car->transform.SetPositionAndRotation(Vec3(-60, 2.6f, -240), Quat::Euler(0, 270, 0));
  Run(1);
  ExpectInClearView(*car, "after the teleport");
}

// Each kind of vehicle has its anchor behind it (the aeroplanes, the helicopter and the
// boat pick theirs from the rig's table by their camera index), so boarding takes the
// camera back out to it.
TEST_F(DemoCamera, EveryVehicleKindTakesTheCameraOutToItsAnchor) {
  for (const char* name : {"DemoBike", "DemoPlane", "DemoHeli", "DemoBoat", "DemoSeaplane"}) {
    SCOPED_TRACE(name);
    Object& vehicle = Landmark(name);
    // The world manager switches the boats on once the player is near them.
    Landmark("Player").transform.SetPosition(vehicle.transform.Position() + Vec3(-5, 2, 0));
    Run(1.1f);
    ASSERT_TRUE(Board(vehicle, 0.5f));
    Run(3);
    ExpectInClearView(vehicle, "seated");
    EXPECT_GT(Distance(camera->transform().Position(), vehicle.transform.Position()), 5.5f);
    world->input().PressKey("Y");
    Run(0.1f);
    world->input().ReleaseKey("Y");
    Run(1.5f);
  }
}

}  // namespace
}  // namespace roam::testing
