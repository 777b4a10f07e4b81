/*
 * Drives the game loop and owns the objects, components, coroutine sequences, services and scenes
 * it works on. Frame advances the clock, then passes control to components through the hook lists
 * and to services, and leaves whatever would break a walk (removals, scene changes) until those
 * passes are over. Removal has two stages: DestroyObject or ProcessRemovals switches things off
 * and marks them `removed_`, and CompactComponents later frees what is marked. Raw pointers to
 * components sit in several lists, so each must be purged before the component is freed.
 */
#include "platform/scene/world.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace roam::platform {
namespace {

// With a fixed step of 0.02 s, one frame simulates at most 8 × 0.02 = 0.16 s of game time.
constexpr int kMaxPhysicsStepsPerFrame = 8;
// Tolerance when comparing accumulated time with the fixed step, so that frames of exactly
// one step's length give exactly one step despite rounding.
constexpr double kStepTolerance = 1e-7;

}  // namespace

// The initialisers read `options_`, not the parameter, which is already moved from. This relies on
// `options_` being declared first in the class, and `log_` after `ownLog_`.
World::World(WorldOptions options)
    : options_(std::move(options)),
      ownLog_(options_.log ? nullptr : std::make_unique<Log>()),
      log_(options_.log ? options_.log : ownLog_.get()),
      settings_(options_.settings),
      device_(options_.device),
      application_(*log_, settings_.GetString("store.pageAddress")),
      random_(options_.seed) {
  if (ownLog_) ownLog_->SetEcho(false);
  input_.SetLog(log_);
  store_ = std::move(options_.store);
  if (!store_) store_ = Store::Open(":memory:", *log_);
  clock_.fixedDeltaTime = static_cast<float>(settings_.GetNumber("physics.fixedStep"));
  // Written as a negated test so that NaN is replaced too. A step of zero would never use up
  // accumulated time.
  if (!(clock_.fixedDeltaTime > 0)) clock_.fixedDeltaTime = 0.02f;
  // The presence of the sensitivity key alone decides whether all three tuning values are applied.
  if (settings_.Find("input.axisSensitivity")) {
    input_.SetTuning(static_cast<float>(settings_.GetNumber("input.axisSensitivity")),
                     static_cast<float>(settings_.GetNumber("input.axisGravity")),
                     static_cast<float>(settings_.GetNumber("input.mouseSensitivity")));
  }
}

// Services hear of the unloading while the objects still stand, and outlive them, so an OnDisable
// run by the teardown can still reach a service.
World::~World() {
  ForEachService([&](Service& service) { service.SceneUnloading(); });
  DestroyAllObjects();
  services_.clear();
}

void World::Frame(float dt, const std::function<void()>& draw) {
  // Catches NaN as well as negative values; either gives a frame in which no time passes.
  if (!(dt >= 0)) dt = 0;
  clock_.unscaledDeltaTime = dt;
  clock_.unscaledTime += dt;
  // A dt of 0.02 at time scale 0.5 gives 0.01. At scale 0 game time stands still and no physics
  // time builds up, yet OnFrame and the other frame hooks still run.
  clock_.deltaTime = dt * clock_.timeScale;
  clock_.time += clock_.deltaTime;
  ++clock_.frameCount;

  // While this is set, LoadSceneNow queues its scene instead of building it, because building
  // destroys objects the passes below are walking.
  inFrame_ = true;
  input_.BeginFrame(dt);
  ForEachService([&](Service& service) { service.AfterInput(); });
  StartPending();
  RunPhysicsSteps();
  ForEachLive(ComponentHooks::kFrame, [](Component& c) { c.OnFrame(); });
  ResumeSequences();
  ForEachService([&](Service& service) { service.AnimationUpdate(clock_.deltaTime); });
  ForEachLive(ComponentHooks::kLateFrame, [](Component& c) { c.OnLateFrame(); });
  if (draw) draw();
  inFrame_ = false;
  ProcessRemovals();

  // Runs before the pending scene, so a plain load asked for in the same frame is built last and
  // replaces the asynchronous one.
  if (asyncLoad_) AdvanceAsyncLoad();
  if (pendingScene_ >= 0) {
    // The request is cleared before building, so a LoadScene made by the recipe itself is kept for
    // the end of the next frame.
    const int index = pendingScene_;
    pendingScene_ = -1;
    BuildScene(index);
  }
  // Comes after removals and scene building, so store changes made by their hooks go into the same
  // commit.
  if (store_->HasPendingChanges()) store_->Commit();
}

