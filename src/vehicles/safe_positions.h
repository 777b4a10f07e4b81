#pragma once

#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class RigidBody;
}

namespace roam {

class GameManager;
class GrapplingHook;
class Trailer;
class VehicleManagerOld;

// Puts a vehicle that ended up in the sea back on land. It remembers the last pose in
// which the vehicle stood on the ground above sea level (height 0), counts down while the
// vehicle is under water and, when the countdown runs out, returns it to that pose, frozen
// until the next pass that finds it above water. A fall below 20 m ends the countdown at
// once and, outside challenges, returns the vehicle to the nearest repair shop's SafePoint.
// Cars on wheel colliders (CustomCar, the car physics controller), motorbikes, aeroplanes
// flown by the four-axis control, helicopters and trailers are recovered; other kinds are left
// alone. A hitched trailer travels with its vehicle and is only put back once unhitched; a
// car the grappling rope is pulling is left to the rope.
class SafePositions : public platform::Component {
  ROAM_COMPONENT(SafePositions)
 public:
  platform::Vec3 LastGoodPos;                 // local position
  platform::Vec3 SafeRot;                     // local Euler angles, degrees
  float WaitTime = 10;                        // s the vehicle may stay under water
  float timestamp = 0;                        // game time at which the under-water countdown ends
  platform::Ref<platform::Object> SafePoint;  // the nearest repair shop's safe point

  // One recovery pass; the world manager runs one on each of its refreshes.
  void ManualUpdate();

  void OnStart() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  void CarPass(float now, float h, bool grounded);
  // A motorbike or an aircraft: recorded whenever `safe`, counted down below sea level.
  void EveryPass(float now, float h, bool safe);
  void TrailerPass(float now, float h, const Trailer& trailer);
  void Restore();
  void Record(float now);
  void DeepFall(float h);
  void PutBack();
  void Release(float h);
  bool HeldByRope() const;

  float CheckTimestamp = 0;  // next game time at which a car records its pose
  platform::Ref<GameManager> TheMan;
  platform::Ref<GrapplingHook> hook_;
  platform::Ref<platform::RigidBody> rbdy_;
  platform::Ref<VehicleManagerOld> vehicle_;
};

}  // namespace roam
