#include "app/window/desktop_game.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <algorithm>
#include <iostream>
#include <vector>

#include "app/game_session.h"
#include "app/window/gl.h"
#include "app/window/scene_renderer.h"
#include "app/window/sdl_input.h"
#include "app/window/ui_renderer.h"
#include "platform/math/number_format.h"

namespace roam {

using namespace roam::platform;

namespace {

// How long a screenshot run plays before it takes the picture.
constexpr int kScreenshotFrame = 120;

bool SavePng(const std::string& path, int width, int height) {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  stbi_flip_vertically_on_write(1);
  return stbi_write_png(path.c_str(), width, height, 3, pixels.data(), width * 3) != 0;
}

struct SdlSession {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  ~SdlSession() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

}  // namespace

int PlayInWindow(const PlayOptions& options, const Settings& settings, Log& log) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    std::cerr << "cannot open a window (" << SDL_GetError() << "); try `roam play --headless`\n";
    return 2;
  }
  SdlSession sdl;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  int width = std::max(320, settings.GetInt("window.width"));
  int height = std::max(240, settings.GetInt("window.height"));
  sdl.window = SDL_CreateWindow("Roam", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  if (!sdl.window) {
    std::cerr << "cannot open a window (" << SDL_GetError() << "); try `roam play --headless`\n";
    return 2;
  }
  sdl.context = SDL_GL_CreateContext(sdl.window);
  if (!sdl.context) {
    std::cerr << "no OpenGL context (" << SDL_GetError() << ")\n";
    return 2;
  }
  SDL_GL_SetSwapInterval(1);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // write no layout file into the working folder
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(sdl.window, sdl.context);
  ImGui_ImplOpenGL3_Init("#version 130");

  Device device = options.device;
  device.screenWidth = width;
  device.screenHeight = height;
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  device.graphicsDeviceVersion =
      std::string("OpenGL ") + (version ? version : "?") + " [" + (renderer ? renderer : "?") + "]";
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

  SceneRenderer scene;
  UiRenderer ui;
  Uint64 last = SDL_GetPerformanceCounter();
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  bool running = true;
  int frame = 0;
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
    if (!options.screenshot.empty()) dt = 1.0f / 60;  // screenshots play the same each time
    dt = std::clamp(dt, 0.0f, 0.1f);
    fpsTime += dt;
    ++fpsFrames;
    if (fpsTime >= 0.5) {
      fps = static_cast<float>(fpsFrames / fpsTime);
      fpsTime = 0;
      fpsFrames = 0;
    }

    world->Frame(dt, [&] {
      scene.Draw(*world, width, height);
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
    ++frame;
    if (!options.screenshot.empty() && frame >= kScreenshotFrame) {
      if (!SavePng(options.screenshot, width, height)) {
        std::cerr << options.screenshot << ": cannot write the screenshot\n";
        return 2;
      }
      std::cout << "saved " << options.screenshot << '\n';
      running = false;
    }
    SDL_GL_SwapWindow(sdl.window);
    if (world->application().QuitRequested()) running = false;
  }

  world.reset();
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  return 0;
}

}  // namespace roam
