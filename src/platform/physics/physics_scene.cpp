// The physics scene: the Bullet world, the records that stand for the components, their
// registration, the restart after an unload, and readiness for queries.

#include "platform/physics/detail/physics_scene.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/physics/character_joint.h"
#include "platform/physics/collider.h"
#include "platform/physics/detail/capsule_height_field.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/world.h"

namespace roam::platform::detail {
namespace {

// Friction and bounciness per touching point: the average friction and the larger
// bounciness of the two colliders (each child of a compound has its own material).
bool ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int /*part0*/,
                  int index0, const btCollisionObjectWrapper* wrap1, int /*part1*/, int index1) {
  // The index matters only for a body's compound, where it picks the touching child; a collider
  // with its own object is found from the object alone.
  const ColliderRecord* a = PhysicsScene::ColliderAt(wrap0->getCollisionObject(), index0);
  const ColliderRecord* b = PhysicsScene::ColliderAt(wrap1->getCollisionObject(), index1);
  // A contact with no collider record on one side keeps the values Bullet has already combined.
  if (!a || !b) return true;
  const PhysicsMaterial& ma = a->collider->material;
  const PhysicsMaterial& mb = b->collider->material;
  // Frictions 0.6 and 1.0 give 0.8, and bounciness 0 and 0.5 gives 0.5. Both are written over
  // Bullet's own values, which come from the whole objects and know nothing of their children.
  point.m_combinedFriction = 0.5f * (ma.friction + mb.friction);
  point.m_combinedRestitution = std::max(ma.bounciness, mb.bounciness);
  return true;
}

}  // namespace

// Decides which pairs of overlapping bounds Bullet may keep, before it works out contacts. Bullet
// asks when a pair is about to enter its cache and does not ask again while the pair stays there,
// so a change to a layer mask needs the proxies refreshed, as LayersChanged does.
class OverlapFilter : public btOverlapFilterCallback {
 public:
  explicit OverlapFilter(PhysicsScene& scene) : scene_(scene) {}

  bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                               btBroadphaseProxy* proxy1) const override {
    Side a = Describe(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    Side b = Describe(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    if (a.empty || b.empty) return false;
    // A body's own trigger never pairs with that body's solids. The null check keeps two colliders
    // without a body from counting as the same one.
    if (a.body && a.body == b.body) return false;
    // Reads one direction only: layers 3 and 5 test bit 5 of layerMasks[3] or bit 3 of
    // layerMasks[5], depending on which proxy comes first. The masks must therefore be symmetric,
    // and a layer must lie in 0 to 31.
    if (!((scene_.layerMasks[static_cast<std::size_t>(a.layer)] >> b.layer) & 1u)) return false;
    // A trigger needs a body on at least one side, and a kinematic one is enough. Two triggers
    // without bodies never pair.
    if (a.trigger || b.trigger) return a.body || b.body;
    // Solids need a side that can be pushed, so kinematic against kinematic or against a static
    // collider gives no pair.
    return a.dynamic || b.dynamic;
  }

 private:
  struct Side {
    const BodyRecord* body = nullptr;
    int layer = 0;
    bool trigger = false;
    bool dynamic = false;
    bool empty = false;
  };

  // A body's object speaks for its solids. A collider with its own object is never dynamic, even
  // when it belongs to a body, and an object of some other kind counts as empty and pairs with
  // nothing.
  static Side Describe(const btCollisionObject* object) {
    Side side;
    if (const BodyRecord* body = PhysicsScene::BodyOf(object)) {
      side.body = body;
      side.layer = body->layer;
      side.dynamic = !body->kinematic;
      side.empty = !body->hasSolids;
    } else if (object->getUserIndex() == static_cast<int>(ObjectKind::Collider)) {
      const auto* record = static_cast<const ColliderRecord*>(object->getUserPointer());
      side.body = record->body;
      side.layer = record->layer;
      side.trigger = record->trigger;
    } else {
      side.empty = true;
    }
    return side;
  }

  PhysicsScene& scene_;
};

// The configuration is made once and outlives each simulation, since CreateSimulation builds the
// dispatcher and the world from it and may run again after an unload.
PhysicsScene::PhysicsScene(World& world) : world_(&world) {
  configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
  // Several points per contact with a plane, so a box lands flat on it instead of rocking
  // on one corner.
  configuration_->setPlaneConvexMultipointIterations(3, 3);
  CreateSimulation();
  // This hook is one global for the whole process, so ContactAdded uses no scene state. Bullet
  // calls it only when one of the two objects carries the custom material callback flag.
  gContactAddedCallback = &ContactAdded;

  gravity = Vec3(0, -9.81f, 0);
  if (const auto* g = world.settings().Find("physics.gravity");
      g && g->is_array() && g->size() == 3) {
    // All three entries are checked before one is read, because get<float> throws on a value of
    // another type such as a string. A setting with one bad entry leaves the default gravity
    // whole.
    bool numbers = true;
    for (const auto& v : *g) numbers = numbers && v.is_number();
    if (numbers) {
      gravity = Vec3((*g)[0].get<float>(), (*g)[1].get<float>(), (*g)[2].get<float>());
    }
  }
  // Every layer starts out meeting every other.
  layerMasks.fill(0xffffffffu);
}

void PhysicsScene::CreateSimulation() {
  // Torn down in reverse order of use first (the world refers to all the others).
  dynamics_.reset();
  filter_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
  // Belongs to the dispatcher just made, so it has to be repeated for each new one.
  UseCapsuleHeightFieldContacts(*dispatcher_);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                        solver_.get(), configuration_.get());
  // Gravity is added per body by the scene (bodies may turn it off); Bullet's stays zero.
  dynamics_->setGravity(btVector3(0, 0, 0));
  // Bullet then refreshes the bounds of active objects only; code that moves a static or sleeping
  // object must update its bounds itself.
  dynamics_->setForceUpdateAllAabbs(false);
  // Push overlapping bodies apart without adding speed, so a bounce returns no more than
  // its bounciness allows.
  dynamics_->getSolverInfo().m_splitImpulse = true;
  // With 0, overlaps of any depth are resolved by the split impulse; a negative threshold would
  // leave shallower ones to be pushed apart through velocity.
  dynamics_->getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
  filter_ = std::make_unique<OverlapFilter>(*this);
  dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
}

