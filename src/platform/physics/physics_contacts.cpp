// Contact and trigger bookkeeping: which pairs of colliders touch, when a touch begins and
// ends, and delivering the callbacks to the components of both sides.

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/detail/physics_scene.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"

namespace roam::platform::detail {
namespace {

// Solid colliders count as touching within this distance, so a resting body does not
// flicker between touching and not; triggers need a true overlap.
constexpr float kContactSlop = 0.01f;

btVector3 PreVelocity(const ColliderRecord* record) {
  if (record->body && record->body->body) return record->body->preVelocity;
  return btVector3(0, 0, 0);
}

RigidBody* BodyComponent(const ColliderRecord* record) {
  return record->body ? record->body->rb : nullptr;
}

// A side that nothing moves: a collider without a body, or one on a sleeping body.
bool AtRest(const ColliderRecord* record) {
  const BodyRecord* body = record->body;
  return !body || (!body->kinematic && body->body && !body->body->isActive());
}

// A pair both of whose sides rest holds as it was: it is neither scanned nor reported
// until one side wakes (as in common engines, resting contacts send no Stay), except that
// a resting trigger overlap reports its stay every step.
bool Resting(const PairState& pair) {
  return AtRest(pair.a) && AtRest(pair.b);
}

// An event of the pair's two sides, with the velocity its touch began at.
ContactEvent EventOf(const PairState& pair, ContactEvent::Type type) {
  ContactEvent event;
  event.type = type;
  event.a = pair.a->collider;
  event.b = pair.b->collider;
  event.bodyA = BodyComponent(pair.a);
  event.bodyB = BodyComponent(pair.b);
  event.relativeVelocity = FromBt(pair.relativeVelocity);
  return event;
}

bool ByKey(const PairState* x, const PairState* y) {
  return std::make_pair(x->a->id, x->b->id) < std::make_pair(y->a->id, y->b->id);
}

}  // namespace

void PhysicsScene::ReviveWokenPairs() {
  bool due = restCheckDue_;
  for (auto& slot : bodies_) {
    if (slot && slot->hasRestingPairs && slot->body && slot->body->isActive()) {
      slot->hasRestingPairs = false;  // awake, so every pair it has goes back below
      due = true;
    }
  }
  if (!due) return;
  restCheckDue_ = false;
  for (auto it = restingPairs_.begin(); it != restingPairs_.end();) {
    if (Resting(it->second)) {
      ++it;
      continue;
    }
    auto node = restingPairs_.extract(it++);
    std::erase(restingStays_, &node.mapped());  // the node, and so its address, is kept
    pairs_.insert(std::move(node));
  }
}

void PhysicsScene::ScanManifolds() {
  ++substepCount_;
  ReviveWokenPairs();
  for (auto& [key, pair] : pairs_) {
    if (!Resting(pair)) pair.inManifold = false;
  }
  const int manifolds = dispatcher_->getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
    const int points = manifold->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    if (!o0->isActive() && !o1->isActive()) continue;  // at rest on both sides
    PairState* last = nullptr;
    std::pair<std::uint64_t, std::uint64_t> lastKey{0, 0};
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      ColliderRecord* c0 = ColliderAt(o0, point.m_index0);
      ColliderRecord* c1 = ColliderAt(o1, point.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const bool swapped = c1->id < c0->id;
      ColliderRecord* a = swapped ? c1 : c0;
      ColliderRecord* b = swapped ? c0 : c1;
      const auto key = std::make_pair(a->id, b->id);
      PairState* pair = last;
      if (!pair || key != lastKey) {
        // A trigger's own object is always awake; with both sides at rest the pair rests.
        if (AtRest(a) && AtRest(b)) continue;
        auto [it, created] = pairs_.try_emplace(key);
        pair = &it->second;
        if (created) {
          pair->a = a;
          pair->b = b;
          pair->trigger = a->trigger || b->trigger;
        }
        last = pair;
        lastKey = key;
      }
      if (pair->seenInSubstep != substepCount_) {
        pair->seenInSubstep = substepCount_;
        pair->scratch.clear();
      }
      pair->inManifold = true;
      const float distance = static_cast<float>(point.getDistance());
      if (distance < (pair->trigger ? 0.0f : kContactSlop)) {
        // The normal on B points from B toward A; seen from a it points from b toward a.
        const btVector3 normal = swapped ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
        ContactPoint contact;
        contact.point = FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
        contact.normal = FromBt(normal);
        contact.separation = distance;
        pair->scratch.push_back(contact);
        if (!pair->trigger) pair->impulse += normal * point.getAppliedImpulse();
      }
    }
  }
  for (auto& [key, pair] : pairs_) {
    if (Resting(pair)) continue;
    const bool touchingNow =
        pair.inManifold && pair.seenInSubstep == substepCount_ && !pair.scratch.empty();
    const btVector3 relative = PreVelocity(pair.a) - PreVelocity(pair.b);
    if (touchingNow) {
      if (!pair.touchingSubstep && !pair.active && !pair.touchedThisStep) {
        // The velocities from before the solver first acted on this pair.
        pair.relativeVelocity = pair.hasCandidate ? pair.candidateVelocity : relative;
      }
      pair.touchedThisStep = true;
      pair.contacts.swap(pair.scratch);
      pair.hasCandidate = false;
    } else if (pair.inManifold) {
      pair.candidateVelocity = relative;
      pair.hasCandidate = true;
    } else {
      pair.hasCandidate = false;
    }
    pair.touchingSubstep = touchingNow;
  }
}

