#include "app/window/draw_pose.h"

#include "platform/physics/rigid_body.h"
#include "platform/scene/object.h"

namespace roam {

using namespace roam::platform;

glm::mat4 PoseMatrix(Vec3 position, Quat rotation, Vec3 scale) {
  const Vec3 x = rotation * Vec3(scale.x, 0, 0);
  const Vec3 y = rotation * Vec3(0, scale.y, 0);
  const Vec3 z = rotation * Vec3(0, 0, scale.z);
  return glm::mat4(x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, position.x, position.y,
                   position.z, 1);
}

glm::mat4 DrawMatrix(const Object& object, const glm::mat4& world, float alpha) {
  for (const Object* o = &object; o; o = o->transform.Parent()) {
    const RigidBody* body = o->GetComponent<RigidBody>();
    if (!body) continue;
    // The nearest body moves this thing; only it decides.
    if (!body->interpolate || !body->IsLive() || body->isKinematic) return world;
    Vec3 latest, position;
    Quat latestRotation, rotation;
    body->InterpolatedPose(1, latest, latestRotation);
    // Game code moved the object since the last step (a teleport, a placement): it is
    // where it was put, not on its way there.
    const Vec3 here = o->transform.Position();
    if ((latest - here).SqrMagnitude() > 1e-8f) return world;
    body->InterpolatedPose(alpha, position, rotation);
    const glm::mat4 now = PoseMatrix(here, o->transform.Rotation());
    return PoseMatrix(position, rotation) * glm::inverse(now) * world;
  }
  return world;
}

}  // namespace roam