namespace {

// Drops the removed records' empty slots, keeping creation order, and tells each record
// its new slot.
template <class Record>
void CompactRecords(std::vector<std::unique_ptr<Record>>& records) {
  // Afterwards records[i]->slot == i holds again, which Remove relies on to find its entry. With
  // slots 0, 1, 2 and slot 1 emptied, the record in slot 2 moves to slot 1. Only the owning
  // pointers move, so raw pointers to the records stay valid.
  std::erase_if(records, [](const auto& r) { return !r; });
  for (std::size_t i = 0; i < records.size(); ++i) records[i]->slot = i;
}

}  // namespace

void PhysicsScene::Compact() {
  CompactRecords(colliders_);
  CompactRecords(bodies_);
  CompactRecords(joints_);
  needsCompaction_ = false;
}

void PhysicsScene::ResetAfterUnload() {
  // Has to come first: removed records leave null slots, and the lists would not test as empty
  // with those still in them.
  Compact();
  // Only an emptied simulation starts over; every object goes with its scene, so that is
  // the case after every unload.
  if (!colliders_.empty() || !bodies_.empty() || !joints_.empty()) return;
  // Cleared only once the simulation is empty. After the early return it stays set, so the next
  // Add tries again until EndUnload gives up.
  resetDue_ = false;
  CreateSimulation();
  // Ids settle the order of query results, so numbering restarts and the next scene is ordered as
  // it would be in a fresh simulation.
  nextId_ = 1;
  substepCount_ = 0;
  pairs_.clear();
  restingPairs_.clear();
  restingStays_.clear();
  deferred_.clear();
  structureDirty_ = true;
}

PhysicsScene::~PhysicsScene() {
  // Joints go first because they refer to bodies, then colliders, then bodies, and Bullet's own
  // objects last. Each component's record_ is cleared on the way, so a Remove that names it later
  // returns at once instead of reaching a freed record.
  unloading_ = true;
  for (auto& joint : joints_) {
    if (joint) {
      ReleaseJoint(*joint);
      joint->joint->record_ = nullptr;
    }
  }
  for (auto& collider : colliders_) {
    if (collider) {
      ReleaseCollider(*collider);
      collider->collider->object().transform.RemoveWatcher(*collider);
      collider->collider->record_ = nullptr;
    }
  }
  for (auto& body : bodies_) {
    if (body) {
      RemoveBodyFromWorld(*body);
      body->rb->object().transform.RemoveWatcher(*body);
      body->rb->record_ = nullptr;
    }
  }
  pairs_.clear();
  restingPairs_.clear();
  restingStays_.clear();
  dynamics_.reset();
  filter_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  configuration_.reset();
}

// --- look-ups ---------------------------------------------------------------------------

ColliderRecord* PhysicsScene::RecordOf(const Collider& collider) {
  return collider.record_;
}
BodyRecord* PhysicsScene::RecordOf(const RigidBody& body) {
  return body.record_;
}
JointRecord* PhysicsScene::RecordOf(const CharacterJoint& joint) {
  return joint.record_;
}

