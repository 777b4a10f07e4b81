#pragma once

#include <memory>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/sequence.h"

namespace roam::platform {
class Text;
struct SceneLoad;
}  // namespace roam::platform

namespace roam {

// The loading screen: a pulsing "Loading..." text, an optional news panel that slides in
// and out, and the percentage of the world loaded. After 3 s it loads the world scene in
// the background; the world replaces the loading screen when it is ready.
class LoadScene : public platform::Component {
  ROAM_COMPONENT(LoadScene)
 public:
  int scene = 1;  // build index of the world
  platform::Ref<platform::Text> loadingText;
  float TheProgress = 0;  // 0..1
  platform::Ref<platform::Text> ProgressText;
  bool IsNews = false;
  platform::Ref<platform::Object> NewsInfo;
  platform::Ref<platform::Object> StartPos;   // where the news panel rests
  platform::Ref<platform::Object> TargetPos;  // where it is shown
  float Speed = 10;
  float ShowTime = 5;

  void OnStart() override;
  void OnLateFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  platform::Sequence Loading();
  void SlideNews();

  bool loadScene = false;
  double timestamp = 0;  // end of the news display
};

}  // namespace roam
