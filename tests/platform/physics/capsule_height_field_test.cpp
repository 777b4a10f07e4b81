#include "platform/physics/detail/capsule_height_field.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "physics_fixture.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/height_field_collider.h"
#include "platform/physics/rigid_body.h"

namespace roam::platform {
namespace {

// A bumpy 12 × 12 m height field and one capsule (inside a compound, as bodies hold their
// colliders), in a collision world with Bullet's own contacts or with ours.
class CapsuleOnField {
 public:
  explicit CapsuleOnField(bool ours) : dispatcher_(&configuration_) {
    if (ours) detail::UseCapsuleHeightFieldContacts(dispatcher_);
    world_ = std::make_unique<btCollisionWorld>(&dispatcher_, &broadphase_, &configuration_);
    for (int j = 0; j < kSamples; ++j) {
      for (int i = 0; i < kSamples; ++i) {
        // A slope along x, a ridge along z and a steep bank at the far end.
        const float x = static_cast<float>(i), z = static_cast<float>(j);
        heights_.push_back(0.3f * x + 0.5f * std::sin(0.9f * z) + (i >= 10 ? 2.5f * (x - 9) : 0));
      }
    }
    const auto [low, high] = std::minmax_element(heights_.begin(), heights_.end());
    field_ = std::make_unique<btHeightfieldTerrainShape>(kSamples, kSamples, heights_.data(), *low,
                                                         *high, 1, false);
    ground_.setCollisionShape(field_.get());
    ground_.setWorldTransform(
        btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f * (*low + *high), 0)));
    world_->addCollisionObject(&ground_);
    compound_.addChildShape(btTransform::getIdentity(), &capsule_);
    body_.setCollisionShape(&compound_);
    world_->addCollisionObject(&body_);
  }

  // The deepest contact for the capsule with its centre at `at` (the grid's centre is at
  // x = z = 0) turned by `turn`. False when they do not touch.
  bool Deepest(const btVector3& at, const btQuaternion& turn, btManifoldPoint& deepest) {
    body_.setWorldTransform(btTransform(turn, at));
    world_->updateAabbs();
    world_->performDiscreteCollisionDetection();
    bool found = false;
    for (int m = 0; m < dispatcher_.getNumManifolds(); ++m) {
      const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(m);
      for (int p = 0; p < manifold->getNumContacts(); ++p) {
        btManifoldPoint point = manifold->getContactPoint(p);
        if (manifold->getBody0() != &body_) {  // seen from the capsule: normal on the field
          point.m_normalWorldOnB = -point.m_normalWorldOnB;
          std::swap(point.m_positionWorldOnA, point.m_positionWorldOnB);
        }
        if (!found || point.getDistance() < deepest.getDistance()) deepest = point;
        found = true;
      }
    }
    return found;
  }

  // The height at which the upright capsule's centre, lowered from high above (x, z),
  // first touches.
  float FirstTouch(float x, float z) {
    btManifoldPoint ignored;
    float y = 12;
    while (y > -12 && !Deepest(btVector3(x, y, z), btQuaternion::getIdentity(), ignored)) {
      y -= 0.005f;
    }
    return y;
  }

  static constexpr int kSamples = 12;

 private:
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  std::unique_ptr<btCollisionWorld> world_;
  std::vector<float> heights_;
  std::unique_ptr<btHeightfieldTerrainShape> field_;
  btCollisionObject ground_;
  btCapsuleShape capsule_{0.35f, 1.3f};
  btCompoundShape compound_;
  btCollisionObject body_;
};

