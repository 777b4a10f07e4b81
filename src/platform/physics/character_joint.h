#pragma once

#include "platform/math/vec3.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {

namespace detail {
class PhysicsScene;
struct JointRecord;
}  // namespace detail

// A ball joint with limits, on an object with a RigidBody, holding it to `connectedBody`:
// the two bodies keep the anchor point together and may turn about it within the limits
// (twist about `axis` from `lowTwistLimit` to `highTwistLimit`; swing toward `swingAxis`
// up to `swing1Limit`, and about the third axis up to `swing2Limit`; degrees). The
// connected body's side of the joint is taken where it is when the joint is connected.
//
// A joint without a connected body holds its body to the world: the anchor stays at the
// world point where it was when the joint took hold (a rope's fixed end). Changing
// `connectedBody` (to another body or to none) takes hold again at the poses of that
// moment; to let a body go, disable or remove the joint, as a trailer does when it is
// unhitched. The connected pair does not collide. With `enableProjection`, a body pulled
// further apart than `projectionDistance` is put back onto the anchor after the step.
//
// With `slack` and a connected body the joint is a rope instead: the anchor may come
// nearer the connected body's origin than it was when the joint took hold, but no farther;
// taut, it pulls the two together, slack it holds nothing, and they turn freely (the limits
// and projection do not apply).
class CharacterJoint : public Component {
  ROAM_COMPONENT(CharacterJoint)
 public:
  CharacterJoint();
  ~CharacterJoint() override;

  Ref<RigidBody> connectedBody;
  Vec3 anchor;              // local space of this object
  Vec3 axis{1, 0, 0};       // twist axis, local
  Vec3 swingAxis{0, 1, 0};  // local
  float lowTwistLimit = -20;
  float highTwistLimit = 70;
  float swing1Limit = 40;
  float swing2Limit = 40;
  bool enableProjection = false;
  float projectionDistance = 0.1f;
  bool slack = false;

  // True while the joint holds its body (to the connected one or to the world).
  bool IsConnected() const;

  void Reflect(Reflector& reflector) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::PhysicsScene;
  detail::JointRecord* record_ = nullptr;
};

}  // namespace roam::platform