template <class Hook>
void World::ForEachService(Hook hook) {
  // By index: a hook may start another service, which grows the list.
  for (std::size_t i = 0; i < services_.size(); ++i) hook(*services_[i].second);
}

namespace {

// Turns a hook's single bit into its list index: kind 4 (binary 100) has two trailing zeros and
// gives 2. `kind` must have exactly one bit set.
std::size_t HookIndex(unsigned kind) {
  return static_cast<std::size_t>(std::countr_zero(kind));
}

}  // namespace

template <class Hook>
void World::ForEachLive(unsigned kind, Hook hook) {
  // Components added during the pass have not started, so the snapshot of the count
  // leaves out nothing that should run; by index, as the list may grow meanwhile.
  const std::vector<Component*>& list = hooked_[HookIndex(kind)];
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component& c = *list[i];
    // Checked right before each call, so a component switched off by an earlier one in the same
    // pass is skipped.
    if (c.live_ && c.started_) hook(c);
  }
}

void World::ListHooks(Component& component) {
  // A component whose `hooks_` is 5 (bits 1 and 4) goes on lists 0 and 2.
  for (unsigned kind = 1; kind < ComponentHooks::kAll; kind <<= 1) {
    if (component.hooks_ & kind) hooked_[HookIndex(kind)].push_back(&component);
  }
  // Even a component without hooks is listed here, since this list is what gets its OnStart
  // called.
  unstarted_.push_back(&component);
}

// Gives OnStart once to each component that is live. The count is fixed first, so a component
// added by an OnStart waits for the next frame.
void World::StartPending() {
  const std::size_t count = unstarted_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component& c = *unstarted_[i];
    if (c.live_ && !c.started_) {
      c.started_ = true;
      c.OnStart();
    }
  }
  // A component that is not live yet stays listed, and starts in the first frame that finds it
  // live.
  std::erase_if(unstarted_, [](const Component* c) { return c->started_ || c->removed_; });
}

// Turns the frame's scaled time into whole steps and carries the rest over. With a step of 0.02, a
// 0.05 s frame runs two steps and keeps 0.01; another 0.03 s then makes 0.04, enough for two more.
void World::RunPhysicsSteps() {
  clock_.physicsStepsThisFrame = 0;
  physicsAccumulator_ += clock_.deltaTime;
  const double step = clock_.fixedDeltaTime;
  while (physicsAccumulator_ + kStepTolerance >= step &&
         clock_.physicsStepsThisFrame < kMaxPhysicsStepsPerFrame) {
    // The step reads the presses no earlier step has seen, so each is seen exactly once.
    input_.BeginPhysicsStep();
    ForEachLive(ComponentHooks::kPhysicsStep, [](Component& c) { c.OnPhysicsStep(); });
    ForEachService([&](Service& service) { service.PhysicsStep(clock_.fixedDeltaTime); });
    input_.EndPhysicsStep();
    physicsAccumulator_ -= step;
    ++clock_.physicsStepsThisFrame;
  }
  // True only when the cap ended the loop. Whole steps are dropped and the fraction stays: 0.25 s
  // at a step of 0.02 runs 8 steps, leaves 0.09, and is cut to 0.01.
  if (physicsAccumulator_ + kStepTolerance >= step) {
    physicsAccumulator_ = std::fmod(physicsAccumulator_, step);
  }
  // A step taken thanks to the tolerance can leave a tiny negative remainder.
  physicsAccumulator_ = std::max(0.0, physicsAccumulator_);
}

void World::SetTimeScale(float scale) {
  // Negative values and NaN become 0. The current frame's `deltaTime` is already computed, so the
  // new scale counts from the next frame.
  clock_.timeScale = std::max(0.0f, scale);
}

