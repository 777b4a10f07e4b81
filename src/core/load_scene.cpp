/*
 * Runs the loading screen: a sequence started in OnStart waits, loads the world in the background
 * and copies the load's progress into TheProgress, which OnLateFrame turns into text. The news
 * panel runs on its own clock, an end time set once in OnStart, so its timing does not depend on
 * how far the load has got.
 */
#include "core/load_scene.h"

#include "platform/math/mathf.h"
#include "platform/math/number_format.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/ui/text.h"

namespace roam {

using namespace roam::platform;

void LoadScene::OnStart() {
  loadScene = true;
  timestamp = world().Time() + ShowTime;
  if (loadingText) loadingText->text = "Loading...";
  StartSequence([this] { return Loading(); });
}

Sequence LoadScene::Loading() {
  co_await Wait(3);
  const std::shared_ptr<const SceneLoad> load = world().LoadSceneAsync(scene);
  // A build index with no scene never loads: the screen stays, at 0%, and says why.
  if (!load) {
    world().log().Error("loading screen: no scene at build index " + FormatInt(scene));
    co_return;
  }
  while (!load->done) {
    TheProgress = load->progress;
    co_await NextFrame();
  }
  TheProgress = load->progress;  // shown for the last frame before the world takes over
}

void LoadScene::OnLateFrame() {
  if (IsNews) SlideNews();
  if (ProgressText) ProgressText->text = FormatInt(RoundToInt(TheProgress * 100)) + "%";
  if (loadScene && loadingText) {
    // Alpha rises from 0 to 1 and falls back over two seconds: at 3.25 s PingPong gives 0.75, on
    // the way down.
    loadingText->color.a = PingPong(static_cast<float>(world().Time()), 1);
  }
}

void LoadScene::SlideNews() {
  if (!NewsInfo) return;
  const float dt = world().DeltaTime();
  // In over the news time, then out ten times faster.
  const bool showing = world().Time() <= timestamp;
  const Ref<Object>& goal = showing ? TargetPos : StartPos;
  if (!goal) return;
  // Scaled by the frame time so the slide keeps its pace at any frame rate: with Speed 10 and a
  // 0.02 s frame, 0.2 units in and 2 out.
  const float step = (showing ? Speed : 10 * Speed) * dt;
  NewsInfo->transform.SetPosition(
      MoveTowards(NewsInfo->transform.Position(), goal->transform.Position(), step));
}

void LoadScene::Reflect(Reflector& r) {
  r.Field("scene", scene);
  r.Field("loadingText", loadingText);
  r.Field("TheProgress", TheProgress);
  r.Field("ProgressText", ProgressText);
  r.Field("IsNews", IsNews);
  r.Field("NewsInfo", NewsInfo);
  r.Field("StartPos", StartPos);
  r.Field("TargetPos", TargetPos);
  r.Field("Speed", Speed);
  r.Field("ShowTime", ShowTime);
  r.ReadOnly("loadScene", ValueKind::Bool, [this] { return Value(loadScene); });
}

}  // namespace roam
