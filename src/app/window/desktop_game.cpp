#include "app/window/desktop_game.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "app/game_session.h"
#include "app/window/frame_capture.h"
#include "app/window/gl_window.h"
#include "app/window/scene_renderer.h"
#include "app/window/sdl_input.h"
#include "app/window/ui_renderer.h"
#include "platform/math/number_format.h"

namespace roam {

using namespace roam::platform;

namespace {

// The first frames a screenshot shows when no time is given: long enough for the world to
// settle after its loading scene.
constexpr double kScreenshotSeconds = 2.0;

}  // namespace

int PlayInWindow(const PlayOptions& options, const Settings& settings, Log& log) {
  int width = std::max(320, settings.GetInt("window.width"));
  int height = std::max(240, settings.GetInt("window.height"));
  const bool screenshot = !options.screenshot.empty();
  GlWindow window("Roam", width, height, !screenshot);
  if (!window.Ok()) {
    std::cerr << window.Error() << "; try `roam play --headless`\n";
    return 2;
  }

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // write no layout file into the working folder
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(window.Window(), window.Context());
  ImGui_ImplOpenGL3_Init("#version 330 core");

  Device device = options.device;
  device.screenWidth = width;
  device.screenHeight = height;
  device.graphicsDeviceVersion = window.Description();
  log.Info(device.graphicsDeviceVersion);

  std::string error;
  const std::string worldName = WorldToPlay(options);
  auto world = StartGame(worldName, options.storePath, settings, device, log, error);
  if (!world) {
    std::cerr << error << '\n';
    return 2;
  }
  // Someone sits at this window, so the store page button really opens the browser.
  world->application().SetAllowOpening(true);

  std::unique_ptr<SceneRenderer> scene;
  try {
    scene = std::make_unique<SceneRenderer>();
  } catch (const std::exception& e) {
    std::cerr << "cannot draw: " << e.what() << '\n';
    return 2;
  }
  UiRenderer ui;
  Uint64 last = SDL_GetPerformanceCounter();
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  bool running = true;
  const double screenshotAt = options.seconds.value_or(kScreenshotSeconds);
  double fpsTime = 0;
  int fpsFrames = 0;
  float fps = 0;
  while (running) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      ImGui_ImplSDL2_ProcessEvent(&event);
      if (event.type == SDL_QUIT) running = false;
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        width = event.window.data1;
        height = event.window.data2;
        world->device().screenWidth = width;
        world->device().screenHeight = height;
      }
      FeedEvent(event, world->input(), height, world->device().type == DeviceType::Handheld);
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    // Real time between frames, held to a tenth of a second so a stall does not jump.
    float dt = static_cast<float>((now - last) / frequency);
    last = now;
    if (screenshot) dt = 1.0f / 60;  // screenshots play the same each time
    dt = std::clamp(dt, 0.0f, 0.1f);
    fpsTime += dt;
    ++fpsFrames;
    if (fpsTime >= 0.5) {
      fps = static_cast<float>(fpsFrames / fpsTime);
      fpsTime = 0;
      fpsFrames = 0;
    }

    world->Frame(dt, [&] {
      scene->Draw(*world, width, height);
      ImGui_ImplOpenGL3_NewFrame();
      ImGui_ImplSDL2_NewFrame();
      ImGui::NewFrame();
      ui.Draw(*world, width, height);
      ImGui::GetForegroundDrawList()->AddText(
          ImVec2(8, 6), IM_COL32(255, 255, 255, 160),
          (world->ActiveSceneName() + "  " + FormatInt(static_cast<long long>(fps + 0.5f)) +
           " fps  (close the window to quit)")
              .c_str());
      ImGui::Render();
      ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    });
    // Game time, unless the game is paused: then the picture waits as long in real time.
    const Clock& clock = world->clock();
    if (screenshot && std::max(clock.time, clock.unscaledTime - 1) + 1e-6 >= screenshotAt) {
      if (!FrameCapture::Read(width, height).SavePng(options.screenshot)) {
        std::cerr << options.screenshot << ": cannot write the screenshot\n";
        return 2;
      }
      std::cout << "saved " << options.screenshot << '\n';
      running = false;
    }
    window.Swap();
    if (world->application().QuitRequested()) running = false;
  }

  world.reset();
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  return 0;
}

}  // namespace roam
