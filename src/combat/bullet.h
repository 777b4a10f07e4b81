#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam {

class GameManager;

// A round in flight: a small rigid body that lives `SuicideTime` seconds, never tumbles,
// and hurts what it touches. Solid contact with an NPC makes the player wanted, whoever
// fired; entering the trigger capsule of a seated or fallen NPC knocks it down without
// that. Its trail point chases it from the muzzle. Retired rounds go back to the pool
// when the game pools them, else they are removed.
class Bullet : public platform::Component {
  ROAM_COMPONENT(Bullet)
 public:
  platform::Ref<platform::Object> BulletTrail;
  platform::Ref<platform::Object> Muzzle;  // the gun that fired it
  float MoveSpeed = 100;                   // how fast the trail point follows, m/s
  float Damage = 10;
  float SuicideTime = 2;
  platform::Ref<GameManager> TheManager;

  // A reused round lives its full time again.
  void ResetTimestamp();

  void OnStart() override;
  void OnFrame() override;
  void OnCollisionBegin(const platform::Collision& collision) override;
  void OnTriggerEnter(platform::Collider& other) override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  void Retire();

  float suicideTimestamp = 0;
  bool flying_ = false;  // launched and not yet retired
};

}  // namespace roam
