#include "platform/scene/world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "world_fixture.h"

namespace roam::platform {
namespace {

using ::testing::ElementsAre;
using testing::Recorder;

class Spawner : public Component {
  ROAM_COMPONENT(Spawner)
 public:
  std::vector<std::string>* journal = nullptr;
  void OnFrame() override {
    if (!spawned) object().world().CreateObject("late").AddComponent<Recorder>(*journal, "new");
    spawned = true;
  }
  bool spawned = false;
};

class StepCounter : public Component {
  ROAM_COMPONENT(StepCounter)
 public:
  int* steps = nullptr;
  void OnPhysicsStep() override { ++*steps; }
};

// Adds a component to its own object when switched off, as cleanup code sometimes does.
class AddsOnDisable : public Component {
  ROAM_COMPONENT(AddsOnDisable)
 public:
  void OnDisable() override { object().AddComponent<StepCounter>(); }
};

// Removes the next link of a chain when it is switched off.
class RemovesNextOnDisable : public Component {
  ROAM_COMPONENT(RemovesNextOnDisable)
 public:
  Component* next = nullptr;
  void OnDisable() override {
    if (next) object().world().Remove(*next);
  }
};

// Adds a component to another object when switched off.
class AddsToOtherOnDisable : public Component {
  ROAM_COMPONENT(AddsToOtherOnDisable)
 public:
  Object* other = nullptr;
  Ref<StepCounter>* added = nullptr;
  void OnDisable() override { *added = &other->AddComponent<StepCounter>(); }
};

TEST(WorldFrameTest, HooksRunInFrameOrder) {
  std::vector<std::string> journal;  // outlives the world, which reports to it to the end
  World world;
  Object& a = world.CreateObject("a");
  a.AddComponent<Recorder>(journal, "a");
  EXPECT_THAT(journal, ElementsAre("a:enable"));
  journal.clear();

  world.Frame(0.02f, [&] { journal.push_back("draw"); });
  EXPECT_THAT(journal, ElementsAre("a:start", "a:physics", "a:frame", "a:late", "draw"));
}

TEST(WorldFrameTest, ComponentsRunInCreationOrderAndNewOnesStartNextFrame) {
  std::vector<std::string> journal;  // outlives the world, which reports to it to the end
  World world;
  world.CreateObject("first").AddComponent<Recorder>(journal, "first");
  world.CreateObject("spawner").AddComponent<Spawner>().journal = &journal;
  world.CreateObject("second").AddComponent<Recorder>(journal, "second");
  world.SetFixedDeltaTime(1.0f);  // no physics step in these frames
  journal.clear();

  world.Frame(0.01f);
  EXPECT_THAT(journal, ElementsAre("first:start", "second:start", "first:frame", "new:enable",
                                   "second:frame", "first:late", "second:late"));
  journal.clear();
  world.Frame(0.01f);
  EXPECT_THAT(journal, ElementsAre("new:start", "first:frame", "second:frame", "new:frame",
                                   "first:late", "second:late", "new:late"));
}

// A component that only hears of starting: no per-frame hook of its own.
class OnlyStarts : public Component {
  ROAM_COMPONENT(OnlyStarts)
 public:
  std::vector<std::string>* journal = nullptr;
  void OnStart() override { journal->push_back("starts:start"); }
};

// Its frame hook comes from the class it derives from, written by another hand.
class RecorderKind : public Recorder {
  ROAM_COMPONENT(RecorderKind)
 public:
  using Recorder::Recorder;
};

// The frame runs only the hooks a component type has, wherever in its classes they are
// written, and keeps creation order among them.
TEST(WorldFrameTest, OnlyTheHooksATypeHasAreRunAndInCreationOrder) {
  static_assert(ComponentHooks::Of<OnlyStarts>() == 0);
  static_assert(ComponentHooks::Of<StepCounter>() == ComponentHooks::kPhysicsStep);
  static_assert(ComponentHooks::Of<RecorderKind>() == ComponentHooks::kAll);

  std::vector<std::string> journal;
  World world;
  world.CreateObject("a").AddComponent<OnlyStarts>().journal = &journal;
  world.CreateObject("b").AddComponent<RecorderKind>(journal, "kind");
  int steps = 0;
  world.CreateObject("c").AddComponent<StepCounter>().steps = &steps;
  world.CreateObject("d").AddComponent<Recorder>(journal, "plain");
  journal.clear();
  world.Frame(0.02f);
  EXPECT_THAT(journal,
              ElementsAre("starts:start", "kind:start", "plain:start", "kind:physics",
                          "plain:physics", "kind:frame", "plain:frame", "kind:late", "plain:late"));
  EXPECT_EQ(steps, 1);

  // Taken off the lists with the component; the rest keep their order.
  world.Remove(*world.Find("b"));
  world.Frame(0.02f);
  journal.clear();
  world.Frame(0.02f);
  EXPECT_THAT(journal, ElementsAre("plain:physics", "plain:frame", "plain:late"));
  EXPECT_EQ(steps, 3);
}

TEST(WorldFrameTest, FixedStepsFollowScaledTimeWithCap) {
  struct Case {
    float frameDt;
    float timeScale;
    int frames;
    int expectedSteps;
  };
  const Case cases[] = {
      {0.02f, 1, 50, 50},    // one step per frame at the default step
      {0.01f, 1, 10, 5},     // every other frame
      {0.05f, 1, 2, 5},      // 2.5 steps per frame: the remainder carries over
      {1.0f, 1, 1, 8},       // a slow frame is capped at eight steps
      {0.02f, 0, 100, 0},    // paused: no step at all
      {0.02f, 0.5f, 10, 5},  // half speed: half the steps
  };
  for (const Case& c : cases) {
    World world;
    int steps = 0;
    world.CreateObject("c").AddComponent<StepCounter>().steps = &steps;
    world.SetTimeScale(c.timeScale);
    for (int i = 0; i < c.frames; ++i) world.Frame(c.frameDt);
    EXPECT_EQ(steps, c.expectedSteps) << "dt " << c.frameDt << " scale " << c.timeScale;
  }
}

TEST(WorldFrameTest, GameTimeFollowsTimeScaleButUnscaledTimeDoesNot) {
  World world;
  world.Frame(0.5f);
  world.SetTimeScale(0);
  world.Frame(0.5f);
  EXPECT_DOUBLE_EQ(world.Time(), 0.5);
  EXPECT_DOUBLE_EQ(world.clock().unscaledTime, 1.0);
  EXPECT_FLOAT_EQ(world.DeltaTime(), 0);
  world.SetTimeScale(2);
  world.Frame(0.5f);
  EXPECT_DOUBLE_EQ(world.Time(), 1.5);
}

TEST(WorldLifecycleTest, ActiveAndEnabledDecideWhatIsLive) {
  std::vector<std::string> journal;  // outlives the world, which reports to it to the end
  World world;
  Object& parent = world.CreateObject("parent");
  Object& child = world.CreateObject("child", &parent);
  Recorder& r = child.AddComponent<Recorder>(journal, "c");
  world.SetFixedDeltaTime(1.0f);  // no physics step in these frames
  world.Frame(0.01f);
  journal.clear();

  parent.SetActive(false);
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(child.ActiveSelf());
  world.Frame(0.01f);
  r.SetEnabled(false);     // already not live: no second disable
  parent.SetActive(true);  // still disabled: stays quiet
  world.Frame(0.01f);
  r.SetEnabled(true);
  world.Frame(0.01f);
  EXPECT_THAT(journal, ElementsAre("c:disable", "c:enable", "c:frame", "c:late"));
}

TEST(WorldLifecycleTest, StartRunsOnceWhenFirstLive) {
  std::vector<std::string> journal;  // outlives the world, which reports to it to the end
  World world;
  Object& o = world.CreateObject("o");
  o.SetActive(false);
  o.AddComponent<Recorder>(journal, "o");
  world.Frame(0.5f);
  EXPECT_TRUE(journal.empty());
  o.SetActive(true);
  world.Frame(0.5f);
  o.SetActive(false);
  o.SetActive(true);
  world.Frame(0.5f);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "o:start"), 1);
}

