#pragma once

#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam {

// A card on the card panel: face down until told to turn, then it turns face up at
// RotSpeed degrees a second and sparkles once it lies face up.
class CardMove : public platform::Component {
  ROAM_COMPONENT(CardMove)
 public:
  bool ShouldMove = false;                  // turn face up
  float RotSpeed = 5;                       // degrees per second
  platform::Ref<platform::Object> Effects;  // the sparkle shown face up

  // Face down and still.
  void ResetState();
  // The card's Euler angles as this card last set them; (0, 0, 0) is face up.
  platform::Vec3 Angles() const { return angles_; }

  void OnLateFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  void SetAngles(platform::Vec3 angles);

  // Kept here rather than read back from the rotation, which would give the same turn in
  // other angles (a yaw of 180 may read back as a pitch and a roll of 180).
  platform::Vec3 angles_{0, 180, 0};
};

}  // namespace roam