void World::SetFixedDeltaTime(float step) {
  // Zero, negative and NaN steps are ignored and the old step stays.
  if (step > 0) clock_.fixedDeltaTime = step;
}

// --- objects -------------------------------------------------------------------------

Object& World::CreateObject(std::string name, Object* parent) {
  // Each object has its own allocation, so the returned reference stays valid when the list grows.
  objects_.push_back(std::unique_ptr<Object>(new Object(*this)));
  Object& object = *objects_.back();
  object.name = std::move(name);
  if (parent) object.transform.SetParent(parent, false);
  return object;
}

Object& World::Spawn(const Prefab& prefab, Vec3 position, Quat rotation, Object* parent) {
  Object& root = prefab(*this);
  // The local pose can be left alone here because the next line sets the world position and
  // rotation. Scale is not set again, so the prefab's scale becomes relative to the parent.
  if (parent) root.transform.SetParent(parent, false);
  root.transform.SetPositionAndRotation(position, rotation);
  return root;
}

void World::Remove(Object& object, float delay) {
  if (object.removed_) return;
  // At game time 10 a delay of 2.5 stores 12.5, and the object goes at the end of the first frame
  // past that. A delay of zero or less stores -1, due at the next removal pass.
  removals_.push_back({Ref<Object>(&object), delay > 0 ? clock_.time + delay : -1.0});
}

void World::Remove(Component& component) {
  if (component.removed_) return;
  // The component stays live until the removal pass. Queuing it twice is harmless, as the pass
  // skips one already marked.
  componentRemovals_.push_back(&component);
}

void World::RegisterComponent(Component& component) {
  SetLive(component, component.enabled_ && component.object_->ActiveInHierarchy());
}

// Brings the whole subtree in line with its active state. Each object asks ActiveInHierarchy for
// itself, and SetLive ignores components whose state is unchanged, so they get no extra hook.
void World::UpdateLiveness(Object& object) {
  const bool active = object.ActiveInHierarchy();
  // Copies: OnEnable and OnDisable may add components or children.
  const std::vector<Component*> components = object.components_;
  for (Component* c : components) {
    SetLive(*c, active && c->enabled_ && !c->removed_);
    // Switching the object off ends its components' sequences; disabling one does not.
    if (!active) EndSequencesOf(*c);
  }
  // Copied only after the component hooks have run, so children they added are visited too.
  const std::vector<Object*> children = object.transform.Children();
  for (Object* child : children) UpdateLiveness(*child);
}

void World::SetLive(Component& component, bool live) {
  if (component.live_ == live) return;
  // Set before the hook runs, so a nested call asking for the same state returns at once and the
  // hook is not run twice.
  component.live_ = live;
  if (live) {
    component.OnEnable();
  } else {
    component.OnDisable();
  }
}

void World::ProcessRemovals() {
  bool any = false;
  // By index: OnDisable may remove another component, which grows the queue.
  for (std::size_t i = 0; i < componentRemovals_.size(); ++i) {
    Component* c = componentRemovals_[i];
    if (c->removed_) continue;
    // OnDisable runs before the mark is set, while the component is still on its object's list.
    SetLive(*c, false);
    c->removed_ = true;
    EndSequencesOf(*c);
    auto& list = c->object_->components_;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    Transform& transform = c->object_->transform;
    // Without this the transform would go on asking a freed component for its position. The cast
    // is needed because a placement is a separate interface that a component may also implement.
    if (transform.placement_ && transform.placement_ == dynamic_cast<TransformPlacement*>(c)) {
      transform.placement_ = nullptr;
    }
    any = true;
  }
  componentRemovals_.clear();

  // A removal may queue another (from OnDisable), so work on a copy of what is due.
  std::vector<PendingRemoval> due;
  // Keeps an entry while its object exists and its time has not passed: one set for 12.5 stays at
  // exactly 12.5. An entry whose object is gone counts as due and so drops out.
  auto notDue = [this](const PendingRemoval& r) {
    return r.object && r.at >= 0 && !(clock_.time > r.at);
  };
  auto split = std::stable_partition(removals_.begin(), removals_.end(), notDue);
  due.assign(std::make_move_iterator(split), std::make_move_iterator(removals_.end()));
  removals_.erase(split, removals_.end());
  for (auto& r : due) {
    // The object may have gone already, through a duplicate request or along with its parent
    // earlier in this loop.
    if (Object* object = r.object.Get(); object && !object->removed_) {
      DestroyObject(*object);
      any = true;
    }
  }
  if (any) CompactComponents();
}

