// The window's frame at 1280 × 720 on the demo world: the game's frame, the scene drawn
// from every camera with shadows, and the screen widgets through Dear ImGui, finished on
// the GPU (software GL on the testbed). Beside it, the same world's headless frame.
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <benchmark/benchmark.h>
#include <imgui.h>

#include "app/builtin_worlds.h"
#include "app/game_session.h"
#include "app/window/gl.h"
#include "app/window/gl_window.h"
#include "app/window/scene_renderer.h"
#include "app/window/ui_renderer.h"
#include "platform/render/quality_settings.h"
#include "platform/scene/world.h"

namespace {

using namespace roam;
using namespace roam::platform;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kFrame = 1.0f / 60;

std::unique_ptr<World> Demo(Log& log) {
  RegisterBuiltInWorlds();
  Device device;
  device.screenWidth = kWidth;
  device.screenHeight = kHeight;
  std::string error;
  auto world = StartGame("demo", ":memory:", Settings::BuiltIn(), device, log, error);
  // Past the loading scene, into the world.
  for (int i = 0; world && i < 300; ++i) world->Frame(kFrame);
  return world;
}

void BM_WindowFrame(benchmark::State& state) {
  GlWindow window("bench", kWidth, kHeight, false);
  if (!window.Ok()) {
    state.SkipWithError(window.Error().c_str());
    return;
  }
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;
  ImGui_ImplSDL2_InitForOpenGL(window.Window(), window.Context());
  ImGui_ImplOpenGL3_Init("#version 330 core");
  Log log;
  log.SetEcho(false);
  auto world = Demo(log);
  world->GetService<QualitySettings>().SetQualityLevel(static_cast<int>(state.range(0)));
  {
    SceneRenderer scene;
    UiRenderer ui;
    for (auto _ : state) {
      world->Frame(kFrame, [&] {
        scene.Draw(*world, kWidth, kHeight);
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        ui.Draw(*world, kWidth, kHeight);
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
      });
      glFinish();
      window.Swap();
    }
  }
  world.reset();
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}
// At the default quality (shadows over 70 m) and the lowest (no shadows).
BENCHMARK(BM_WindowFrame)->Arg(3)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_HeadlessFrame(benchmark::State& state) {
  Log log;
  log.SetEcho(false);
  auto world = Demo(log);
  for (auto _ : state) world->Frame(kFrame);
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
