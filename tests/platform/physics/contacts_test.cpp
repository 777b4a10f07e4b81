/*
 * Runs small scenes step by step and checks which contact and trigger events reach each side, and
 * how materials shape motion. The event tests put a ContactLog on one or both objects of a pair
 * before stepping, so that the first Begin or Enter is caught, then compare its counters and
 * stored names. The material tests read the collider's name or measure the path of a body instead.
 * Each case builds its own PhysicsFixture, so no contacts or counters carry over. A step is 0.02
 * s, so one second of running is 50 steps, and many of the expected counts and distances follow
 * from that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "physics_fixture.h"
#include "platform/physics/collider.h"
#include "platform/physics/sphere_collider.h"

namespace roam::platform {
namespace {

using testing::ContactLog;
using testing::PhysicsFixture;

// Takes the first Begin in the log as the impact, since a later one after a rebound would be
// slower, and compares what the two sides were told about it.
TEST(PhysicsContactTest, ImpactReportsTheClosingSpeedOnBothSides) {
  struct Case {
    const char* name;
    Vec3 start;
    Vec3 velocity;
    bool gravity;
    float closingSpeed;
  };
  const float g = 9.81f;
  const Case cases[] = {
      // Dropped from 5.5 m: the bottom face falls 5 m before it meets the ground.
      {"drop", Vec3(0, 5.5f, 0), Vec3(), true, std::sqrt(2 * g * 5.0f)},
      {"crash", Vec3(-10, 1, 0), Vec3(13.7f, 0, 0), false, 13.7f},
      {"fast crash", Vec3(-10, 1, 0), Vec3(30, 0, 0), false, 30.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsFixture f;
    Object& ground = f.Ground();
    auto& groundLog = ground.AddComponent<ContactLog>();
    Object& wall = f.StaticBox("Wall", Vec3(0, 2, 0), Vec3(1, 4, 4));
    // The wall spans x from -0.5 to 0.5 and y from 0 to 4, right where the dropped box falls, so
    // it has to be out of the way for that case.
    if (c.gravity) wall.SetActive(false);
    RigidBody& box = f.DynamicBox("Box", c.start, Vec3(1, 1, 1), 1500);
    // Without gravity the crashing box stays at y = 1, its bottom 0.5 m above the ground, so the
    // wall is the first thing it can touch.
    box.useGravity = c.gravity;
    box.SetVelocity(c.velocity);
    auto& log = box.object().AddComponent<ContactLog>();
    // Long enough for the slowest case: falling 5 m takes about 1.01 s, and covering the 9 m to
    // the wall at 13.7 m/s about 0.66 s.
    f.Run(2);
    ASSERT_GE(log.begins, 1);
    const Collision& hit = log.begun.front();
    // The tolerance has to cover at least one step of gravity, because speed grows in jumps of
    // 9.81 * 0.02 = 0.2 m/s. For the drop, 5% of 9.9 m/s is about 0.5 m/s.
    EXPECT_NEAR(hit.relativeVelocity.Magnitude(), c.closingSpeed, 0.05f * c.closingSpeed);
    EXPECT_EQ(hit.collider->object().name, c.gravity ? "Ground" : "Wall");
    // Ground and wall have a collider but no rigid body, so the box is told of none on the other
    // side.
    EXPECT_EQ(hit.rigidBody, nullptr);
    EXPECT_EQ(hit.thisCollider, box.object().GetComponent<BoxCollider>());
    ASSERT_FALSE(hit.contacts.empty());
    // The normal points from the other side toward the box.
    const Vec3 toBox = (box.transform().Position() - hit.contacts.front().point).Normalized();
    // The first contact point may lie anywhere on the box's face. At a corner of a 1 m cube's face
    // the dot product is 0.5 / 0.866 = 0.58, so 0.5 accepts the whole face but refuses a normal
    // that points the other way.
    EXPECT_GT(Dot(hit.contacts.front().normal, toBox), 0.5f);
    if (c.gravity) {
      ASSERT_GE(groundLog.begins, 1);
      const Collision& seen = groundLog.begun.front();
      EXPECT_EQ(seen.rigidBody, &box);
      EXPECT_EQ(seen.object, &box.object());
      // Each side sees the other's motion relative to itself, so the vectors are opposite and
      // their dot product is minus the squared speed, about -98 for the drop at 9.9 m/s.
      EXPECT_NEAR(Dot(seen.relativeVelocity, hit.relativeVelocity),
                  -hit.relativeVelocity.SqrMagnitude(), 1e-3f);
    }
  }
}

// The box starts with its bottom exactly on the ground. The bound of 40 out of 50 steps leaves
// room for the first few, and at 10 m/s upward the box is still rising when the last check is
// made, so it cannot land and begin a second contact.
TEST(PhysicsContactTest, RestingContactStaysAndEndsWhenLifted) {
  PhysicsFixture f;
  auto& groundLog = f.Ground().AddComponent<ContactLog>();
  RigidBody& box = f.DynamicBox("Box", Vec3(0, 0.5f, 0));
  f.Run(1);
  EXPECT_EQ(groundLog.begins, 1);
  EXPECT_GT(groundLog.stays, 40);
  EXPECT_EQ(groundLog.ends, 0);
  box.SetVelocity(Vec3(0, 10, 0));
  f.Run(0.2f);
  EXPECT_EQ(groundLog.ends, 1);
}

// Contacts of a sleeping body hold quietly: no Stay while it sleeps, no End either, and
// Stay again once something wakes it.
TEST(PhysicsContactTest, ASleepingBodysContactsHoldWithoutStayUntilItWakes) {
  PhysicsFixture f;
  auto& groundLog = f.Ground().AddComponent<ContactLog>();
  RigidBody& box = f.DynamicBox("Box", Vec3(0, 0.5f, 0));
  auto& boxLog = box.object().AddComponent<ContactLog>();
  f.Run(5);
  ASSERT_TRUE(box.IsSleeping());
  // Taken only after the box is known to sleep, so that any later Stay shows up as a difference
  // from this count.
  const int stays = groundLog.stays;
  f.Run(1);
  EXPECT_EQ(groundLog.stays, stays);
  EXPECT_EQ(boxLog.stays, stays);
  EXPECT_EQ(groundLog.ends + boxLog.ends, 0);
  box.WakeUp();
  f.world.Frame(0.02f);
  EXPECT_EQ(groundLog.stays, stays + 1);
  EXPECT_EQ(groundLog.begins, 1);
  EXPECT_EQ(groundLog.ends, 0);
}

// However a sleeping body's resting contact goes, it ends with End on both sides.
TEST(PhysicsContactTest, ASleepingBodysContactEndsHoweverItGoes) {
  struct Case {
    const char* name;
    std::function<void(Object& ground, RigidBody& box)> change;
  };
  const Case cases[] = {
      {"launched", [](Object&, RigidBody& box) { box.SetVelocity(Vec3(0, 10, 0)); }},
      {"put elsewhere",
       [](Object&, RigidBody& box) { box.transform().SetPosition(Vec3(0, 5, 0)); }},
      {"floor switched off",
       [](Object& ground, RigidBody&) { ground.GetComponent<BoxCollider>()->SetEnabled(false); }},
      {"floor removed", [](Object& ground, RigidBody&) { ground.world().Remove(ground); }},
      {"made a trigger",
       [](Object&, RigidBody& box) { box.object().GetComponent<BoxCollider>()->isTrigger = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsFixture f;
    Object& ground = f.Ground();
    RigidBody& box = f.DynamicBox("Box", Vec3(0, 0.5f, 0));
    auto& boxLog = box.object().AddComponent<ContactLog>();
    f.Run(5);
    ASSERT_TRUE(box.IsSleeping());
    ASSERT_EQ(boxLog.begins, 1);
    c.change(ground, box);
    // Short enough that no new contact can confuse the counts: the launched box is still on its
    // way up, and the one put at 5 m has fallen only about 0.44 m.
    f.Run(0.3f);
    EXPECT_EQ(boxLog.ends, 1);
    ASSERT_EQ(boxLog.ended.size(), 1u);
    // Holds for the removed floor too, so the object's name must still be readable when End is
    // delivered.
    EXPECT_EQ(boxLog.ended.front(), "Ground");
  }
}

// A body woken by another landing on it, not by game code, reports its contacts again.
TEST(PhysicsContactTest, ASleepingBodyWokenByAnotherReportsItsContactsAgain) {
  PhysicsFixture f;
  auto& groundLog = f.Ground().AddComponent<ContactLog>();
  RigidBody& lower = f.DynamicBox("Lower", Vec3(0, 0.5f, 0), Vec3(2, 1, 2));
  f.Run(5);
  ASSERT_TRUE(lower.IsSleeping());
  const int stays = groundLog.stays;
  RigidBody& upper = f.DynamicBox("Upper", Vec3(0, 3, 0));
  // The upper box falls 1.5 m onto the lower one's top, which takes about 0.55 s. That leaves some
  // 22 steps in which the lower box is awake, well over the 10 further Stays asked for below.
  f.Run(1);
  EXPECT_FALSE(lower.IsSleeping());
  EXPECT_GT(groundLog.stays, stays + 10);
  EXPECT_EQ(groundLog.begins, 1) << "the upper box lands on the lower, not the ground";
  EXPECT_EQ(groundLog.ends, 0);
  (void)upper;
}

// What rests inside a trigger is still inside it: the stay goes on every step on both
// sides while the body sleeps, and it leaves once it goes.
TEST(PhysicsTriggerTest, ABodyAsleepInsideATriggerStaysInside) {
  PhysicsFixture f;
  f.Ground();
  Object& zone = f.StaticBox("Zone", Vec3(0, 1, 0), Vec3(4, 2, 4));
  zone.GetComponent<BoxCollider>()->isTrigger = true;
  auto& zoneLog = zone.AddComponent<ContactLog>();
  RigidBody& box = f.DynamicBox("Box", Vec3(0, 0.5f, 0));
  auto& boxLog = box.object().AddComponent<ContactLog>();
  f.Run(5);
  ASSERT_TRUE(box.IsSleeping());
  const int stays = boxLog.triggerStays;
  f.Run(1);
  EXPECT_TRUE(box.IsSleeping());
  // Exactly one Stay for each of the 50 steps. Unlike solid contacts, which fall silent during
  // sleep, a trigger pair keeps reporting.
  EXPECT_EQ(boxLog.triggerStays, stays + 50);
  EXPECT_EQ(zoneLog.triggerStays, boxLog.triggerStays);
  EXPECT_EQ(boxLog.enters, 1);
  EXPECT_EQ(boxLog.leaves, 0);

  box.transform().SetPosition(Vec3(10, 0.5f, 0));
  f.Run(0.1f);
  EXPECT_EQ(boxLog.leaves, 1);
  EXPECT_EQ(zoneLog.leaves, 1);
  const int after = boxLog.triggerStays;
  f.Run(0.5f);
  EXPECT_EQ(boxLog.triggerStays, after);
}

// Slides a child collider under its body while it bears the weight. The contact must be carried
// along with the moving shape, as rebuilding it would show up as an extra End and Begin.
TEST(PhysicsContactTest, ChildCollidersMovingWithinTheBodyKeepTheirContact) {
  PhysicsFixture f;
  auto& groundLog = f.Ground().AddComponent<ContactLog>();
  RigidBody& body = f.DynamicBox("Body", Vec3(0, 1.0f, 0), Vec3(1, 0.2f, 1), 5);
  // Keeps the body level and unturned, so its height and the foot's sideways offset in the world
  // follow from the local offsets alone.
  body.constraints = RigidBodyConstraints::FreezeRotation;
  Object& foot = f.world.CreateObject("Foot", &body.object());
  foot.transform.SetLocalPosition(Vec3(0, -0.5f, 0));
  foot.AddComponent<BoxCollider>().size = Vec3(0.4f, 0.4f, 0.4f);
  f.Run(1);
  ASSERT_EQ(groundLog.begins, 1);
  for (int i = 0; i < 50; ++i) {
    foot.transform.SetLocalPosition(Vec3(0.005f * static_cast<float>(i), -0.5f, 0));
    f.world.Frame(0.02f);
  }
  EXPECT_EQ(groundLog.begins, 1);
  EXPECT_EQ(groundLog.ends, 0);
  // The body stands on its foot: foot bottom at 0, so the body's origin is 0.7 m up.
  EXPECT_NEAR(body.transform().Position().y, 0.7f, 0.02f);
  // The last local offset is 49 * 0.005 = 0.245 m. Comparing the difference of the positions
  // allows for the body itself having been dragged along.
  EXPECT_NEAR(foot.transform.Position().x - body.transform().Position().x, 0.245f, 1e-4f);
}

TEST(PhysicsContactTest, RemovingAnObjectMidContactEndsItsContacts) {
  PhysicsFixture f;
  auto& groundLog = f.Ground().AddComponent<ContactLog>();
  RigidBody& box = f.DynamicBox("Box", Vec3(0, 0.5f, 0));
  RigidBody& other = f.DynamicBox("Other", Vec3(3, 0.5f, 0));
  f.Run(0.5f);
  // Both boxes rest on the ground, 2 m clear of each other, so the ground has one contact with
  // each.
  ASSERT_EQ(groundLog.begins, 2);
  f.world.Remove(box.object());
  f.world.Frame(0.02f);
  EXPECT_EQ(groundLog.ends, 1);
  ASSERT_EQ(groundLog.ended.size(), 1u);
  EXPECT_EQ(groundLog.ended.front(), "Box");
  // Switching an object off ends its contacts the same way.
  other.object().SetActive(false);
  // No step has run since the object was switched off, so its End has to come from within
  // SetActive itself. The run that follows shows that it is not reported a second time.
  EXPECT_EQ(groundLog.ends, 2);
  f.Run(0.5f);
  EXPECT_EQ(groundLog.ends, 2);
}

TEST(PhysicsTriggerTest, BodyPassingThroughAVolumeEntersStaysAndLeaves) {
  for (bool disableMidway : {false, true}) {
    SCOPED_TRACE(disableMidway ? "trigger switched off midway" : "straight through");
    PhysicsFixture f;
    Object& zone = f.StaticBox("Zone", Vec3(0, 0, 0), Vec3(2, 2, 2));
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    auto& zoneLog = zone.AddComponent<ContactLog>();
    RigidBody& box = f.DynamicBox("Box", Vec3(-3, 0, 0));
    box.useGravity = false;
    box.SetVelocity(Vec3(5, 0, 0));  // 0.1 m per step: inside for x in (-1.5, 1.5)
    auto& boxLog = box.object().AddComponent<ContactLog>();
    int stepsInside = 0;
    bool disabled = false;
    for (int i = 0; i < 100; ++i) {
      f.world.Frame(0.02f);
      const float x = box.transform().Position().x;
      // The flag makes this happen once, at the first position past the middle, and also stops the
      // count of steps inside. The leave must then come from switching off the collider rather
      // than from the box moving out.
      if (disableMidway && !disabled && x > 0) {
        zone.GetComponent<BoxCollider>()->SetEnabled(false);
        disabled = true;
      }
      if (!disabled && x > -1.5f && x < 1.5f) ++stepsInside;
    }
    EXPECT_EQ(box.Velocity().x, 5.0f);  // a trigger stops nothing
    EXPECT_EQ(zoneLog.enters, 1);
    EXPECT_EQ(boxLog.enters, 1);
    EXPECT_EQ(zoneLog.leaves, 1);
    EXPECT_EQ(boxLog.leaves, 1);
    // The first step inside gives Enter rather than Stay, hence one less: positions from -1.4 to
    // 1.4 are 29 steps, so 28 Stays. The tolerance of 1 covers rounding at the borders and the
    // step on which the trigger is switched off.
    EXPECT_NEAR(boxLog.triggerStays, stepsInside - 1, 1);
    EXPECT_EQ(zoneLog.triggerStays, boxLog.triggerStays);
    EXPECT_EQ(boxLog.entered.front(), "Zone");
    EXPECT_EQ(zoneLog.entered.front(), "Box");
    EXPECT_EQ(boxLog.begins, 0);
    EXPECT_EQ(zoneLog.begins, 0);
  }
}

TEST(PhysicsTriggerTest, TriggersTestExactShapesAndReachTheBodyAbove) {
  PhysicsFixture f;
  // A coin: a trigger sphere with no body. The car: a body with its bumper on a child.
  Object& coin = f.world.CreateObject("Coin");
  coin.tag = "Coin";
  auto& sphere = coin.AddComponent<SphereCollider>();
  sphere.radius = 1;
  sphere.isTrigger = true;
  auto& coinLog = coin.AddComponent<ContactLog>();
  Object& car = f.world.CreateObject("Car");
  car.transform.SetPosition(Vec3(-5, 0, 0));
  auto& carBody = car.AddComponent<RigidBody>();
  carBody.useGravity = false;
  auto& carLog = car.AddComponent<ContactLog>();
  Object& bumper = f.world.CreateObject("Bumper", &car);
  bumper.AddComponent<BoxCollider>().size = Vec3(0.5f, 0.5f, 0.5f);
  // A box that passes the sphere's corner: inside its bounding box, never inside the ball.
  RigidBody& passer = f.DynamicBox("Passer", Vec3(-5, 0.95f, 0.95f), Vec3(0.1f, 0.1f, 0.1f));
  passer.useGravity = false;
  auto& passerLog = passer.object().AddComponent<ContactLog>();
  carBody.SetVelocity(Vec3(5, 0, 0));
  passer.SetVelocity(Vec3(5, 0, 0));
  f.Run(2);
  EXPECT_EQ(carLog.enters, 1);
  ASSERT_EQ(carLog.entered.size(), 1u);
  EXPECT_EQ(carLog.entered.front(), "Coin");
  EXPECT_EQ(carLog.leaves, 1);
  // The car's log hears the event although the collider sits on its child, while the coin is told
  // of the very collider that touched it, so it names the child and not the car.
  EXPECT_EQ(coinLog.entered.front(), "Bumper");
  // The passer's corner nearest the centre line is 0.9 m off in both y and z, or 1.27 m away,
  // outside the radius of 1 although each coordinate alone is within it.
  EXPECT_EQ(passerLog.enters, 0);
}

TEST(PhysicsTriggerTest, ATriggerOnAKinematicBodyMeetsStaticColliders) {
  PhysicsFixture f;
  f.StaticBox("Wall", Vec3(0, 0, 0), Vec3(1, 1, 1));
  Object& sensor = f.world.CreateObject("Sensor");
  sensor.transform.SetPosition(Vec3(-3, 0, 0));
  sensor.AddComponent<RigidBody>().isKinematic = true;
  sensor.AddComponent<SphereCollider>().isTrigger = true;
  auto& log = sensor.AddComponent<ContactLog>();
  // Carries the sensor from x = -3 to 2.9, right through the wall, which spans -0.5 to 0.5. It is
  // placed by its transform before each step and has no velocity set.
  for (int i = 0; i < 60; ++i) {
    sensor.transform.SetPosition(Vec3(-3 + 0.1f * static_cast<float>(i), 0, 0));
    f.world.Frame(0.02f);
  }
  EXPECT_EQ(log.enters, 1);
  EXPECT_EQ(log.leaves, 1);
  EXPECT_EQ(log.entered.front(), "Wall");
}

// One side of a trigger pair needs a rigid body: colliders without one, moved by their
// transforms through each other, report nothing, and the physics says so once per moved
// collider (either the solid or the trigger may be the one that moves).
TEST(PhysicsTriggerTest, StaticCollidersMovedThroughAStaticTriggerReportNothingAndSaySoOnce) {
  for (const bool moveTheTrigger : {false, true}) {
    SCOPED_TRACE(moveTheTrigger ? "trigger moved" : "solid moved");
    PhysicsFixture f;
    Object& zone = f.StaticBox("Zone", Vec3(0, 0, 0), Vec3(1, 1, 1));
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    auto& zoneLog = zone.AddComponent<ContactLog>();
    Object& crate = f.StaticBox("Crate", Vec3(-3, 0, 0), Vec3(0.5f, 0.5f, 0.5f));
    auto& crateLog = crate.AddComponent<ContactLog>();
    Object& moved = moveTheTrigger ? zone : crate;
    const float from = moveTheTrigger ? 3.0f : -3.0f;
    const float way = moveTheTrigger ? -0.1f : 0.1f;
    // The second pass makes the same overlap again, which must not add a second warning.
    for (int pass = 0; pass < 2; ++pass) {
      for (int i = 0; i <= 60; ++i) {
        moved.transform.SetPosition(Vec3(from + way * static_cast<float>(i), 0, 0));
        f.world.Frame(0.02f);
      }
    }
    EXPECT_EQ(zoneLog.enters + crateLog.enters, 0);
    int warnings = 0;
    for (const std::string& line : f.world.log().Lines()) {
      if (line.find("no trigger events are reported") != std::string::npos) ++warnings;
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(f.world.log().Contains("'" + moved.name + "' was moved into"));

    // A kinematic body on the moving side makes the pair count, with nothing logged.
    f.world.log().Clear();
    moved.AddComponent<RigidBody>().isKinematic = true;
    for (int i = 0; i <= 60; ++i) {
      moved.transform.SetPosition(Vec3(from + way * static_cast<float>(i), 0, 0));
      f.world.Frame(0.02f);
    }
    // Leaves are not checked, because a moved trigger ends its way at 3 - 60 * 0.1 = -3, on top of
    // the crate, and is still inside there.
    EXPECT_EQ(zoneLog.enters, 1);
    EXPECT_EQ(crateLog.enters, 1);
    EXPECT_FALSE(f.world.log().Contains("no trigger events are reported"));
  }
}

// The instance name has to follow the current material, whether only its name is changed or the
// whole material is replaced.
TEST(PhysicsMaterialTest, InstanceNameIsTheMaterialNameWithInstance) {
  PhysicsFixture f;
  Object& ground = f.Ground();
  auto* collider = ground.GetComponent<BoxCollider>();
  collider->material.name = "Sand";
  EXPECT_EQ(collider->MaterialName(), "Sand (Instance)");
  collider->material = PhysicsMaterial{"Grass", 0.8f, 0};
  EXPECT_EQ(collider->MaterialName(), "Grass (Instance)");
}

TEST(PhysicsMaterialTest, FrictionAndBouncinessShapeTheMotion) {
  auto slide = [](float friction) {
    PhysicsFixture f;
    f.Ground().GetComponent<BoxCollider>()->material.friction = friction;
    RigidBody& box = f.DynamicBox("Box", Vec3(0, 0.5f, 0));
    // Both surfaces get the same friction, so that the expected distance does not hinge on how two
    // different values are combined.
    box.object().GetComponent<BoxCollider>()->material.friction = friction;
    box.SetVelocity(Vec3(5, 0, 0));
    // The box must have come to rest by then: stopping from 5 m/s takes v / (μ g), about 5.1 s at
    // a friction of 0.1.
    f.Run(6);
    return box.transform().Position().x;
  };
  // v² / (2 μ g): 2.5 m on rough ground, 12.7 m on ice-like ground.
  EXPECT_NEAR(slide(0.5f), 25 / (2 * 0.5f * 9.81f), 0.3f);
  EXPECT_NEAR(slide(0.1f), 25 / (2 * 0.1f * 9.81f), 1.0f);

  auto reboundHeight = [](float bounciness) {
    PhysicsFixture f;
    f.Ground();
    Object& ball = f.world.CreateObject("Ball");
    ball.transform.SetPosition(Vec3(0, 3, 0));
    auto& sphere = ball.AddComponent<SphereCollider>();
    sphere.material.bounciness = bounciness;
    auto& body = ball.AddComponent<RigidBody>();
    float highest = 0;
    bool bounced = false;
    for (int i = 0; i < 150; ++i) {
      f.world.Frame(0.02f);
      // Heights count only once the ball moves upward. Otherwise the 2.5 m it was dropped from
      // would be the highest, and a ball that does not bounce could not return 0.
      if (body.Velocity().y > 0.5f) bounced = true;
      // Taking off 0.5 m measures the rise from the centre's height at rest, the same way the drop
      // from y = 3 counts as 2.5 m.
      if (bounced) highest = std::max(highest, ball.transform.Position().y - 0.5f);
    }
    return highest;
  };
  // Dropped from 2.5 m: a bounciness of 0.8 returns about 0.8² of the height.
  EXPECT_NEAR(reboundHeight(0.8f), 0.64f * 2.5f, 0.3f);
  EXPECT_LT(reboundHeight(0.0f), 0.05f);
}

}  // namespace
}  // namespace roam::platform