// Switches off and marks a subtree, children before their parent, but frees nothing: the caller
// must run CompactComponents afterwards. The child list is copied because each child erases itself
// from it.
void World::DestroyObject(Object& object) {
  const std::vector<Object*> children = object.transform.Children();
  for (Object* child : children) DestroyObject(*child);
  // By index: OnDisable may add components to this object, and they go with it.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component* c = object.components_[i];
    if (c->removed_) continue;
    SetLive(*c, false);
    c->removed_ = true;
    EndSequencesOf(*c);
  }
  if (Object* parent = object.transform.Parent()) {
    auto& siblings = parent->transform.children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
    object.transform.parent_ = nullptr;
    object.transform.Changed(true);
  }
  object.removed_ = true;
}

// Frees everything marked as removed. Callers must have ended the components' sequences first,
// since those are not purged here.
void World::CompactComponents() {
  // Components go first, while the objects they point at still exist.
  std::vector<std::unique_ptr<Component>> deadComponents;
  const auto removed = [](const Component* c) { return c->removed_; };
  for (auto& list : hooked_) std::erase_if(list, removed);
  std::erase_if(unstarted_, removed);
  // The partition is stable because look-ups promise creation order. The dead are moved out of the
  // member list before any destructor runs, so the list is whole by then.
  auto liveEnd = std::stable_partition(components_.begin(), components_.end(),
                                       [](const auto& c) { return !c->removed_; });
  deadComponents.assign(std::make_move_iterator(liveEnd),
                        std::make_move_iterator(components_.end()));
  components_.erase(liveEnd, components_.end());
  deadComponents.clear();

  std::vector<std::unique_ptr<Object>> deadObjects;
  auto objectsEnd = std::stable_partition(objects_.begin(), objects_.end(),
                                          [](const auto& o) { return !o->removed_; });
  deadObjects.assign(std::make_move_iterator(objectsEnd), std::make_move_iterator(objects_.end()));
  objects_.erase(objectsEnd, objects_.end());
  // These pointers refer to components freed just above, so they are dropped before the objects'
  // own destructors run.
  for (auto& o : deadObjects) o->components_.clear();
  deadObjects.clear();
}

void World::DestroyAllObjects() {
  // Over a snapshot, again and again: a disable hook may create objects while the scene
  // goes, and they go with it rather than survive into the next one. A hook that keeps
  // making more is cut off after a few rounds, its last objects removed without hooks.
  constexpr int kTeardownRounds = 16;
  for (int round = 0;; ++round) {
    std::vector<Object*> live;
    for (const auto& object : objects_) {
      if (!object->removed_) live.push_back(object.get());
    }
    if (live.empty()) break;
    // Rounds 0 to 15 run the hooks; whatever is alive after them is only marked and unlinked here.
    if (round == kTeardownRounds) {
      log_->Error("scene teardown: disable hooks keep creating objects; " +
                  std::to_string(live.size()) + " removed without their hooks");
      for (Object* object : live) {
        object->removed_ = true;
        object->transform.parent_ = nullptr;
        object->transform.children_.clear();
        for (Component* c : object->components_) {
          c->removed_ = true;
          EndSequencesOf(*c);
        }
      }
      break;
    }
    for (Object* object : live) {
      // A child in the snapshot may already have gone with its parent.
      if (!object->removed_) DestroyObject(*object);
    }
  }
  // Hooks may have queued removals during the teardown. They are dropped before compaction frees
  // what they point to.
  removals_.clear();
  componentRemovals_.clear();
  CompactComponents();
}

