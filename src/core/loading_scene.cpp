/*
 * Puts together the loading screen: a camera, a canvas with a full-size cover, two centred texts
 * and a news panel. All of it is wired into one LoadScene on the canvas, which does the work
 * afterwards; the code here only creates objects and hands over references, the scene index and
 * the two marks the panel moves between.
 */
#include "core/loading_scene.h"

#include "core/load_scene.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace roam {

using namespace roam::platform;

namespace {

Text& BuildText(World& world, Object& parent, std::string name, Vec2 anchor, Vec2 size, Vec2 offset,
                int fontSize) {
  Object& object = world.CreateObject(std::move(name), &parent);
  object.AddComponent<RectTransform>().Place(anchor, size, offset);
  Text& text = object.AddComponent<Text>();
  text.fontSize = fontSize;
  text.alignment = TextAnchor::MiddleCenter;
  text.color = Color::White();
  return text;
}

// A bare position with no picture, anchored to the middle of the right edge: a negative x offset
// lies inside the screen, a positive one beyond it.
Object& BuildMark(World& world, Object& parent, std::string name, Vec2 offset) {
  Object& mark = world.CreateObject(std::move(name), &parent);
  mark.AddComponent<RectTransform>().Place(Vec2(1, 0.5f), Vec2(1, 1), offset);
  return mark;
}

}  // namespace

void BuildLoadingScene(World& world, int worldScene) {
  const Color background(0.06f, 0.07f, 0.09f, 1);
  Object& camera = world.CreateObject("LoadingCamera");
  Camera& view = camera.AddComponent<Camera>();
  view.backgroundColor = background;
  view.depth = -100;

  // The screen stays over the world while the world gets ready underneath it.
  Object& canvas = world.CreateObject("LoadingCanvas");
  canvas.AddComponent<Canvas>().sortingOrder = 100;
  canvas.AddComponent<CanvasScaler>().matchWidthOrHeight = 0.5f;
  Object& cover = world.CreateObject("Background", &canvas);
  cover.AddComponent<RectTransform>().Stretch();
  cover.AddComponent<Image>().color = background;

  // OnStart writes the loading text only through a reference already set, so the fields below have
  // to be filled before it runs.
  LoadScene& loader = canvas.AddComponent<LoadScene>();
  loader.scene = worldScene;
  loader.loadingText =
      &BuildText(world, canvas, "LoadingText", Vec2(0.5f, 0.5f), Vec2(600, 80), Vec2(0, 40), 44);
  // The two boxes do not overlap: 80 high centred at +40 spans 0 to 80, 60 high centred at -40
  // spans -70 to -10.
  loader.ProgressText =
      &BuildText(world, canvas, "ProgressText", Vec2(0.5f, 0.5f), Vec2(300, 60), Vec2(0, -40), 30);
  loader.ProgressText->text = "0%";

  // The news panel rests just off the right edge and slides in to sit inside it.
  loader.StartPos = &BuildMark(world, canvas, "NewsStartPos", Vec2(220, 0));
  loader.TargetPos = &BuildMark(world, canvas, "NewsTargetPos", Vec2(-220, 0));
  Object& news = world.CreateObject("NewsInfo", &canvas);
  // Same anchor and offset as NewsStartPos, so the panel begins at rest and does not jump on its
  // first move.
  news.AddComponent<RectTransform>().Place(Vec2(1, 0.5f), Vec2(400, 220), Vec2(220, 0));
  news.AddComponent<Image>().color = Color(0.1f, 0.12f, 0.16f, 0.85f);
  BuildText(world, news, "NewsText", Vec2(0.5f, 0.5f), Vec2(360, 180), Vec2(), 22).text =
      "Coins, cards and new cars are waiting around the island.";
  loader.NewsInfo = &news;
}

}  // namespace roam
