#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/scene/service.h"

namespace roam::platform {
class Component;
}

namespace roam::platform {

class World;

// Names one scheduled job. The zero handle names none.
struct JobHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// The engine's thread pool: a few worker threads that run queued work off the game
// thread. A job's work runs on a worker and must touch only data it was given; its
// completion is handed back on the game thread, exactly once, either at the start of the
// next frame after the work finished or when the game thread asks for it with Complete().
// Game objects are touched only in completions.
//
// A job scheduled for a component is tied to it: once the component is removed its
// completion is skipped, so it never runs on freed state. Completions run on the game
// thread (the one that made the pool) only: Complete() asked from any other thread (a
// worker's job, say) waits for the work but leaves the completion to the next frame.
class JobPool : public Service {
 public:
  static constexpr int kDefaultWorkers = 2;

  explicit JobPool(World& world, int workers = kDefaultWorkers);
  ~JobPool() override;
  JobPool(const JobPool&) = delete;
  JobPool& operator=(const JobPool&) = delete;

  // Queues `work` for a worker; `onComplete` (may be empty) runs on the game thread after.
  // Engine services, which outlive every job, schedule this way.
  JobHandle Schedule(std::function<void()> work, std::function<void()> onComplete = {});
  // The same for `owner`: the completion is skipped if the owner is gone by then.
  JobHandle ScheduleFor(const Component& owner, std::function<void()> work,
                        std::function<void()> onComplete = {});
  // The work has run (its completion may still be waiting to be handed back). True for a
  // handle whose completion was already handed back, and for the zero handle.
  bool IsDone(JobHandle handle) const;
  // Waits for the work (running it here if no worker has taken it yet), then hands back
  // its completion now unless that already happened. On another thread it only waits.
  void Complete(JobHandle handle);
  // Complete() for every job scheduled so far.
  void CompleteAll();

  int WorkerCount() const { return static_cast<int>(workers_.size()); }
  // Jobs whose completion has not been handed back yet.
  std::size_t OutstandingCount() const;

  // Frame step 1: hands back the completions of every job finished since the last frame,
  // in the order they finished.
  void AfterInput() override;
  // The old scene's objects still exist here: finish its jobs so no completion outlives
  // the objects it was written for.
  void SceneUnloading() override;

 private:
  enum class JobState { Queued, Running, Done };
  struct Job {
    std::uint64_t id = 0;
    std::function<void()> work;
    std::function<void()> onComplete;
    std::weak_ptr<const void> owner;  // the component's alive token, when it has one
    bool owned = false;
    JobState state = JobState::Queued;
    bool failed = false;
  };

  JobHandle Queue(std::shared_ptr<Job> job);
  bool OnGameThread() const { return std::this_thread::get_id() == gameThread_; }
  void WorkerLoop();
  static void Run(Job& job);
  // Runs a job just taken off the queue without the lock, then files it as finished.
  void RunTaken(std::unique_lock<std::mutex>& lock, Job& job);
  // Removes a finished job from the books and runs its completion (lock not held).
  void HandBack(std::unique_lock<std::mutex>& lock, std::uint64_t id);

  World& world_;
  const std::thread::id gameThread_ = std::this_thread::get_id();
  mutable std::mutex mutex_;
  std::condition_variable workAvailable_;
  std::condition_variable jobFinished_;
  std::deque<std::shared_ptr<Job>> queue_;
  std::unordered_map<std::uint64_t, std::shared_ptr<Job>> outstanding_;
  std::vector<std::uint64_t> finished_;  // done, completion not yet handed back
  std::uint64_t nextId_ = 1;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace roam::platform
