#pragma once

#include <vector>

#include "platform/math/vec3.h"

namespace roam::platform {

class Collider;
class Object;
class RigidBody;

// One point where two colliders touch.
struct ContactPoint {
  Vec3 point;            // world position
  Vec3 normal;           // unit, pointing from the other collider toward this one
  float separation = 0;  // distance between the surfaces; negative when they overlap
};

// What a component hears in OnCollisionBegin/Stay/End: the other side of one touching
// pair of colliders, seen from this side. The pointers stay valid for the callback only.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  RigidBody* rigidBody = nullptr;  // the rigid body the other collider belongs to, if any
  // The other side's object: the object of its rigid body when it has one (a car's root
  // when its bumper is hit), else the other collider's own object.
  Object* object = nullptr;
  Collider* thisCollider = nullptr;  // our collider in this pair
  // Our body's velocity minus the other's (centre-of-mass velocities, m/s), taken just
  // before the impact was resolved, so a 20 m/s crash reads 20 m/s. A side without a body
  // counts as still. The same value is reported on every Stay and on End.
  Vec3 relativeVelocity;
  // Impulse the pair exchanged during the last step, N·s, acting on this side.
  Vec3 impulse;
  // The touching points of the last step (empty on End).
  std::vector<ContactPoint> contacts;
};

}  // namespace roam::platform