ColliderRecord* PhysicsScene::ColliderAt(const btCollisionObject* object, int childIndex) {
  if (!object) return nullptr;
  if (object->getUserIndex() == static_cast<int>(ObjectKind::Collider)) {
    return static_cast<ColliderRecord*>(object->getUserPointer());
  }
  if (object->getUserIndex() == static_cast<int>(ObjectKind::Body)) {
    auto* body = static_cast<BodyRecord*>(object->getUserPointer());
    // The solids list must keep the same order as the compound's children, since a child index is
    // used directly as a position in it.
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < body->solids.size()) {
      return body->solids[static_cast<std::size_t>(childIndex)];
    }
    // Bullet may give no child (index -1). With a single solid the answer is still certain; with
    // two or more the result is null.
    if (body->solids.size() == 1) return body->solids.front();
  }
  return nullptr;
}

bool PhysicsScene::Bounds(const ColliderRecord& record, btVector3& min, btVector3& max) {
  if (!record.shape) return false;
  // First case: the collider has its own object in the world. The second is a solid inside a
  // body's compound. In neither case, min and max are left untouched and the result is false.
  if (record.object && record.inWorld) {
    record.shape->getAabb(record.object->getWorldTransform(), min, max);
    return true;
  }
  const BodyRecord* body = record.body;
  if (body && body->body && body->inWorld && body->compound && record.childIndex >= 0 &&
      record.childIndex < body->compound->getNumChildShapes()) {
    // The child's placement is relative to the body: an unrotated body at x = 10 with a sphere of
    // radius 1 at child offset x = 2 spans 11 to 13.
    record.shape->getAabb(
        body->body->getWorldTransform() * body->compound->getChildTransform(record.childIndex), min,
        max);
    return true;
  }
  return false;
}

BodyRecord* PhysicsScene::BodyOf(const btCollisionObject* object) {
  if (object && object->getUserIndex() == static_cast<int>(ObjectKind::Body)) {
    return static_cast<BodyRecord*>(object->getUserPointer());
  }
  return nullptr;
}

RigidBody* PhysicsScene::AttachedBody(const Collider& collider) {
  // Climbs from the collider's own object to the root, so the nearest live body wins and one that
  // is not live is passed over.
  for (const Object* o = &collider.object(); o; o = o->transform.Parent()) {
    for (Component* c : o->Components()) {
      if (auto* body = dynamic_cast<RigidBody*>(c); body && body->IsLive()) return body;
    }
  }
  return nullptr;
}

// --- registration -----------------------------------------------------------------------

void PhysicsScene::Add(Collider& collider) {
  if (collider.record_) return;
  // Must run before the new record is stored, or the lists would no longer be empty and the
  // restart would be skipped.
  if (resetDue_) ResetAfterUnload();
  auto record = std::make_unique<ColliderRecord>();
  record->scene = this;
  record->collider = &collider;
  record->wheel = dynamic_cast<WheelCollider*>(&collider);
  record->id = nextId_++;
  collider.record_ = record.get();
  record->slot = colliders_.size();
  // The transform keeps a raw pointer to the record and reports moves through TransformChanged, so
  // the watcher has to be removed before the record dies.
  collider.object().transform.AddWatcher(*record);
  Changed(*record);
  colliders_.push_back(std::move(record));
  structureDirty_ = true;
}

void PhysicsScene::Changed(ColliderRecord& record) {
  // The flag keeps a record in changed_ at most once, however often its transform moves.
  if (record.changed) return;
  record.changed = true;
  record.scene->changed_.push_back(&record);
}

void ColliderRecord::TransformChanged() {
  PhysicsScene::Changed(*this);
}

void PhysicsScene::Remove(Collider& collider) {
  ColliderRecord* record = collider.record_;
  if (!record) return;
  EndPairsOf(*record);
  ReleaseCollider(*record);
  collider.object().transform.RemoveWatcher(*record);
  // changed_ holds raw pointers, so a queued record must leave it before being freed; the flag
  // spares the search for the others.
  if (record->changed) std::erase(changed_, record);
  collider.record_ = nullptr;
  // The slot stays as a null entry so the other records' slots remain right until Compact. Loops
  // over these lists have to skip nulls.
  colliders_[record->slot].reset();
  needsCompaction_ = true;
}

void PhysicsScene::Add(RigidBody& body) {
  if (body.record_) return;
  if (resetDue_) ResetAfterUnload();
  auto record = std::make_unique<BodyRecord>();
  record->rb = &body;
  record->id = nextId_++;
  ++bodiesGeneration_;
  body.record_ = record.get();
  record->slot = bodies_.size();
  body.object().transform.AddWatcher(*record);
  bodies_.push_back(std::move(record));
  MarkCollidersUnder(body);
  structureDirty_ = true;
  writeOrderDirty_ = true;
}