TEST(WorldLifecycleTest, RemovalIsDeferredAndHandlesReadNone) {
  std::vector<std::string> journal;  // outlives the world, which reports to it to the end
  World world;
  Object& parent = world.CreateObject("parent");
  Object& child = world.CreateObject("child", &parent);
  Ref<Recorder> recorder = &child.AddComponent<Recorder>(journal, "c");
  Ref<Object> childRef = &child;
  world.Frame(0.01f);

  world.Remove(parent);
  EXPECT_TRUE(childRef);  // still there until the end of the frame
  world.Frame(0.01f);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recorder);
  EXPECT_EQ(recorder.Get(), nullptr);
  EXPECT_EQ(journal.back(), "c:disable");
  EXPECT_EQ(world.Find("child"), nullptr);
}

TEST(WorldLifecycleTest, DelayedRemovalWaitsInGameTime) {
  World world;
  Ref<Object> o = &world.CreateObject("o");
  world.Remove(*o, 1.0f);
  world.Frame(0.5f);
  world.SetTimeScale(0);
  for (int i = 0; i < 10; ++i) world.Frame(0.5f);  // paused: the timer waits
  EXPECT_TRUE(o);
  world.SetTimeScale(1);
  world.Frame(0.5f);  // exactly at the time: not yet strictly past
  EXPECT_TRUE(o);
  world.Frame(0.01f);
  EXPECT_FALSE(o);
}