// --- look-ups ------------------------------------------------------------------------

Object* World::Find(std::string_view name) const {
  for (const auto& o : objects_) {
    if (o->name == name && o->ActiveInHierarchy()) return o.get();
  }
  return nullptr;
}

Object* World::FindAny(std::string_view name) const {
  for (const auto& o : objects_) {
    // Removed objects remain in the list until compaction, so they have to be filtered out here.
    if (o->name == name && !o->removed_) return o.get();
  }
  return nullptr;
}

Object* World::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_) {
    if (o->tag == tag && o->ActiveInHierarchy()) return o.get();
  }
  return nullptr;
}

std::vector<Object*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<Object*> result;
  for (const auto& o : objects_) {
    if (o->tag == tag && o->ActiveInHierarchy()) result.push_back(o.get());
  }
  return result;
}

int World::CountWithTag(std::string_view tag) const {
  return static_cast<int>(FindAllWithTag(tag).size());
}

std::vector<Object*> World::Objects() const {
  std::vector<Object*> result;
  for (const auto& o : objects_) {
    if (!o->removed_) result.push_back(o.get());
  }
  return result;
}

std::size_t World::LiveComponentCount() const {
  return static_cast<std::size_t>(std::count_if(components_.begin(), components_.end(),
                                                [](const auto& c) { return c->live_; }));
}

// --- sequences -----------------------------------------------------------------------

void World::AddSequence(Sequence::Handle handle, Component& owner,
                        std::shared_ptr<const void> keepAlive) {
  if (!handle) return;
  // Set before the first resume, so the body can rely on its world from the start. The sequence
  // then runs at once, inside this call, up to its first suspension.
  handle.promise().world = this;
  sequences_.push_back({handle, &owner, std::move(keepAlive)});
  RunSequence(sequences_.size() - 1);
}

void World::RunSequence(std::size_t index) {
  // Indexes, not references: the body may start more sequences and grow the list.
  Sequence::Handle handle = sequences_[index].handle;
  // A stack, because a body may start another sequence that runs inside it. EndSequencesOf looks
  // here to see which coroutines must not be destroyed yet.
  runningSequences_.push_back(handle);
  handle.resume();
  runningSequences_.pop_back();
  // A cleared owner means the sequence was ended while it ran; now that it is suspended it can be
  // destroyed. The entry stays with an empty handle so that other indexes remain valid until
  // ResumeSequences erases it.
  if (handle.done() || !sequences_[index].owner) {
    handle.destroy();
    sequences_[index].handle = {};
  }
}

void World::EndSequencesOf(const Component& owner) {
  for (auto& s : sequences_) {
    if (s.owner != &owner || !s.handle) continue;
    s.owner = nullptr;
    // A sequence ending itself (or its owner) while it runs is destroyed when it next
    // suspends, never from inside its own body.
    if (std::find(runningSequences_.begin(), runningSequences_.end(), s.handle) ==
        runningSequences_.end()) {
      s.handle.destroy();
      s.handle = {};
    }
  }
}

void World::ResumeSequences() {
  // Sequences started during this pass have already run their first part, so they are left for the
  // next frame.
  const std::size_t count = sequences_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Sequence::Handle handle = sequences_[i].handle;
    if (!handle || !sequences_[i].owner) continue;
    const auto& promise = handle.promise();
    // Both tests are strict: a wait begun in frame 7 resumes in frame 8, and one until time 3.0
    // resumes in the first frame past 3.0. At time scale 0 timed waits hold while frame waits go
    // on.
    const bool ready = promise.waitsForFrame ? clock_.frameCount > promise.frameOfWait
                                             : clock_.time > promise.resumeAt;
    if (ready) RunSequence(i);
  }
  std::erase_if(sequences_, [](const RunningSequence& s) { return !s.handle; });
}

// --- scenes --------------------------------------------------------------------------

void World::SetScenes(std::vector<SceneInfo> scenes) {
  scenes_ = std::move(scenes);
}