void PhysicsScene::FinishStepContacts(std::vector<ContactEvent>& events) {
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    PairState& pair = it->second;
    if (Resting(pair)) {
      pair.touchedThisStep = false;
      for (ColliderRecord* side : {pair.a, pair.b}) {
        if (side->body) side->body->hasRestingPairs = true;
      }
      PairState& kept = restingPairs_.insert(pairs_.extract(it++)).position->second;
      if (kept.trigger && kept.active) {
        restingStays_.insert(
            std::upper_bound(restingStays_.begin(), restingStays_.end(), &kept, ByKey), &kept);
      }
      continue;
    }
    ContactEvent event = EventOf(pair, ContactEvent::Type::Stay);
    event.impulse = FromBt(pair.impulse);
    bool emit = true;
    if (pair.touchedThisStep) {
      event.type = pair.active
                       ? (pair.trigger ? ContactEvent::Type::StayTrigger : ContactEvent::Type::Stay)
                       : (pair.trigger ? ContactEvent::Type::Enter : ContactEvent::Type::Begin);
      event.contacts = pair.contacts;
      pair.active = true;
    } else if (pair.active) {
      event.type = pair.trigger ? ContactEvent::Type::Leave : ContactEvent::Type::End;
      pair.active = false;
    } else {
      emit = false;
    }
    if (emit) events.push_back(std::move(event));
    pair.touchedThisStep = false;
    pair.impulse = btVector3(0, 0, 0);
    if (!pair.active && !pair.inManifold) {
      it = pairs_.erase(it);
    } else {
      ++it;
    }
  }
  // What rests inside a trigger stays inside it.
  for (const PairState* pair : restingStays_) {
    events.push_back(EventOf(*pair, ContactEvent::Type::StayTrigger));
  }
}

