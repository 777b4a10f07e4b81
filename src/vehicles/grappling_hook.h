#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class CharacterJoint;
class RigidBody;
}  // namespace roam::platform

namespace roam {

class GameManager;
class Player;
class VehicleManagerOld;

// The rope the player fires from the vehicle at a tapped point. Swing: the rope is tied to
// the world at the anchor and pulls the vehicle. Object pull: the rope ties a loose object
// to the vehicle and pulls both, by their masses. It holds while the player drives with
// the grapple toggle on and the anchor is active; the first frame one of these fails lets
// go.
class GrapplingHook : public platform::Component {
  ROAM_COMPONENT(GrapplingHook)
 public:
  platform::Ref<platform::Object> TargetPos;  // the anchor; active while a target is held
  platform::Ref<platform::Object> RayObj;     // where the aiming ray starts, at the camera
  platform::Ref<platform::Object> TheCam;
  float TheForce = 1000;
  float DistDiff = 0;  // m from the vehicle to the anchor
  bool IsObjectPull = false;
  platform::Ref<platform::Object> TheObjectPull;
  platform::Ref<platform::CharacterJoint> EndPoint;  // the rope's end, tied to the vehicle
  platform::Ref<platform::Object> TheChain;
  platform::Ref<platform::Object> ChainPull;
  platform::Ref<platform::Object> StartPos;
  platform::Ref<platform::Object> RopeStart;
  platform::Ref<platform::Object> RopeEnd;
  platform::Ref<platform::Object> RopeEnd1;
  platform::Ref<Player> TheP;
  platform::Ref<GameManager> TheMan;

  // Aims the anchor along the ray from the camera; no hit within 50 m leaves it inactive.
  void RayToTarget();
  // This frame's rope force on `body`: the vehicle when swinging, the object when pulling.
  void ApplyForce(platform::RigidBody& body);
  bool Anchored() const;

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  void Hold(platform::Object& vehicle, VehicleManagerOld& manager);
  void Release();
  platform::Vec3 ForcePoint(const platform::Ref<platform::Object>& point) const;

  platform::Ref<platform::Object> vehicle_;  // the vehicle the rope is on this frame
};

}  // namespace roam
