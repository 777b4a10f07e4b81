#include "platform/scene/transform.h"

#include <gtest/gtest.h>

#include "platform/scene/world.h"

namespace roam::platform {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(TransformTest, ChildWorldPoseComposesParent) {
  World world;
  Object& parent = world.CreateObject("parent");
  parent.transform.SetPosition(Vec3(10, 0, 0));
  parent.transform.SetRotation(Quat::Euler(0, 90, 0));
  parent.transform.SetLocalScale(Vec3(2, 2, 2));
  Object& child = world.CreateObject("child", &parent);
  child.transform.SetLocalPosition(Vec3(0, 0, 1));
  // Yaw 90 turns forward (+z) into +x; scale 2 doubles the offset.
  ExpectNear(child.transform.Position(), Vec3(12, 0, 0));
  ExpectNear(child.transform.Forward(), Vec3(1, 0, 0));
  ExpectNear(parent.transform.InverseTransformPoint(Vec3(12, 0, 0)), Vec3(0, 0, 1));
}

TEST(TransformTest, ReparentingKeepsWorldPoseUnlessAsked) {
  World world;
  Object& a = world.CreateObject("a");
  a.transform.SetPosition(Vec3(5, 1, 0));
  a.transform.SetEulerAngles(Vec3(0, 45, 0));
  Object& b = world.CreateObject("b");
  b.transform.SetPosition(Vec3(1, 2, 3));
  b.transform.SetEulerAngles(Vec3(0, 30, 0));

  ASSERT_TRUE(b.transform.SetParent(&a));
  ExpectNear(b.transform.Position(), Vec3(1, 2, 3));
  EXPECT_NEAR(b.transform.EulerAngles().y, 30, 1e-3);

  b.transform.SetParent(nullptr, false);  // local pose kept: now reads as world pose
  ExpectNear(b.transform.Position(), b.transform.LocalPosition());
  EXPECT_FALSE(a.transform.SetParent(&a));  // no cycles
  b.transform.SetParent(&a);
  EXPECT_FALSE(a.transform.SetParent(&b));
}

TEST(TransformTest, SettingWorldPoseUnderARotatedParent) {
  World world;
  Object& parent = world.CreateObject("parent");
  parent.transform.SetPosition(Vec3(0, 3, 0));
  parent.transform.SetEulerAngles(Vec3(0, 180, 0));
  Object& child = world.CreateObject("child", &parent);
  child.transform.SetPosition(Vec3(1, 3, 1));
  ExpectNear(child.transform.LocalPosition(), Vec3(-1, 0, -1));
  child.transform.SetRotation(Quat::Identity());
  EXPECT_NEAR(child.transform.LocalEulerAngles().y, 180, 1e-3);
  child.transform.Translate(Vec3(0, 0, 1), Space::World);
  ExpectNear(child.transform.Position(), Vec3(1, 3, 2));
}

// The change counters and the kept world pose: a change anywhere above reaches every
// descendant, reading changes nothing, and a new parent counts as a hierarchy change too.
TEST(TransformTest, ChangeCountersReachDescendantsAndKeptPosesFollowChanges) {
  World world;
  Object& root = world.CreateObject("root");
  Object& arm = world.CreateObject("arm", &root);
  Object& hand = world.CreateObject("hand", &arm);
  Object& other = world.CreateObject("other");
  hand.transform.SetLocalPosition(Vec3(0, 0, 1));
  ExpectNear(hand.transform.Position(), Vec3(0, 0, 1));

  struct Seen {
    std::uint64_t version, hierarchy;
  };
  auto seen = [](const Object& o) {
    return Seen{o.transform.Version(), o.transform.HierarchyVersion()};
  };
  const Seen handBefore = seen(hand), otherBefore = seen(other);
  EXPECT_EQ(seen(hand).version, handBefore.version);  // reading changes nothing

  root.transform.SetPosition(Vec3(5, 0, 0));
  EXPECT_GT(seen(hand).version, handBefore.version);
  EXPECT_EQ(seen(hand).hierarchy, handBefore.hierarchy);
  EXPECT_EQ(seen(other).version, otherBefore.version);
  ExpectNear(hand.transform.Position(), Vec3(5, 0, 1));

  arm.transform.SetLocalRotation(Quat::Euler(0, 90, 0));
  ExpectNear(hand.transform.Position(), Vec3(6, 0, 0));
  root.transform.SetLocalScale(Vec3(2, 2, 2));
  ExpectNear(hand.transform.Position(), Vec3(7, 0, 0));
  ExpectNear(hand.transform.LossyScale(), Vec3(2, 2, 2));

  const Seen moved = seen(hand);
  arm.transform.SetParent(&other, false);
  EXPECT_GT(seen(hand).hierarchy, moved.hierarchy);
  EXPECT_GT(seen(hand).version, moved.version);
  ExpectNear(hand.transform.Position(), Vec3(1, 0, 0));
  other.transform.SetPosition(Vec3(0, 10, 0));
  ExpectNear(hand.transform.Position(), Vec3(1, 10, 0));
}

// Moves one after another with nothing read between walk the objects below only once, yet
// whatever is read after any move sees it: a read of one branch leaves the others' marks,
// and a watcher hears of a move after the last time its object was looked at.
TEST(TransformTest, MovesAfterAReadReachWhatWasRead) {
  struct Counter final : TransformWatcher {
    int told = 0;
    void TransformChanged() override { ++told; }
  };
  World world;
  Object& root = world.CreateObject("root");
  Object& left = world.CreateObject("left", &root);
  Object& leftHand = world.CreateObject("leftHand", &left);
  Object& right = world.CreateObject("right", &root);
  left.transform.SetLocalPosition(Vec3(-1, 0, 0));
  right.transform.SetLocalPosition(Vec3(1, 0, 0));
  Counter leftWatch, rightWatch;
  leftHand.transform.AddWatcher(leftWatch);
  right.transform.AddWatcher(rightWatch);

  root.transform.SetPosition(Vec3(0, 1, 0));
  root.transform.SetPosition(Vec3(0, 2, 0));  // nothing looked: nobody is told again
  EXPECT_EQ(leftWatch.told, 1);
  EXPECT_EQ(rightWatch.told, 1);

  const std::uint64_t handVersion = leftHand.transform.Version();
  const std::uint64_t rightVersion = right.transform.Version();
  ExpectNear(leftHand.transform.Position(), Vec3(-1, 2, 0));
  root.transform.SetPosition(Vec3(0, 3, 0));
  EXPECT_GT(leftHand.transform.Version(), handVersion);
  EXPECT_GT(right.transform.Version(), rightVersion);
  EXPECT_EQ(leftWatch.told, 2);
  EXPECT_EQ(rightWatch.told, 2);
  ExpectNear(leftHand.transform.Position(), Vec3(-1, 3, 0));
  ExpectNear(right.transform.Position(), Vec3(1, 3, 0));

  // Only the left branch looked at between two moves: the right one, still unread, is not
  // told again, and its pose is composed afresh when read.
  root.transform.SetPosition(Vec3(0, 4, 0));
  ExpectNear(leftHand.transform.Position(), Vec3(-1, 4, 0));
  left.transform.SetLocalPosition(Vec3(-2, 0, 0));
  root.transform.SetPosition(Vec3(0, 4, 0));
  EXPECT_EQ(leftWatch.told, 4);
  EXPECT_EQ(rightWatch.told, 3);
  ExpectNear(leftHand.transform.Position(), Vec3(-2, 4, 0));
  ExpectNear(right.transform.Position(), Vec3(1, 4, 0));
  // A new parent always reaches everything below.
  const std::uint64_t hierarchy = leftHand.transform.HierarchyVersion();
  root.transform.SetPosition(Vec3(0, 5, 0));
  left.transform.SetParent(&right, false);
  EXPECT_GT(leftHand.transform.HierarchyVersion(), hierarchy);
  ExpectNear(leftHand.transform.Position(), Vec3(-1, 5, 0));
  leftHand.transform.RemoveWatcher(leftWatch);
  right.transform.RemoveWatcher(rightWatch);
}

}  // namespace
}  // namespace roam::platform
