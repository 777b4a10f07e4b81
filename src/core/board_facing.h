#pragma once

#include "platform/math/quat.h"
#include "platform/math/vec3.h"
#include "platform/scene/transform.h"

namespace roam {

// Turns a world-space board or label so that it reads from `viewer`: a board reads from
// the side its forward points away from.
inline void TurnToViewer(platform::Transform& board, platform::Vec3 viewer) {
  board.SetRotation(platform::Quat::LookRotation(board.Position() - viewer));
}

}  // namespace roam