TEST(WorldLifecycleTest, HooksMayAddComponentsWhileTheObjectChanges) {
  World world;
  Object& o = world.CreateObject("o");
  for (int i = 0; i < 8; ++i) o.AddComponent<AddsOnDisable>();
  o.SetActive(false);  // each OnDisable grows the list being walked
  EXPECT_GE(o.Components().size(), 16u);
  o.SetActive(true);
  world.Remove(o);
  world.Frame(0.01f);
  EXPECT_EQ(world.Find("o"), nullptr);
}

TEST(WorldLifecycleTest, ComponentRemovedWhileAnotherIsRemovedGoesInTheSameFrame) {
  World world;
  Object& o = world.CreateObject("o");
  std::vector<Ref<RemovesNextOnDisable>> chain;
  for (int i = 0; i < 9; ++i) chain.push_back(&o.AddComponent<RemovesNextOnDisable>());
  for (int i = 0; i + 1 < 9; ++i) chain[i]->next = chain[i + 1].Get();
  world.Remove(*chain.front());  // each removal queues the next while the queue is walked
  world.Frame(0.01f);
  for (const auto& link : chain) EXPECT_FALSE(link);
  EXPECT_TRUE(o.Components().empty());
  EXPECT_EQ(world.Find("o"), &o);
}

TEST(WorldLifecycleTest, ComponentAddedWhileItsObjectIsDestroyedGoesWithIt) {
  World world;
  Object& o = world.CreateObject("o");
  o.AddComponent<AddsOnDisable>();  // adds a component to o while o is being destroyed
  world.Remove(o);
  world.Frame(0.02f);
  EXPECT_EQ(world.FindAny("o"), nullptr);
  EXPECT_EQ(world.LiveComponentCount(), 0u);
  world.Frame(0.02f);  // nothing may be left pointing at the destroyed object
  EXPECT_EQ(world.LiveComponentCount(), 0u);

  // The same for an object destroyed earlier in the same sweep.
  Object& first = world.CreateObject("first");
  Ref<StepCounter> added;
  auto& adder = world.CreateObject("second").AddComponent<AddsToOtherOnDisable>();
  adder.other = &first;
  adder.added = &added;
  world.Remove(first);
  world.Remove(adder.object());
  world.Frame(0.02f);
  EXPECT_FALSE(added);
  EXPECT_EQ(world.LiveComponentCount(), 0u);
  world.Frame(0.02f);
  EXPECT_TRUE(world.Objects().empty());
}

// Leaves a marker behind when it is switched off, as an effect that spawns a wreck might;
// `chain` markers each leave one more.
class SpawnsOnDisable : public Component {
  ROAM_COMPONENT(SpawnsOnDisable)
 public:
  explicit SpawnsOnDisable(int chain = 0) : chain_(chain) {}
  void OnDisable() override {
    Object& marker = world().CreateObject("Left behind");
    if (chain_ != 0) marker.AddComponent<SpawnsOnDisable>(chain_ - 1);
  }

 private:
  int chain_;
};

// Taking a scene down (a scene change, or the world going) while disable hooks create
// objects: everything goes, nothing made during the teardown reaches the next scene.
TEST(WorldSceneTest, ObjectsCreatedWhileTheSceneGoesGoWithIt) {
  World world;
  world.SetScenes({{"a",
                    [](World& w) {
                      for (int i = 0; i < 40; ++i) {
                        w.CreateObject("Prop").AddComponent<SpawnsOnDisable>(i % 3);
                      }
                    }},
                   {"b", [](World& w) { w.CreateObject("Fresh"); }}});
  ASSERT_TRUE(world.LoadSceneNow(0));
  world.Frame(0.02f);
  world.LoadScene(1);
  world.Frame(0.02f);
  ASSERT_EQ(world.Objects().size(), 1u);
  EXPECT_EQ(world.Objects()[0]->name, "Fresh");
  EXPECT_EQ(world.LiveComponentCount(), 0u);

  // A hook that never stops making more is cut off, and the log says so.
  Log log;
  log.SetEcho(false);
  {
    WorldOptions options;
    options.log = &log;
    World endless(std::move(options));
    endless.SetScenes(
        {{"a", [](World& w) { w.CreateObject("Seed").AddComponent<SpawnsOnDisable>(-1); }},
         {"b", [](World&) {}}});
    ASSERT_TRUE(endless.LoadSceneNow(0));
    ASSERT_TRUE(endless.LoadSceneNow(1));
    EXPECT_TRUE(endless.Objects().empty());
    EXPECT_TRUE(log.Contains("keep creating objects"));
    ASSERT_TRUE(endless.LoadSceneNow(0));
  }  // and the world's own teardown ends as well
}

