#include "app/window/desktop_game.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/game_session.h"
#include "app/session_recorder.h"
#include "app/window/audio_mixer.h"
#include "app/window/frame_capture.h"
#include "app/window/gamepad.h"
#include "app/window/gl_window.h"
#include "app/window/scene_renderer.h"
#include "app/window/sdl_input.h"
#include "app/window/ui_renderer.h"
#include "platform/math/number_format.h"
#include "platform/scenario/scenario_player.h"
#include "platform/scenario/scenario_runner.h"

namespace roam {

using namespace roam::platform;

namespace {

// The first frames a screenshot shows when no time is given: long enough for the world to
// settle after its loading scene.
constexpr double kScreenshotSeconds = 2.0;
// A screenshot plays at this fixed delta, so it shows the same each time.
constexpr float kScreenshotDt = 1.0f / 60;

// Owns Dear ImGui for the window's life.
struct ImGuiSession {
  ImGuiSession(const GlWindow& window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // write no layout file into the working folder
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window.Window(), window.Context());
    ImGui_ImplOpenGL3_Init("#version 330 core");
  }
  ~ImGuiSession() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
};

// Counts frames over half a second at a time for the corner display.
class FrameRate {
 public:
  void Add(float dt) {
    time_ += dt;
    ++frames_;
    if (time_ >= 0.5) {
      fps_ = static_cast<float>(frames_ / time_);
      time_ = 0;
      frames_ = 0;
    }
  }
  float Fps() const { return fps_; }

 private:
  double time_ = 0;
  int frames_ = 0;
  float fps_ = 0;
};

// The scenario file a session plays, when one is given; false, having said why, for a bad
// one.
bool LoadScript(const PlayOptions& options, std::optional<Scenario>& script) {
  if (options.scenario.empty()) return true;
  std::string error;
  script = Scenario::Load(options.scenario, error);
  if (!script) std::cerr << error << '\n';
  return script.has_value();
}

// Builds the world a window session plays: the scenario's, or the chosen world played by
// hand, for which `script` becomes an endless one of its own. Null, having said why and
// set `code`, when it cannot start.
std::unique_ptr<World> OpenSessionWorld(const PlayOptions& options, const Settings& settings,
                                        Log& log, int width, int height,
                                        std::optional<Scenario>& script, ScenarioResult& result,
                                        std::string& worldName, int& code) {
  std::unique_ptr<World> world;
  if (script) {
    ScenarioRunOptions runOptions;
    runOptions.settings = &settings;
    runOptions.log = &log;
    runOptions.storePath = options.storePath;
    world = MakeScenarioWorld(*script, runOptions, result);
    if (!world) {
      std::cerr << result.error << '\n';
      code = result.code;
      return nullptr;
    }
    worldName = script->world;
    return world;
  }
  Device device = options.device;
  device.screenWidth = width;
  device.screenHeight = height;
  worldName = WorldToPlay(options);
  std::string error;
  world = StartGame(worldName, options.storePath, settings, device, log, error);
  if (!world) {
    std::cerr << error << '\n';
    code = 2;
    return nullptr;
  }
  script.emplace();
  script->world = worldName;
  script->startAtLoading = true;
  script->until = std::numeric_limits<double>::infinity();
  return world;
}

// Turns the window's pending events into the frame's input steps, following the window's
// size; false once the window was closed.
bool PollEvents(World& world, int& width, int& height, Gamepads& gamepads,
                std::vector<Scenario::Step>& steps) {
  bool open = true;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (event.type == SDL_QUIT) open = false;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      width = event.window.data1;
      height = event.window.data2;
      world.device().screenWidth = width;
      world.device().screenHeight = height;
    }
    StepsOf(event, height, world.device().type == DeviceType::Handheld, steps);
    gamepads.Handle(event, steps);
  }
  return open;
}

// The frame's picture: the world's cameras, then the screen interface and the corner line.
void DrawFrame(SceneRenderer& scene, UiRenderer& ui, World& world, int width, int height,
               float fps) {
  scene.Draw(world, width, height);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  ui.Draw(world, width, height);
  ImGui::GetForegroundDrawList()->AddText(
      ImVec2(8, 6), IM_COL32(255, 255, 255, 160),
      (world.ActiveSceneName() + "  " + FormatInt(static_cast<long long>(fps + 0.5f)) +
       " fps  (close the window to quit)")
          .c_str());
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// Saves the recording and checks a scenario's expectations due at the end, as a headless
// run does; the program's exit code.
int FinishSession(const PlayOptions& options, ScenarioPlayer& player, ScenarioResult& result,
                  std::optional<SessionRecorder>& recorder) {
  if (recorder) {
    if (!recorder->Save(options.record, player.Now())) {
      std::cerr << options.record << ": cannot write the recording\n";
      return 2;
    }
    std::cout << "recorded " << result.frames << " frames to " << options.record << '\n';
  }
  if (options.scenario.empty()) return 0;
  if (!player.ApplyDue()) {
    std::cerr << result.error << '\n';
    return ScenarioResult::BadFile;
  }
  result.code = result.failures.empty() ? ScenarioResult::Passed : ScenarioResult::Failed;
  std::cout << ScenarioSummary(options.scenario, result);
  return result.code;
}

}  // namespace

