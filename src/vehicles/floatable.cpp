#include "vehicles/floatable.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

namespace {
// How long one water contact keeps the object counted as in the water.
constexpr float kWaterContactTime = 0.1f;
// The push falls off as one over the depth below the entry height. Over the first metre it
// is held at full strength: just under the entry height one over the depth grows without
// bound and would slam the object to the bottom.
constexpr float kFullPushDepth = 1;
}  // namespace

void Floatable::AddTime() {
  WaterTimestamp = static_cast<float>(world().Time()) + kWaterContactTime;
}

void Floatable::OnStart() {
  body_ = object().GetComponent<RigidBody>();
  if (body_) OrigiDrag = body_->drag;
}

void Floatable::OnFrame() {
  DistToTop = WaterHeight - transform().Position().y;
}

void Floatable::OnTriggerStay(Collider& other) {
  if (!other.object().CompareTag("Water")) return;
  // Past the timestamp the object is coming into the water anew: its depth counts from here.
  if (!(WaterTimestamp > static_cast<float>(world().Time())))
    WaterHeight = transform().Position().y;
  AddTime();
  WaterBody = &other.object();
}

void Floatable::OnPhysicsStep() {
  if (RigidBody* body = body_.Get()) {
    if (InWater) {
      body->useGravity = false;
      // A push down that fades the deeper the object has gone: it drifts down slowly.
      if (DistToTop > 0) {
        const float depth = std::max(DistToTop, kFullPushDepth);
        body->AddForce(Vec3(0, 1, 0) * world().FixedDeltaTime() * WaterForce / -depth);
      }
    } else {
      body->drag = OrigiDrag;
      body->useGravity = true;
    }
  }
  InWater = WaterTimestamp > static_cast<float>(world().Time());
}

void Floatable::Reflect(Reflector& r) {
  r.Field("InWater", InWater);
  r.Field("WaterTimestamp", WaterTimestamp);
  r.Field("WaterForce", WaterForce);
  r.Field("DistToTop", DistToTop);
  r.Field("WaterBody", WaterBody);
  r.Call("AddTime", [this] { AddTime(); });
}

}  // namespace roam
