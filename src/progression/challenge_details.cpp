/*
 * Fills the board from the parent Challenge and the store on every frame, so a tier paid during
 * play is marked without any call from the challenge. The same frame turns the board to the camera
 * and shows or hides it by the player's distance.
 */
#include "progression/challenge_details.h"

#include "core/board_facing.h"
#include "platform/math/number_format.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/store/store.h"
#include "platform/ui/text.h"
#include "progression/challenge.h"

namespace roam {

using namespace roam::platform;

void ChallengeDetails::OnStart() {
  TheP = world().FindWithTag("Player");
  Cam = world().FindWithTag("MainCamera");
}

void ChallengeDetails::OnFrame() {
  const Challenge* challenge = object().GetComponentInParent<Challenge>();
  if (!challenge) return;
  const Store& store = world().store();
  const bool finished = store.GetInt(challenge->FinishedKey()) != 0;
  for (std::size_t k = 0; k < 3; ++k) {
    if (TimeDetails[k]) TimeDetails[k]->text = FormatGeneral(challenge->ChallengeTime[k]) + " S";
    if (PriceDetails[k])
      PriceDetails[k]->text = FormatGrouped(challenge->Reward[k], world().device().digitGrouping);
    // A mark needs both keys: the challenge finished and this tier paid. Challenge::Finish writes
    // them in that order.
    if (ChallengeDone[k]) {
      ChallengeDone[k]->object().SetActive(
          finished && store.GetInt(challenge->TierKey(static_cast<int>(k))) == 1);
    }
  }
  if (!Details) return;
  if (Cam) TurnToViewer(Details->transform, Cam->transform.Position());
  // Switches the board and not this component's own object. Without a player it stays hidden.
  Details->SetActive(TheP &&
                     Distance(Details->transform.Position(), TheP->transform.Position()) < MinDist);
}

void ChallengeDetails::Reflect(Reflector& r) {
  r.Field("Details", Details);
  r.Field("MinDist", MinDist);
}

}  // namespace roam