const std::string& World::ActiveSceneName() const {
  // Covers the time before the first scene is built, when the index is -1, and a scene list
  // replaced by a shorter one.
  if (activeScene_ < 0 || activeScene_ >= SceneCount()) return noSceneName_;
  return scenes_[static_cast<std::size_t>(activeScene_)].name;
}

// True means the index was valid; during a frame the scene is then only queued, not yet built.
bool World::LoadSceneNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= SceneCount()) return false;
  if (inFrame_) {
    LoadScene(buildIndex);
  } else {
    BuildScene(buildIndex);
  }
  return true;
}

void World::LoadScene(int buildIndex) {
  // The last request in a frame wins. A bad index is ignored, so ReloadActiveScene does nothing
  // before a first scene.
  if (buildIndex >= 0 && buildIndex < SceneCount()) pendingScene_ = buildIndex;
}

std::shared_ptr<const SceneLoad> World::LoadSceneAsync(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= SceneCount()) return nullptr;
  // Nothing is built here; the caller gets a shared handle to poll, and the end-of-frame step does
  // the work.
  asyncLoad_ = std::make_shared<SceneLoad>();
  asyncLoad_->buildIndex = buildIndex;
  asyncBuilt_ = false;
  return asyncLoad_;
}

// Takes one stage per frame: build the recipe, then poll the services until they are ready, then
// remove the old scene. With services ready at once, that spans three frame ends.
void World::AdvanceAsyncLoad() {
  constexpr float kRecipeShare = 0.5f;
  if (!asyncBuilt_) {
    asyncBuilt_ = true;
    BuildScene(asyncLoad_->buildIndex, true);
    asyncLoad_->progress = kRecipeShare;
    return;
  }
  if (asyncLoad_->done) {
    // Done last frame, which the old scene still saw: now it goes.
    for (const Ref<Object>& root : outgoingRoots_) {
      if (Object* object = root.Get(); object && !object->removed_) DestroyObject(*object);
    }
    outgoingRoots_.clear();
    CompactComponents();
    asyncLoad_.reset();
    asyncBuilt_ = false;
    return;
  }
  const float readiness = SceneReadiness();
  // Services half ready give 0.5 + 0.5 × 0.5 = 0.75.
  asyncLoad_->progress = kRecipeShare + (1 - kRecipeShare) * readiness;
  asyncLoad_->done = readiness >= 1;
}

float World::SceneReadiness() {
  // The least ready service decides, and with no services the scene counts as ready.
  float readiness = 1;
  ForEachService([&](Service& service) {
    readiness = std::min(readiness, std::clamp(service.SceneReadiness(), 0.0f, 1.0f));
  });
  return readiness;
}

// The index must already be checked by the caller, as it is used here without a test.
void World::BuildScene(int buildIndex, bool keepOld) {
  ForEachService([&](Service& service) { service.SceneUnloading(); });
  if (keepOld) {
    // Roots are enough, since DestroyObject takes their children along. They are collected before
    // the recipe runs, so the new scene's objects are not among them.
    for (const auto& object : objects_) {
      if (!object->removed_ && !object->transform.Parent())
        outgoingRoots_.emplace_back(object.get());
    }
  } else {
    // A scene built outright replaces an asynchronous load under way, old objects and all.
    DestroyAllObjects();
    outgoingRoots_.clear();
    // Anyone still holding the handle sees it finish instead of waiting forever. A load asked for
    // but not yet built is kept, and builds over this scene later.
    if (asyncLoad_ && asyncBuilt_) {
      asyncLoad_->done = true;
      asyncLoad_.reset();
      asyncBuilt_ = false;
    }
  }
  // Set before the recipe runs, so the recipe already sees its own scene as active. The leftover
  // physics time is cleared so the new scene does not inherit part of a step.
  activeScene_ = buildIndex;
  physicsAccumulator_ = 0;
  scenes_[static_cast<std::size_t>(buildIndex)].build(*this);
  ForEachService([&](Service& service) { service.SceneLoaded(); });
}

void World::RunGui() {
  // A component that is disabled or has not had its OnStart draws no GUI.
  ForEachLive(ComponentHooks::kGui, [](Component& c) { c.OnGui(); });
}

}  // namespace roam::platform
