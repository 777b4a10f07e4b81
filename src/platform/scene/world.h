#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/device.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/input/input.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/random.h"
#include "platform/scene/ref.h"
#include "platform/scene/sequence.h"
#include "platform/scene/service.h"
#include "platform/store/store.h"

namespace roam::platform {

// The frame clock. Game time is seconds since the application started, scaled by the
// time scale; a scene reload does not reset it.
struct Clock {
  double time = 0;          // game time
  double unscaledTime = 0;  // real seconds of frames run
  float deltaTime = 0;      // this frame's dt × time scale
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;  // the physics step, in game time
  float timeScale = 1;
  long long frameCount = 0;
  int physicsStepsThisFrame = 0;
};

// A recipe that builds a copy of a template object tree; returns its root.
using Prefab = std::function<Object&(World&)>;

struct SceneInfo {
  std::string name;
  std::function<void(World&)> build;
};

// An asynchronous scene load. Its progress comes from the work: the scene's recipe is
// built at the end of the frame that asked for it (half of the progress), while the old
// scene's objects stay and keep running and drawing over it (a loading screen goes on
// showing); then the services get the new scene ready (the navigation mesh builds on the
// job pool), which is the other half. When every service is ready, progress is 1 and
// `done` is set; the old objects see that for one frame and go at its end.
struct SceneLoad {
  int buildIndex = 0;
  float progress = 0;
  bool done = false;
};

struct WorldOptions {
  std::unique_ptr<Store> store;  // default: an in-memory store
  Settings settings = Settings::BuiltIn();
  Device device;
  std::uint64_t seed = 1;
  Log* log = nullptr;  // default: a private log that keeps lines quietly
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // One frame, in this order:
  //  1. input is sampled, so every step sees the same presses;
  //  2. OnStart for components that became live since the last frame, so they set up
  //     before their first step;
  //  3. fixed physics steps for the scaled time accumulated (at most 8, the rest dropped
  //     so a slow frame cannot spiral): every OnPhysicsStep, then the simulation and its
  //     contact callbacks, so the next step sees the new forces;
  //  4. OnFrame;  5. timed sequences resume;  6. animation, then the IK pass, so IK sees
  //     this frame's poses;  7. OnLateFrame, so cameras follow where things ended up;
  //  8. `draw` (the desktop window: drawing and OnGui);
  //  9. requested removals, a requested scene change, and one store commit if anything
  //     changed, so a crash loses at most this frame.
  void Frame(float dt, const std::function<void()>& draw = {});

  // Objects
  Object& CreateObject(std::string name, Object* parent = nullptr);
  Object& Spawn(const Prefab& prefab, Vec3 position, Quat rotation, Object* parent = nullptr);
  // Removal happens at the end of the frame, or once game time is past now + delay.
  void Remove(Object& object, float delay = 0);
  void Remove(Component& component);

  // Active objects only, in creation order.
  Object* Find(std::string_view name) const;
  Object* FindWithTag(std::string_view tag) const;
  std::vector<Object*> FindAllWithTag(std::string_view tag) const;
  int CountWithTag(std::string_view tag) const;
  // Active or not, for tools and scenarios.
  Object* FindAny(std::string_view name) const;
  template <class T>
  T* FindComponent() const;
  template <class T>
  std::vector<T*> FindComponents() const;
  // Objects in creation order (removed ones excluded).
  std::vector<Object*> Objects() const;
  std::size_t LiveComponentCount() const;

  // Clock
  const Clock& clock() const { return clock_; }
  double Time() const { return clock_.time; }
  float DeltaTime() const { return clock_.deltaTime; }
  float FixedDeltaTime() const { return clock_.fixedDeltaTime; }
  float TimeScale() const { return clock_.timeScale; }
  void SetTimeScale(float scale);
  void SetFixedDeltaTime(float step);

  // Services of the engine
  Input& input() { return input_; }
  Store& store() { return *store_; }
  Log& log() { return *log_; }
  const Settings& settings() const { return settings_; }
  Device& device() { return device_; }
  Application& application() { return application_; }
  Random& random() { return random_; }

  // Engine subsystems: created on first use and kept for the world's life.
  template <class S>
  S& GetService();
  template <class S>
  S* FindService() const;

