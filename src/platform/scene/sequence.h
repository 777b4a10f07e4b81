#pragma once

#include <coroutine>
#include <exception>

namespace roam::platform {

class World;

// A timed sequence: a coroutine that waits in game time between its steps.
//
//   Sequence Blink(World& world) {
//     light.SetActive(false);
//     co_await Wait(0.5f);   // half a second of game time; frozen while paused
//     light.SetActive(true);
//     co_await NextFrame();
//   }
//
// Started with Component::StartSequence, which owns it from then on. StartSequence takes the
// callable that makes the sequence, not the sequence: `StartSequence([this] { return
// Blink(); })`, or a lambda coroutine as it stands, `StartSequence([this]() -> Sequence {
// co_await Wait(0.1f); ... })`. The component keeps the callable, and so its captures,
// alive as long as the sequence runs; a sequence from a lambda called in place would
// outlive its lambda, so that form does not compile.
class Sequence {
 public:
  struct promise_type {
    World* world = nullptr;
    double resumeAt = 0;  // game time the current wait ends (strictly past it)
    bool waitsForFrame = false;
    long long frameOfWait = 0;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Sequence& operator=(Sequence&& other) noexcept;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence();

  // Gives up ownership of the coroutine frame (to the world's list of running sequences).
  Handle Release();

 private:
  explicit Sequence(Handle handle) : handle_(handle) {}
  Handle handle_;
};

struct WaitAwaiter {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle) const noexcept;
  void await_resume() const noexcept {}
};

struct NextFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle) const noexcept;
  void await_resume() const noexcept {}
};

// Waits `seconds` of game time: the sequence goes on in the first frame whose game time is
// strictly past the moment the wait began plus `seconds`.
inline WaitAwaiter Wait(float seconds) {
  return WaitAwaiter{seconds};
}
// Waits until the next frame's sequence step.
inline NextFrameAwaiter NextFrame() {
  return {};
}

}  // namespace roam::platform