void PhysicsScene::EndPairsOf(ColliderRecord& record) {
  // From both lists, in key order, as the step would have told them.
  std::vector<std::pair<PairKey, ContactEvent>> ended;
  for (auto* pairs : {&pairs_, &restingPairs_}) {
    for (auto it = pairs->begin(); it != pairs->end();) {
      PairState& pair = it->second;
      if (pair.a != &record && pair.b != &record) {
        ++it;
        continue;
      }
      if (pair.active) {
        ended.emplace_back(it->first, EventOf(pair, pair.trigger ? ContactEvent::Type::Leave
                                                                 : ContactEvent::Type::End));
      }
      std::erase(restingStays_, &pair);
      it = pairs->erase(it);
    }
  }
  if (ended.empty()) return;
  std::sort(ended.begin(), ended.end(),
            [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<ContactEvent> events;
  for (auto& [key, event] : ended) events.push_back(std::move(event));
  Deliver(events);
}

void PhysicsScene::Deliver(std::vector<ContactEvent>& events) {
  if (unloading_) return;
  if (dispatching_) {
    for (auto& e : events) deferred_.push_back(std::move(e));
    return;
  }
  dispatching_ = true;
  for (const ContactEvent& event : events) DeliverOne(event);
  FlushDeferred();
  dispatching_ = false;
}

void PhysicsScene::FlushDeferred() {
  // Callbacks may end more contacts (a coin switched off while a car touches it); those
  // are told after the current ones, in order.
  while (!deferred_.empty()) {
    std::vector<ContactEvent> batch = std::move(deferred_);
    deferred_.clear();
    for (const ContactEvent& event : batch) DeliverOne(event);
  }
}

namespace {

// The components that hear of a collider's contacts: those on its object and, when its
// rigid body sits on a parent, those on the body's object.
std::vector<Component*> Receivers(Collider& collider, RigidBody* body) {
  std::vector<Component*> receivers = collider.object().Components();
  if (body && &body->object() != &collider.object()) {
    const auto& more = body->object().Components();
    receivers.insert(receivers.end(), more.begin(), more.end());
  }
  return receivers;
}

Collision MakeCollision(Collider& self, Collider& other, RigidBody* otherBody, Vec3 relative,
                        Vec3 impulse, const std::vector<ContactPoint>& contacts, bool flip) {
  Collision collision;
  collision.collider = &other;
  collision.rigidBody = otherBody;
  collision.object = otherBody ? &otherBody->object() : &other.object();
  collision.thisCollider = &self;
  collision.relativeVelocity = flip ? -relative : relative;
  collision.impulse = flip ? -impulse : impulse;
  collision.contacts = contacts;
  if (flip) {
    for (ContactPoint& c : collision.contacts) c.normal = -c.normal;
  }
  return collision;
}

}  // namespace

void PhysicsScene::DeliverOne(const ContactEvent& event) {
  using Type = ContactEvent::Type;
  const bool trigger =
      event.type == Type::Enter || event.type == Type::StayTrigger || event.type == Type::Leave;
  for (int side = 0; side < 2; ++side) {
    Collider& self = side == 0 ? *event.a : *event.b;
    Collider& other = side == 0 ? *event.b : *event.a;
    RigidBody* selfBody = side == 0 ? event.bodyA : event.bodyB;
    RigidBody* otherBody = side == 0 ? event.bodyB : event.bodyA;
    const std::vector<Component*> receivers = Receivers(self, selfBody);
    if (trigger) {
      for (Component* c : receivers) {
        if (!c->IsLive() || !c->HasStarted()) continue;
        if (event.type == Type::Enter) {
          c->OnTriggerEnter(other);
        } else if (event.type == Type::StayTrigger) {
          c->OnTriggerStay(other);
        } else {
          c->OnTriggerLeave(other);
        }
      }
      continue;
    }
    const Collision collision = MakeCollision(self, other, otherBody, event.relativeVelocity,
                                              event.impulse, event.contacts, side == 1);
    for (Component* c : receivers) {
      if (!c->IsLive() || !c->HasStarted()) continue;
      if (event.type == Type::Begin) {
        c->OnCollisionBegin(collision);
      } else if (event.type == Type::Stay) {
        c->OnCollisionStay(collision);
      } else {
        c->OnCollisionEnd(collision);
      }
    }
  }
}

void PhysicsScene::WarnUnreportedTriggerOverlap(ColliderRecord& record) {
  if (record.warnedUnreported || record.body || !record.object || !record.inWorld) return;
  // Candidates by bounds, then an exact test: only a true overlap is worth a warning.
  struct Candidates : btBroadphaseAabbCallback {
    std::vector<const ColliderRecord*> found;
    bool process(const btBroadphaseProxy* proxy) override {
      const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (object->getUserIndex() == static_cast<int>(ObjectKind::Collider)) {
        found.push_back(static_cast<const ColliderRecord*>(object->getUserPointer()));
      }
      return true;
    }
  } candidates;
  struct Overlap : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      if (point.getDistance() < 0) touching = true;
      return 0;
    }
  };
  btVector3 min, max;
  record.object->getCollisionShape()->getAabb(record.object->getWorldTransform(), min, max);
  broadphase_->aabbTest(min, max, candidates);
  for (const ColliderRecord* other : candidates.found) {
    if (other == &record || other->body || !other->object || !(record.trigger || other->trigger))
      continue;
    if (!((layerMasks[static_cast<std::size_t>(record.layer)] >> other->layer) & 1u)) continue;
    Overlap overlap;
    dynamics_->contactPairTest(record.object.get(), other->object.get(), overlap);
    if (!overlap.touching) continue;
    record.warnedUnreported = true;
    world_->log().Warning("Physics: '" + record.collider->object().name + "' was moved into '" +
                          other->collider->object().name +
                          "' with no rigid body on either side, so no trigger events are "
                          "reported; a kinematic rigid body on the moving object makes them "
                          "count");
    return;
  }
}

}  // namespace roam::platform::detail