  // Scenes by build index
  void SetScenes(std::vector<SceneInfo> scenes);
  int SceneCount() const { return static_cast<int>(scenes_.size()); }
  int ActiveSceneIndex() const { return activeScene_; }
  const std::string& ActiveSceneName() const;
  // Builds a scene now (at start-up, between frames). Asked during a frame, it waits for the
  // end of the frame as LoadScene does, so no step loses the objects it is walking.
  bool LoadSceneNow(int buildIndex);
  // Switches at the end of this frame, as a reload of the active scene does.
  void LoadScene(int buildIndex);
  void ReloadActiveScene() { LoadScene(activeScene_); }
  std::shared_ptr<const SceneLoad> LoadSceneAsync(int buildIndex);

  // The immediate-mode GUI pass (called by the window during drawing, and by tests).
  void RunGui();

 private:
  friend class Object;
  friend class Component;
  friend class Transform;
  friend struct WaitAwaiter;
  friend struct NextFrameAwaiter;

  struct RunningSequence {
    Sequence::Handle handle;
    Component* owner;
    std::shared_ptr<const void> keepAlive;  // what made it (a lambda), freed after it
  };
  struct PendingRemoval {
    Ref<Object> object;
    double at;  // game time; -1 = this frame
  };

  void RegisterComponent(Component& component);
  // Puts a new component on the lists of the hooks it has (and of those to start).
  void ListHooks(Component& component);
  void UpdateLiveness(Object& object);
  void SetLive(Component& component, bool live);
  void StartPending();
  void RunPhysicsSteps();
  void ResumeSequences();
  void ProcessRemovals();
  void DestroyObject(Object& object);
  void DestroyAllObjects();
  void CompactComponents();
  void AddSequence(Sequence::Handle handle, Component& owner,
                   std::shared_ptr<const void> keepAlive);
  void RunSequence(std::size_t index);
  void EndSequencesOf(const Component& owner);
  // Builds a scene; `keepOld` leaves the old scene's objects in place (see SceneLoad).
  void BuildScene(int buildIndex, bool keepOld = false);
  void AdvanceAsyncLoad();
  float SceneReadiness();
  // Runs `hook` on the started live components that have the hook `kind`, in creation
  // order (see ComponentHooks).
  template <class Hook>
  void ForEachLive(unsigned kind, Hook hook);
  template <class Hook>
  void ForEachService(Hook hook);

  WorldOptions options_;
  std::unique_ptr<Log> ownLog_;
  Log* log_;
  std::unique_ptr<Store> store_;
  Settings settings_;
  Device device_;
  Application application_;
  Input input_;
  Random random_;
  Clock clock_;
  double physicsAccumulator_ = 0;
  bool inFrame_ = false;  // steps 1 to 8 are running

  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<std::unique_ptr<Component>> components_;  // creation order
  // The same, by hook (index: the hook's bit), and those not started yet: the frame goes
  // through these, never through components that would do nothing.
  std::array<std::vector<Component*>, 4> hooked_;
  std::vector<Component*> unstarted_;
  std::vector<PendingRemoval> removals_;
  std::vector<Component*> componentRemovals_;
  std::vector<RunningSequence> sequences_;
  std::vector<Sequence::Handle> runningSequences_;  // innermost last

  std::vector<std::pair<std::type_index, std::unique_ptr<Service>>> services_;

  std::vector<SceneInfo> scenes_;
  int activeScene_ = -1;
  int pendingScene_ = -1;
  std::shared_ptr<SceneLoad> asyncLoad_;
  bool asyncBuilt_ = false;                 // the async load's recipe has run
  std::vector<Ref<Object>> outgoingRoots_;  // the old scene, kept until the load is done
  std::string noSceneName_;
};

template <class T>
T* World::FindComponent() const {
  for (const auto& c : components_) {
    if (!c->removed_ && c->object().ActiveInHierarchy()) {
      if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    }
  }
  return nullptr;
}

template <class T>
std::vector<T*> World::FindComponents() const {
  std::vector<T*> result;
  for (const auto& c : components_) {
    if (!c->removed_ && c->object().ActiveInHierarchy()) {
      if (auto* typed = dynamic_cast<T*>(c.get())) result.push_back(typed);
    }
  }
  return result;
}

template <class S>
S& World::GetService() {
  if (S* existing = FindService<S>()) return *existing;
  auto service = std::make_unique<S>(*this);
  S& result = *service;
  services_.emplace_back(std::type_index(typeid(S)), std::move(service));
  return result;
}

template <class S>
S* World::FindService() const {
  for (const auto& [type, service] : services_) {
    if (type == std::type_index(typeid(S))) return static_cast<S*>(service.get());
  }
  return nullptr;
}

}  // namespace roam::platform