TEST(WorldLifecycleTest, RemovingOneComponentKeepsTheObject) {
  std::vector<std::string> journal;  // outlives the world, which reports to it to the end
  World world;
  Object& o = world.CreateObject("o");
  Ref<Recorder> r = &o.AddComponent<Recorder>(journal, "o");
  world.Remove(*r);
  world.Frame(0.01f);
  EXPECT_FALSE(r);
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(world.Find("o"), &o);
}

TEST(WorldLookupTest, FindByTagNameAndCount) {
  World world;
  Object& a = world.CreateObject("car");
  a.tag = "Car";
  Object& b = world.CreateObject("car2");
  b.tag = "Car";
  Object& hidden = world.CreateObject("hidden");
  hidden.tag = "Car";
  hidden.SetActive(false);
  EXPECT_EQ(world.FindWithTag("Car"), &a);
  EXPECT_EQ(world.CountWithTag("Car"), 2);
  EXPECT_EQ(world.Find("hidden"), nullptr);
  EXPECT_EQ(world.FindAny("hidden"), &hidden);
  EXPECT_EQ(world.FindWithTag("car"), nullptr);  // tags are case-sensitive
}

TEST(WorldLookupTest, ComponentLookupsWalkParentsAndChildren) {
  std::vector<std::string> journal;  // outlives the world, which reports to it to the end
  World world;
  Object& root = world.CreateObject("root");
  Object& mid = world.CreateObject("mid", &root);
  Object& leaf = world.CreateObject("leaf", &mid);
  Recorder& onMid = mid.AddComponent<Recorder>(journal);
  EXPECT_EQ(leaf.GetComponentInParent<Recorder>(), &onMid);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &onMid);
  EXPECT_EQ(root.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(root.FindChild("mid/leaf"), &leaf);
  EXPECT_EQ(root.FindChild("mid/nothing"), nullptr);
  mid.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), &onMid);
  EXPECT_EQ(leaf.FindComponent("Recorder"), nullptr);
  EXPECT_EQ(mid.FindComponent("Recorder"), &onMid);
}

TEST(WorldLookupTest, LayersSetRecursively) {
  World world;
  Object& root = world.CreateObject("root");
  Object& child = world.CreateObject("child", &root);
  root.SetLayerRecursive(11);
  EXPECT_EQ(child.Layer(), 11);
  root.SetLayer(40);
  EXPECT_EQ(root.Layer(), 31);
}

TEST(WorldPrefabTest, SpawnedCopiesAreIndependentAndStart) {
  std::vector<std::string> journal;  // outlives the world, which reports to it to the end
  World world;
  Prefab coin = [&journal](World& w) -> Object& {
    Object& root = w.CreateObject("Coin");
    root.tag = "Coin";
    w.CreateObject("Mesh", &root).AddComponent<Recorder>(journal, "coin");
    return root;
  };
  Object& first = world.Spawn(coin, Vec3(1, 0, 0), Quat::Identity());
  Object& second = world.Spawn(coin, Vec3(5, 0, 0), Quat::Euler(0, 90, 0));
  EXPECT_NE(&first, &second);
  EXPECT_EQ(world.CountWithTag("Coin"), 2);
  EXPECT_NEAR(second.FindChild("Mesh")->transform.Position().x, 5, 1e-5);
  world.Frame(0.01f);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "coin:start"), 2);
}

TEST(WorldSceneTest, ReloadRebuildsTheActiveSceneAtTheEndOfTheFrame) {
  World world;
  int builds = 0;
  world.SetScenes({{"loading", [](World& w) { w.CreateObject("Loading"); }},
                   {"world", [&builds](World& w) {
                      ++builds;
                      w.CreateObject("Player").tag = "Player";
                    }}});
  ASSERT_TRUE(world.LoadSceneNow(1));
  Ref<Object> player = world.FindWithTag("Player");
  world.ReloadActiveScene();
  EXPECT_TRUE(player);
  world.Frame(0.01f);
  EXPECT_FALSE(player);
  EXPECT_EQ(builds, 2);
  EXPECT_NE(world.FindWithTag("Player"), nullptr);
  EXPECT_EQ(world.ActiveSceneName(), "world");
}

