/*
 * Presses G after half a second, then steps 100 frames and prints hip and root state on every
 * fifth, 20 lines in all, to be read by eye.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "character_fixture.h"
namespace roam::testing {
using namespace roam::platform;
TEST_F(CharacterWorld, TraceRagdoll) {
  Run(0.5f);
  PressKey("G");
  auto* hb = model->Hips->GetComponent<RigidBody>();
  for (int i = 0; i < 100; ++i) {
    world.Frame(kDt);
    if (i % 5 == 0) { auto h = model->Hips->transform.Position(); auto r = playerObject->transform.Position();
      printf("%d hips %.2f %.2f %.2f v %.2f kin %d root %.2f rag %d bs %.3f\n", i, h.x, h.y, h.z, hb->Velocity().Magnitude(), hb->isKinematic, r.y, player->IsRagdoll, player->BodySpeed); }
  }
}
}
