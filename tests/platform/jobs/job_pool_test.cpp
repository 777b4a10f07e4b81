/*
 * Exercises the two halves of a job: work, which runs on a worker or on a thread that calls
 * Complete while the job is still queued, and the completion, which is handed back on the game
 * thread. Tests that use the World's own pool get completions from World::Frame or Complete; those
 * that need exactly one worker build a separate pool and drive it directly. Atomic flags and a
 * promise hold a job at a known point, so the checks do not depend on which thread is faster. A
 * job counts as done once its work has ended, but stays outstanding until it is handed back.
 */
#include "platform/jobs/job_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/scene/world.h"

namespace roam::platform {
namespace {

// Waits (without handing anything back) until the job's work is done, with a generous
// bound for slow machines.
void WaitUntilDone(JobPool& pool, JobHandle handle) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!pool.IsDone(handle) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Asks once more, since the loop also ends on the deadline. A failed ASSERT returns from this
  // helper only, so the calling test still goes on.
  ASSERT_TRUE(pool.IsDone(handle));
}

TEST(JobsTest, WorkRunsOnAWorkerAndItsCompletionComesBackOnceOnTheGameThread) {
  World world;
  JobPool& pool = world.GetService<JobPool>();
  EXPECT_EQ(pool.WorkerCount(), JobPool::kDefaultWorkers);
  const auto gameThread = std::this_thread::get_id();

  // Plain variables rather than atomics: the test relies on the pool to order the worker's writes
  // before the hand-back that reads them.
  std::thread::id workThread;
  std::thread::id completionThread;
  int result = 0;  // written by the work, read by the completion
  int completions = 0;
  const JobHandle handle = pool.Schedule(
      [&] {
        workThread = std::this_thread::get_id();
        result = 42;
      },
      [&] {
        completionThread = std::this_thread::get_id();
        ++completions;
        EXPECT_EQ(result, 42);
      });
  ASSERT_TRUE(handle);
  WaitUntilDone(pool, handle);
  EXPECT_EQ(completions, 0) << "nothing is handed back between frames";
  EXPECT_EQ(pool.OutstandingCount(), 1u);

  world.Frame(0.02f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(completionThread, gameThread);
  EXPECT_NE(workThread, gameThread);
  EXPECT_EQ(pool.OutstandingCount(), 0u);
  EXPECT_TRUE(pool.IsDone(handle));

  world.Frame(0.02f);
  // The job was already handed back by the first frame, so completing it again must do nothing.
  pool.Complete(handle);
  EXPECT_EQ(completions, 1) << "handed back exactly once";
}

// Schedules work whose completion writes into the component itself.
class JobOwner : public Component {
  ROAM_COMPONENT(JobOwner)
 public:
  explicit JobOwner(int& completions) : completions_(&completions) {}
  std::vector<int> heights;
  JobHandle Start(std::atomic<bool>& go) {
    // Naming the component as owner ties the completion to its life. The completion captures this,
    // so running it after the removal would write into a component that is gone.
    return world().GetService<JobPool>().ScheduleFor(
        *this,
        [&go] {
          while (!go) std::this_thread::yield();
        },
        [this] {
          heights.assign(1000, 1);
          ++*completions_;
        });
  }

 private:
  // Points at a counter in the test, shared by both owners, so it can still be read after one of
  // them is removed.
  int* completions_;
};

// A job whose component is removed before it finishes hands nothing back to it.
TEST(JobsTest, ACompletionIsSkippedOnceItsOwnerIsRemoved) {
  World world;
  int completions = 0;
  std::atomic<bool> go{false};
  Object& sea = world.CreateObject("Sea");
  JobHandle kept = sea.AddComponent<JobOwner>(completions).Start(go);
  Object& other = world.CreateObject("Other");
  JobHandle dropped = other.AddComponent<JobOwner>(completions).Start(go);
  world.Remove(other);
  world.Frame(0.02f);  // the component is gone, its job still running
  // Opened only after the removal frame, so neither job can have finished while both components
  // existed.
  go = true;
  JobPool& pool = world.GetService<JobPool>();
  WaitUntilDone(pool, dropped);
  WaitUntilDone(pool, kept);
  world.Frame(0.02f);
  // Both owners add to the same counter: the kept job gives 1 and the dropped one 0. The dropped
  // job must still leave the outstanding count.
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(sea.GetComponent<JobOwner>()->heights.size(), 1000u);
  EXPECT_EQ(pool.OutstandingCount(), 0u);
}

// Complete() asked from a worker waits for the other job but leaves its completion to the
// game thread's next frame.
TEST(JobsTest, CompletingFromAWorkerLeavesTheCompletionToTheGameThread) {
  World world;
  JobPool& pool = world.GetService<JobPool>();
  const auto gameThread = std::this_thread::get_id();
  std::atomic<bool> go{false};
  std::thread::id completionThread;
  int completions = 0;
  const JobHandle inner = pool.Schedule(
      [&go] {
        while (!go) std::this_thread::yield();
      },
      [&] {
        completionThread = std::this_thread::get_id();
        ++completions;
      });
  std::atomic<bool> innerDoneSeen{false};
  const JobHandle outer = pool.Schedule([&] {
    // Has to come before Complete: inner spins until go is set, so waiting for it first would
    // never end, whether another worker runs it or this one does.
    go = true;
    pool.Complete(inner);
    // Read on the worker right after Complete returns, which shows that the call really waited for
    // inner's work.
    innerDoneSeen = pool.IsDone(inner);
  });
  WaitUntilDone(pool, outer);
  EXPECT_TRUE(innerDoneSeen);
  EXPECT_EQ(completions, 0);
  world.Frame(0.02f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(completionThread, gameThread);

  // The same when the worker finds the job still queued and runs it itself.
  JobPool single(world, 1);
  int queuedCompletions = 0;
  // Captured by reference and filled in only after first is scheduled. The scheduled flag keeps
  // the worker from reading the handle before it is assigned, and keeps the only worker busy so
  // that queued cannot start elsewhere.
  JobHandle queued;
  std::atomic<bool> scheduled{false};
  const JobHandle first = single.Schedule([&] {
    while (!scheduled) std::this_thread::yield();
    single.Complete(queued);
  });
  queued = single.Schedule([] {}, [&] { ++queuedCompletions; });
  scheduled = true;
  WaitUntilDone(single, first);
  EXPECT_TRUE(single.IsDone(queued));
  EXPECT_EQ(queuedCompletions, 0);
  // Hands back this pool's finished jobs directly, without running a world frame.
  single.AfterInput();
  EXPECT_EQ(queuedCompletions, 1);
}

TEST(JobsTest, ManyJobsEachCompleteOnce) {
  World world;
  JobPool& pool = world.GetService<JobPool>();
  constexpr int kJobs = 2000;
  // Different threads may write neighbouring int elements without a lock; a vector of bool packs
  // its elements together and would not allow that.
  std::vector<int> worked(kJobs, 0);     // each slot written by one job only
  std::vector<int> completed(kJobs, 0);  // game thread only
  std::vector<JobHandle> handles;
  for (int i = 0; i < kJobs; ++i) {
    handles.push_back(
        pool.Schedule([&worked, i] { worked[i] += 1; }, [&completed, i] { completed[i] += 1; }));
  }
  // Half are handed back by frames as they finish, the rest on demand.
  for (int frame = 0; frame < 5; ++frame) world.Frame(0.02f);
  // Some of these even-numbered jobs may already have been handed back by the frames, so Complete
  // must not run their completions again. CompleteAll then takes whatever is left, and the extra
  // frame would expose a second hand-back.
  for (int i = 0; i < kJobs; i += 2) pool.Complete(handles[i]);
  pool.CompleteAll();
  world.Frame(0.02f);
  for (int i = 0; i < kJobs; ++i) {
    ASSERT_EQ(worked[i], 1) << i;
    ASSERT_EQ(completed[i], 1) << i;
  }
  EXPECT_EQ(pool.OutstandingCount(), 0u);
}

TEST(JobsTest, CompleteWaitsForRunningWorkAndRunsQueuedWorkItself) {
  World world;
  JobPool pool(world, 1);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> blockerStarted{false};
  int blockerCompletions = 0;
  const JobHandle blocker = pool.Schedule(
      [&] {
        blockerStarted = true;
        released.wait();
      },
      [&] { ++blockerCompletions; });
  while (!blockerStarted) std::this_thread::yield();

  // The only worker is busy, so the queued job runs here, on the game thread.
  std::thread::id ranOn;
  int queuedCompletions = 0;
  const JobHandle queued =
      pool.Schedule([&] { ranOn = std::this_thread::get_id(); }, [&] { ++queuedCompletions; });
  // Certain rather than a matter of timing, because the single worker is parked in blocker until
  // the promise is set.
  EXPECT_FALSE(pool.IsDone(queued));
  pool.Complete(queued);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_EQ(queuedCompletions, 1);
  // Completing one job must not wait for the others.
  EXPECT_FALSE(pool.IsDone(blocker));

  // The release needs its own thread, since this one is about to block in Complete. The delay
  // makes it likely that Complete is already waiting, but the checks hold either way.
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    release.set_value();
  });
  pool.Complete(blocker);  // blocks until the worker is through
  releaser.join();
  EXPECT_EQ(blockerCompletions, 1);
  EXPECT_TRUE(pool.IsDone(blocker));
  // A default handle refers to no job and counts as done.
  EXPECT_TRUE(pool.IsDone(JobHandle{}));
}

TEST(JobsTest, ACompletionThatSchedulesMoreIsHandedBackNextFrame) {
  World world;
  JobPool& pool = world.GetService<JobPool>();
  std::vector<int> order;
  JobHandle second;
  // Null work is allowed and leaves a job with just a completion. That completion waits for second
  // inside the hand-back, so second is finished before the first frame ends and yet must stay out
  // of it: order is {1}, then {1, 2}.
  const JobHandle first = pool.Schedule(nullptr, [&] {
    order.push_back(1);
    second = pool.Schedule(nullptr, [&] { order.push_back(2); });
    // Even if it finished at once, it waits for the next hand-back.
    while (!pool.IsDone(second)) std::this_thread::yield();
  });
  WaitUntilDone(pool, first);
  world.Frame(0.02f);
  EXPECT_EQ(order, (std::vector<int>{1}));
  world.Frame(0.02f);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(JobsTest, AThrowingJobIsLoggedAndStillCompletes) {
  World world;
  JobPool& pool = world.GetService<JobPool>();
  int completions = 0;
  const JobHandle bad =
      pool.Schedule([] { throw std::runtime_error("broken"); }, [&] { ++completions; });
  // Complete may run the queued work on this thread or wait for a worker, so the exception has to
  // be caught on both paths. Escaping a worker's thread function would end the process.
  pool.Complete(bad);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(world.log().Contains("failed with an exception"));

  // The workers carry on.
  std::atomic<int> ran{0};
  std::vector<JobHandle> handles;
  for (int i = 0; i < 10; ++i) handles.push_back(pool.Schedule([&] { ++ran; }));
  for (JobHandle h : handles) pool.Complete(h);
  EXPECT_EQ(ran, 10);
}

TEST(JobsTest, ASceneChangeFinishesOutstandingJobsFirst) {
  World world;
  int builds = 0;
  world.SetScenes({{"sea", [&](World& w) {
                      ++builds;
                      w.CreateObject("Sea");
                    }}});
  ASSERT_TRUE(world.LoadSceneNow(0));
  JobPool& pool = world.GetService<JobPool>();
  std::atomic<bool> go{false};
  int completions = 0;
  int buildSeen = 0;
  bool seaSeen = false;
  // The handle is dropped, so nothing here but the scene change completes the job.
  pool.Schedule(
      [&] {
        while (!go) std::this_thread::yield();
      },
      [&] {
        ++completions;
        buildSeen = builds;
        seaSeen = world.Find("Sea") != nullptr;
      });
  // Set before the load, which waits for the job and would otherwise never return.
  go = true;
  ASSERT_TRUE(world.LoadSceneNow(0));
  EXPECT_EQ(completions, 1);
  // The first load made builds 1 and the second makes it 2, so seeing 1 places the completion
  // before the rebuild.
  EXPECT_EQ(buildSeen, 1) << "handed back while the old scene still stood";
  EXPECT_TRUE(seaSeen);
  EXPECT_EQ(pool.OutstandingCount(), 0u);
}

TEST(JobsTest, ShuttingDownDropsWorkNobodyStarted) {
  World world;
  std::atomic<int> ran{0};
  int completions = 0;
  {
    JobPool pool(world, 1);
    std::atomic<bool> started{false};
    std::atomic<bool> go{false};
    pool.Schedule([&] {
      started = true;
      while (!go) std::this_thread::yield();
      ++ran;
    });
    while (!started) std::this_thread::yield();
    // The only worker is still held, so all 50 are in the queue when go is set.
    for (int i = 0; i < 50; ++i) pool.Schedule([&] { ++ran; }, [&] { ++completions; });
    go = true;
  }  // joins without hanging
  // The started job adds 1; the worker may or may not pick up queued jobs before shutdown, so the
  // total can be anything from 1 to 51.
  EXPECT_GE(ran, 1);
  EXPECT_EQ(completions, 0) << "completions are handed back only by frames or Complete";
}

}  // namespace
}  // namespace roam::platform
