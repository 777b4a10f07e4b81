#include "platform/jobs/job_pool.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace roam::platform {
namespace {

constexpr int kMaxWorkers = 64;

}  // namespace

JobPool::JobPool(World& world, int workers) : world_(world) {
  const int count = std::clamp(workers, 1, kMaxWorkers);
  workers_.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

JobPool::~JobPool() {
  {
    // Work nobody has started is dropped; running work finishes before the join.
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  workAvailable_.notify_all();
  for (auto& worker : workers_) worker.join();
}

JobHandle JobPool::Schedule(std::function<void()> work, std::function<void()> onComplete) {
  auto job = std::make_shared<Job>();
  job->work = std::move(work);
  job->onComplete = std::move(onComplete);
  return Queue(std::move(job));
}

JobHandle JobPool::ScheduleFor(const Component& owner, std::function<void()> work,
                               std::function<void()> onComplete) {
  auto job = std::make_shared<Job>();
  job->work = std::move(work);
  job->onComplete = std::move(onComplete);
  job->owner = owner.AliveToken();
  job->owned = true;
  return Queue(std::move(job));
}

JobHandle JobPool::Queue(std::shared_ptr<Job> job) {
  JobHandle handle;
  {
    std::lock_guard lock(mutex_);
    job->id = nextId_++;
    handle.id = job->id;
    outstanding_.emplace(job->id, job);
    queue_.push_back(std::move(job));
  }
  workAvailable_.notify_one();
  return handle;
}

void JobPool::Run(Job& job) {
  // A throwing job must not take the worker (or the game) down with it.
  try {
    if (job.work) job.work();
  } catch (...) {
    job.failed = true;
  }
}

void JobPool::RunTaken(std::unique_lock<std::mutex>& lock, Job& job) {
  job.state = JobState::Running;
  lock.unlock();
  Run(job);
  lock.lock();
  job.state = JobState::Done;
  finished_.push_back(job.id);
  jobFinished_.notify_all();
}

void JobPool::WorkerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    workAvailable_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    std::shared_ptr<Job> job = std::move(queue_.front());
    queue_.pop_front();
    RunTaken(lock, *job);
  }
}

bool JobPool::IsDone(JobHandle handle) const {
  std::lock_guard lock(mutex_);
  auto it = outstanding_.find(handle.id);
  return it == outstanding_.end() || it->second->state == JobState::Done;
}

std::size_t JobPool::OutstandingCount() const {
  std::lock_guard lock(mutex_);
  return outstanding_.size();
}

void JobPool::HandBack(std::unique_lock<std::mutex>& lock, std::uint64_t id) {
  auto it = outstanding_.find(id);
  if (it == outstanding_.end()) return;
  std::shared_ptr<Job> job = std::move(it->second);
  outstanding_.erase(it);
  std::erase(finished_, id);
  lock.unlock();
  if (job->failed) {
    world_.log().Error("job " + std::to_string(id) + " failed with an exception");
  }
  // The completion may schedule or complete other jobs, so it runs without the lock. A
  // removed owner hears nothing: its completion would write into freed state.
  const bool ownerGone = job->owned && job->owner.expired();
  if (job->onComplete && !ownerGone) job->onComplete();
  lock.lock();
}

void JobPool::Complete(JobHandle handle) {
  std::unique_lock lock(mutex_);
  auto it = outstanding_.find(handle.id);
  if (it == outstanding_.end()) return;
  std::shared_ptr<Job> job = it->second;
  if (job->state == JobState::Queued) {
    // Nobody has taken it: rather than wait for a busy worker, run it here.
    std::erase(queue_, job);
    RunTaken(lock, *job);
  } else {
    jobFinished_.wait(lock, [&] { return job->state == JobState::Done; });
  }
  // Off the game thread the completion waits in the finished list for the next frame.
  if (OnGameThread()) HandBack(lock, handle.id);
}

void JobPool::CompleteAll() {
  std::vector<std::uint64_t> ids;
  {
    std::lock_guard lock(mutex_);
    ids.reserve(outstanding_.size());
    for (const auto& [id, job] : outstanding_) ids.push_back(id);
  }
  std::sort(ids.begin(), ids.end());
  for (std::uint64_t id : ids) Complete(JobHandle{id});
}

void JobPool::AfterInput() {
  std::unique_lock lock(mutex_);
  // Only what finished before this hand-back started: a completion that schedules more
  // work sees it handed back next frame, never in the same pass.
  const std::vector<std::uint64_t> ready = finished_;
  for (std::uint64_t id : ready) HandBack(lock, id);
}

void JobPool::SceneUnloading() {
  CompleteAll();
}

}  // namespace roam::platform