// Ours finds the contact Bullet's general search finds, standing, leaning, lying across
// cells, against the steep bank, and just out of reach.
TEST(CapsuleHeightFieldTest, ContactsMatchTheGeneralSearch) {
  struct Case {
    const char* what;
    btVector3 at;
    btQuaternion turn;
    float lift;  // above where the upright capsule first touches, m
    bool touches;
  };
  const btQuaternion upright = btQuaternion::getIdentity();
  const btQuaternion lying(btVector3(0, 0, 1), SIMD_HALF_PI);
  const btQuaternion leaning(btVector3(1, 0.2f, 0).normalized(), 0.6f);
  const Case cases[] = {
      {"standing on the slope", btVector3(-2.3f, 0, 0.7f), upright, -0.03f, true},
      {"standing on the ridge", btVector3(-4.1f, 0, -2.2f), upright, -0.01f, true},
      {"leaning", btVector3(1.2f, 0, 2.6f), leaning, -0.3f, true},
      {"lying across cells", btVector3(-0.4f, 0, -3.4f), lying, -0.75f, true},
      {"against the bank", btVector3(3.75f, 0, 0.3f), upright, -0.02f, true},
      {"just out of reach", btVector3(-2.3f, 0, 0.7f), upright, 0.1f, false},
  };
  CapsuleOnField ours(true), bullets(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    btVector3 at = c.at;
    at.setY(bullets.FirstTouch(at.x(), at.z()) + c.lift);
    btManifoldPoint a, b;
    const bool touchOurs = ours.Deepest(at, c.turn, a);
    const bool touchBullets = bullets.Deepest(at, c.turn, b);
    ASSERT_EQ(touchBullets, c.touches);
    ASSERT_EQ(touchOurs, c.touches);
    if (!touchOurs) continue;
    EXPECT_NEAR(a.getDistance(), b.getDistance(), 2e-3f);
    EXPECT_GT(a.m_normalWorldOnB.dot(b.m_normalWorldOnB), 0.999f);
    EXPECT_LT((a.m_positionWorldOnB - b.m_positionWorldOnB).length(), 0.02f);
    EXPECT_LT((a.m_positionWorldOnA - b.m_positionWorldOnA).length(), 0.02f);
  }
}

// A capsule whose axis has sunk through the surface is pushed back out upward, by how far
// it is in (along the sloping face's normal, a little less than straight down).
TEST(CapsuleHeightFieldTest, AnAxisThroughTheSurfacePushesOutUpward) {
  CapsuleOnField ours(true);
  const float touch = ours.FirstTouch(-3.5f, 1.5f);
  btManifoldPoint deepest;
  // 0.7 m down: the axis's lower end is 0.05 m under the surface.
  ASSERT_TRUE(
      ours.Deepest(btVector3(-3.5f, touch - 0.7f, 1.5f), btQuaternion::getIdentity(), deepest));
  const btVector3 up = deepest.m_normalWorldOnB;
  EXPECT_GT(up.y(), 0.8f);
  EXPECT_LT(deepest.getDistance(), -0.55f);
  EXPECT_GT(deepest.getDistance(), -0.72f);
}

// In the game's physics: an upright character capsule and a lying one come to rest on a
// height field, on the surface.
TEST(CapsuleHeightFieldTest, CapsuleBodiesRestOnAHeightField) {
  testing::PhysicsFixture f;
  Object& ground = f.world.CreateObject("Ground");
  ground.transform.SetPosition(Vec3(-10, 0, -10));
  auto& field = ground.AddComponent<HeightFieldCollider>();
  field.cellSize = 2;
  std::vector<float> heights;
  for (int j = 0; j < 11; ++j) {
    for (int i = 0; i < 11; ++i) heights.push_back(0.1f * static_cast<float>(i));
  }
  field.SetHeights(11, 11, heights);
  auto capsuleBody = [&](const char* name, Vec3 at, Vec3 euler) -> RigidBody& {
    Object& o = f.world.CreateObject(name);
    o.transform.SetPosition(at);
    o.transform.SetEulerAngles(euler);
    auto& capsule = o.AddComponent<CapsuleCollider>();
    capsule.radius = 0.35f;
    capsule.height = 2;
    auto& body = o.AddComponent<RigidBody>();
    body.constraints = RigidBodyConstraints::FreezeRotation;
    return body;
  };
  RigidBody& standing = capsuleBody("Standing", Vec3(1, 3, 1), Vec3::Zero());
  RigidBody& lying = capsuleBody("Lying", Vec3(-3, 3, 4), Vec3(0, 0, 90));
  f.Run(3);
  // The field rises 5 cm per metre along x: the surface under x is 0.05 (x + 10).
  EXPECT_NEAR(standing.transform().Position().y, 0.55f + 1, 0.06f);
  EXPECT_NEAR(lying.transform().Position().y, 0.35f + 0.35f, 0.06f);
  EXPECT_LT(standing.Velocity().Magnitude(), 0.05f);
}

}  // namespace
}  // namespace roam::platform
