#include "core/load_scene.h"

#include <gtest/gtest.h>

#include "core/game_controller.h"
#include "core/loading_scene.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_system.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/world.h"
#include "platform/ui/text.h"

namespace roam {
namespace {

using namespace roam::platform;

struct LoadingWorld {
  LoadingWorld() {
    world.SetScenes({{"loading", [](World& w) { BuildLoadingScene(w); }},
                     {"world", [](World& w) {
                        BuildGameController(w);
                        // Ground and a walker: the world needs its navigation mesh.
                        w.CreateObject("Ground").AddComponent<BoxCollider>().size = Vec3(60, 1, 60);
                        Object& walker = w.CreateObject("Walker");
                        walker.transform.SetPosition(Vec3(0, 1, 0));
                        walker.AddComponent<NavMeshAgent>();
                      }}});
    world.LoadSceneNow(0);
  }
  LoadScene* Loader() const { return world.FindComponent<LoadScene>(); }
  World world;
};

TEST(LoadSceneTest, WaitsThreeSecondsAtZeroThenShowsTheLoadRisingToTheWorld) {
  LoadingWorld game;
  const float dt = 0.02f;
  for (int i = 0; i < 145; ++i) {
    game.world.Frame(dt);
    ASSERT_NE(game.Loader(), nullptr);
    EXPECT_EQ(game.Loader()->ProgressText->text, "0%") << i;
    EXPECT_EQ(game.Loader()->loadingText->text, "Loading...");
  }
  // The world's recipe runs under the loading screen, then its navigation mesh builds on
  // a worker while the screen keeps showing the progress.
  std::vector<std::string> shown;  // as drawn
  bool meshBuildingAtHalf = false;
  for (int i = 0; i < 100 && game.Loader(); ++i) {
    game.world.Frame(dt, [&] {
      LoadScene* loader = game.Loader();
      if (!loader) return;
      const std::string& text = loader->ProgressText->text;
      if (shown.empty() || shown.back() != text) shown.push_back(text);
      if (text == "50%")
        meshBuildingAtHalf |= game.world.GetService<NavigationSystem>().IsBuilding();
    });
  }
  EXPECT_TRUE(meshBuildingAtHalf);
  // From half, the figure climbs while the mesh is on its way, and only then reads 100%.
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(shown[0], "0%");
  EXPECT_EQ(shown[1], "50%");
  EXPECT_EQ(shown.back(), "100%");
  for (std::size_t i = 1; i < shown.size(); ++i)
    EXPECT_LT(std::stoi(shown[i - 1]), std::stoi(shown[i])) << shown[i];
  EXPECT_EQ(game.Loader(), nullptr);
  EXPECT_EQ(game.world.ActiveSceneIndex(), 1);
  EXPECT_NE(game.world.FindWithTag("GameController"), nullptr);
  EXPECT_TRUE(game.world.GetService<NavigationSystem>().HasMesh());
}

TEST(LoadSceneTest, MissingWorldSceneKeepsTheScreenAtZeroAndSaysWhy) {
  Log log;
  WorldOptions options;
  options.log = &log;
  World world(std::move(options));
  world.SetScenes({{"loading", [](World& w) { BuildLoadingScene(w, 5); }}});
  world.LoadSceneNow(0);
  for (int i = 0; i < 200; ++i) world.Frame(0.02f);
  LoadScene* loader = world.FindComponent<LoadScene>();
  ASSERT_NE(loader, nullptr);
  EXPECT_EQ(loader->ProgressText->text, "0%");
  EXPECT_TRUE(log.Contains("no scene at build index 5"));
}

TEST(LoadSceneTest, LoadingTextPulsesWithGameTime) {
  LoadingWorld game;
  game.world.Frame(0.5f);
  EXPECT_NEAR(game.Loader()->loadingText->color.a, 0.5f, 1e-4);
  game.world.Frame(0.5f);
  EXPECT_NEAR(game.Loader()->loadingText->color.a, 1, 1e-4);
  game.world.Frame(0.25f);
  EXPECT_NEAR(game.Loader()->loadingText->color.a, 0.75f, 1e-4);
}

TEST(LoadSceneTest, NewsPanelSlidesInThenOutTenTimesFaster) {
  LoadingWorld game;
  LoadScene& loader = *game.Loader();
  loader.scene = 99;  // no such scene: the loading screen stays for as long as the test looks
  loader.IsNews = true;
  const Vec3 rest = loader.StartPos->transform.Position();
  const Vec3 shown = loader.TargetPos->transform.Position();
  ASSERT_GT((shown - rest).Magnitude(), 100);  // the marks are apart on the screen
  auto fromRest = [&] { return (loader.NewsInfo->transform.Position() - rest).Magnitude(); };
  game.world.Frame(1);  // starts at 1 s, so the news shows until 6 s
  EXPECT_NEAR(fromRest(), loader.Speed, 1e-3);
  for (int i = 0; i < 4; ++i) game.world.Frame(1);
  game.world.Frame(0.9f);
  EXPECT_NEAR(fromRest(), 5.9f * loader.Speed, 1e-3);
  game.world.Frame(0.2f);  // past the news time: back out ten times faster
  EXPECT_NEAR(fromRest(), 5.9f * loader.Speed - 0.2f * 10 * loader.Speed, 1e-3);
}

}  // namespace
}  // namespace roam
