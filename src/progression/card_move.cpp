/*
 * Turns a display card by stepping its stored angles and writing them to the transform; ShouldMove
 * decides in each late frame between turning on and snapping back face down.
 */
#include "progression/card_move.h"

#include "core/shown.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

namespace {

const Vec3 kFaceDown(0, 180, 0);

}  // namespace

void CardMove::ResetState() {
  SetAngles(kFaceDown);
  ShouldMove = false;
}

void CardMove::SetAngles(Vec3 angles) {
  angles_ = angles;
  transform().SetLocalEulerAngles(angles);
}

void CardMove::OnLateFrame() {
  if (ShouldMove) {
    // At the default 5 degrees a second the half turn from 180 takes 36 s.
    SetAngles(MoveTowards(angles_, Vec3::Zero(), RotSpeed * world().DeltaTime()));
    SetShown(Effects, angles_.y == 0);
  } else {
    SetShown(Effects, false);
    SetAngles(kFaceDown);
  }
}

void CardMove::Reflect(Reflector& r) {
  r.Field("ShouldMove", ShouldMove);
  r.Field("RotSpeed", RotSpeed);
  r.Field("Effects", Effects);
  r.ReadOnly("Angles", angles_);
  r.Call("ResetState", [this] { ResetState(); });
}

}  // namespace roam