// Loads the other scene from inside its first frame, as a careless button handler might.
class LoadsNow : public Component {
  ROAM_COMPONENT(LoadsNow)
 public:
  void OnFrame() override { world().LoadSceneNow(1); }
};

TEST(WorldSceneTest, LoadingNowFromInsideAFrameWaitsForItsEnd) {
  World world;
  world.SetScenes({{"first",
                    [](World& w) {
                      for (int i = 0; i < 4; ++i) w.CreateObject("busy").AddComponent<LoadsNow>();
                    }},
                   {"second", [](World& w) { w.CreateObject("Arrived"); }}});
  world.LoadSceneNow(0);
  world.Frame(0.01f);  // every LoadsNow still runs on live objects
  EXPECT_EQ(world.ActiveSceneName(), "second");
  EXPECT_NE(world.Find("Arrived"), nullptr);
  EXPECT_EQ(world.Find("busy"), nullptr);
}

// Stands in for a service that needs time to get a new scene ready (as the navigation
// mesh does on a worker).
class SlowService : public Service {
 public:
  explicit SlowService(World&) {}
  float readiness = 1;
  float SceneReadiness() const override { return readiness; }
};

TEST(WorldSceneTest, AsyncLoadBuildsTheSceneUnderTheOldOneAndSwitchesWhenServicesAreReady) {
  World world;
  SlowService& slow = world.GetService<SlowService>();
  world.SetScenes({{"loading", [](World& w) { w.CreateObject("Loading"); }},
                   {"world", [](World& w) { w.CreateObject("Player"); }}});
  world.LoadSceneNow(0);
  auto load = world.LoadSceneAsync(1);
  ASSERT_TRUE(load);
  EXPECT_EQ(load->progress, 0);
  slow.readiness = 0.5f;
  world.Frame(0.02f);
  // The recipe has run; the loading scene stays and runs over it.
  EXPECT_FLOAT_EQ(load->progress, 0.5f);
  EXPECT_FALSE(load->done);
  EXPECT_EQ(world.ActiveSceneName(), "world");
  EXPECT_NE(world.Find("Loading"), nullptr);
  EXPECT_NE(world.Find("Player"), nullptr);
  world.Frame(0.02f);
  EXPECT_FLOAT_EQ(load->progress, 0.75f);
  EXPECT_NE(world.Find("Loading"), nullptr);
  slow.readiness = 1;
  world.Frame(0.02f);
  EXPECT_TRUE(load->done);
  EXPECT_FLOAT_EQ(load->progress, 1);
  EXPECT_NE(world.Find("Loading"), nullptr);  // it sees the load done for one frame
  world.Frame(0.02f);
  EXPECT_EQ(world.Find("Loading"), nullptr);
  EXPECT_NE(world.Find("Player"), nullptr);
  EXPECT_EQ(world.LoadSceneAsync(7), nullptr);
}

TEST(WorldSceneTest, SceneLoadedOutrightReplacesAnAsyncLoadUnderWay) {
  World world;
  world.GetService<SlowService>().readiness = 0;
  world.SetScenes({{"loading", [](World& w) { w.CreateObject("Loading"); }},
                   {"world", [](World& w) { w.CreateObject("Player"); }}});
  world.LoadSceneNow(0);
  auto load = world.LoadSceneAsync(1);
  world.Frame(0.02f);
  world.LoadScene(0);
  world.Frame(0.02f);
  EXPECT_TRUE(load->done);
  EXPECT_EQ(world.ActiveSceneName(), "loading");
  EXPECT_EQ(world.Objects().size(), 1u);
  world.Frame(0.02f);
  EXPECT_EQ(world.Objects().size(), 1u);
}

TEST(WorldStoreTest, ChangedStoreIsCommittedAtTheEndOfTheFrame) {
  World world;
  world.store().SetInt("TotalMoney", 5);
  EXPECT_TRUE(world.store().HasPendingChanges());
  world.Frame(0.01f);
  EXPECT_FALSE(world.store().HasPendingChanges());
  EXPECT_EQ(world.store().GetInt("TotalMoney"), 5);
}

}  // namespace
}  // namespace roam::platform