void PhysicsScene::Remove(RigidBody& body) {
  BodyRecord* record = body.record_;
  if (!record) return;
  for (auto& joint : joints_) {
    // Joints are released before the body they are tied to goes away. Their records stay, since
    // the joint components are still registered.
    if (joint && (joint->bodyA == record || joint->bodyB == record)) ReleaseJoint(*joint);
  }
  // Its colliders become static or join a body further up at the next step; until then
  // they are out of the simulation.
  std::vector<ColliderRecord*> attached = record->solids;
  // The loop below walks this gathered copy, so it does not depend on what ReleaseCollider does to
  // the body's own lists.
  attached.insert(attached.end(), record->triggers.begin(), record->triggers.end());
  attached.insert(attached.end(), record->wheels.begin(), record->wheels.end());
  for (ColliderRecord* collider : attached) {
    ReleaseCollider(*collider);
    Changed(*collider);
  }
  if (record->body && record->inWorld) {
    btVector3 min, max;
    // The bounds are read while the body is still in the world. Bodies asleep against it must be
    // woken after it goes, or they would stay hanging where it held them up.
    record->body->getAabb(min, max);
    RemoveBodyFromWorld(*record);
    WakeInBox(min, max);
  }
  body.object().transform.RemoveWatcher(*record);
  body.record_ = nullptr;
  ++bodiesGeneration_;
  bodies_[record->slot].reset();
  needsCompaction_ = true;
  structureDirty_ = true;
  writeOrderDirty_ = true;
}

void PhysicsScene::Add(CharacterJoint& joint) {
  if (joint.record_) return;
  if (resetDue_) ResetAfterUnload();
  auto record = std::make_unique<JointRecord>();
  // Only the record is made here; the joined bodies are not looked up yet, so a joint may be added
  // before them.
  record->joint = &joint;
  record->id = nextId_++;
  joint.record_ = record.get();
  record->slot = joints_.size();
  joints_.push_back(std::move(record));
}

void PhysicsScene::Remove(CharacterJoint& joint) {
  JointRecord* record = joint.record_;
  if (!record) return;
  ReleaseJoint(*record);
  joint.record_ = nullptr;
  joints_[record->slot].reset();
  needsCompaction_ = true;
}

void PhysicsScene::BeginUnload() {
  unloading_ = true;
  // Pairs are dropped wholesale here, without going through EndPairsOf for each collider.
  pairs_.clear();
  restingPairs_.clear();
  restingStays_.clear();
  deferred_.clear();
  // Once the old scene's objects are gone, before the first of the new scene joins.
  resetDue_ = true;
}

void PhysicsScene::EndUnload() {
  unloading_ = false;
  // Still due when nothing was added since BeginUnload, or when records were left over. In the
  // latter case the request is dropped and the simulation goes on as it is.
  if (resetDue_) ResetAfterUnload();
  resetDue_ = false;
}

void PhysicsScene::LayersChanged() {
  for (auto& body : bodies_) {
    // Pairs already in Bullet's cache were let in under the old masks; refreshing the proxies
    // sends them through OverlapFilter again.
    if (body && body->body && body->inWorld) RefreshProxy(*body->body);
  }
  for (auto& collider : colliders_) {
    if (collider && collider->object && collider->inWorld) RefreshProxy(*collider->object);
  }
}

void PhysicsScene::RefreshProxy(btCollisionObject& object) {
  // No handle means the object is not in the broad phase, so there is nothing to refresh.
  if (!object.getBroadphaseHandle()) return;
  dynamics_->refreshBroadphaseProxy(&object);
}

void PhysicsScene::PrepareQuery() {
  // Makes a query see components added or removed since the last step; without such a change it
  // costs one test.
  if (!structureDirty_) return;
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    ColliderRecord* record = colliders_[i].get();
    if (!record) continue;
    // Two separate needs: a collider not built yet is synced, while one that is built but has an
    // object still unplaced is only put in position.
    if (!record->built) {
      SyncCollider(*record);
    } else if (record->object && !record->placed) {
      PlaceOwnObject(*record, true);
    }
  }
  for (auto& body : bodies_) {
    if (!body) continue;
    // Bodies follow in a second pass, once the loop above has dealt with every collider.
    PlaceNewBody(*body);
    UpdateFollowers(*body);
  }
  // Cleared last, so marks raised by the work above do not trigger another pass at the next query.
  structureDirty_ = false;
}

}  // namespace roam::platform::detail