int PlayInWindow(const PlayOptions& options, const Settings& settings, Log& log) {
  std::optional<Scenario> script;
  if (!LoadScript(options, script)) return ScenarioResult::BadFile;
  int width = std::max(320, settings.GetInt("window.width"));
  int height = std::max(240, settings.GetInt("window.height"));
  if (script && script->screen) std::tie(width, height) = *script->screen;
  GlWindow window("Roam", width, height, options.screenshot.empty());
  if (!window.Ok()) {
    std::cerr << window.Error() << "; try `roam play --headless`\n";
    return 2;
  }
  ImGuiSession imgui(window);
  log.Info(window.Description());

  ScenarioResult result;
  std::string worldName;
  int code = 0;
  std::unique_ptr<World> world =
      OpenSessionWorld(options, settings, log, width, height, script, result, worldName, code);
  if (!world) return code;
  world->device().graphicsDeviceVersion = window.Description();
  // Someone sits at this window, so the store page button really opens the browser.
  world->application().SetAllowOpening(true);
  ScenarioPlayer player(*script, *world, result);
  std::optional<SessionRecorder> recorder;
  if (!options.record.empty()) {
    recorder.emplace(*world, worldName, script->startAtLoading, script->frameDt);
    player.onApplied = [&](const Scenario::Step& step) { recorder->Applied(step, player.Now()); };
  }

  std::unique_ptr<SceneRenderer> scene;
  try {
    scene = std::make_unique<SceneRenderer>();
  } catch (const std::exception& e) {
    std::cerr << "cannot draw: " << e.what() << '\n';
    return 2;
  }
  UiRenderer ui;
  Gamepads gamepads;
  AudioMixer mixer;
  FrameRate rate;

  const bool screenshot = !options.screenshot.empty();
  // A scripted or pictured session keeps its own frame delta, so it plays the same each
  // time; by hand, frames take the real time between them.
  const bool fixedDelta = !options.scenario.empty() || screenshot;
  if (screenshot && options.scenario.empty()) {
    player.Apply(InputStep(Scenario::Action::FrameDt, kScreenshotDt));
  }
  // When the session ends by itself, in game seconds (a plain flag and time: g++ -O3 takes
  // a std::optional here for possibly uninitialised and stops the release build).
  const bool endsByTime = options.seconds.has_value() || screenshot;
  const double endAt = options.seconds.value_or(kScreenshotSeconds);

  Uint64 last = SDL_GetPerformanceCounter();
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  bool running = true;
  std::vector<Scenario::Step> steps;
  while (running) {
    steps.clear();
    running = PollEvents(*world, width, height, gamepads, steps);
    const Uint64 now = SDL_GetPerformanceCounter();
    // Real time between frames, held to a tenth of a second so a stall does not jump.
    const float real = std::clamp(static_cast<float>((now - last) / frequency), 0.0001f, 0.1f);
    last = now;
    if (!fixedDelta) steps.insert(steps.begin(), InputStep(Scenario::Action::FrameDt, real));
    rate.Add(real);

    if (!player.ApplyDue()) {
      std::cerr << result.error << '\n';
      return ScenarioResult::BadFile;
    }
    for (const Scenario::Step& step : steps) player.Apply(step);
    world->Frame(player.FrameDt(),
                 [&] { DrawFrame(*scene, ui, *world, width, height, rate.Fps()); });
    player.FrameDone();
    ++result.frames;
    mixer.Update(*world);

    // Game time, unless the game is paused: then the session ends a second later in real
    // time.
    const Clock& clock = world->clock();
    const bool timeUp = endsByTime && std::max(clock.time, clock.unscaledTime - 1) + 1e-6 >= endAt;
    if (screenshot && timeUp) {
      if (!FrameCapture::Read(width, height).SavePng(options.screenshot)) {
        std::cerr << options.screenshot << ": cannot write the screenshot\n";
        return 2;
      }
      std::cout << "saved " << options.screenshot << '\n';
    }
    if (timeUp || (!options.scenario.empty() && !endsByTime && player.Finished())) running = false;
    window.Swap();
    if (world->application().QuitRequested()) running = false;
  }

  code = FinishSession(options, player, result, recorder);
  world.reset();
  return code;
}

}  // namespace roam
