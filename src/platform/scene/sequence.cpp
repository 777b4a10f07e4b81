/*
 * Manages ownership of a coroutine frame and records in its promise what it waits for. The
 * awaiters only write the condition; resuming is left to whoever holds the handle. They read the
 * clock through promise.world, which must be set before the sequence first runs.
 */
#include "platform/scene/sequence.h"

#include "platform/scene/world.h"

namespace roam::platform {

Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    // The old frame must go before its handle is overwritten.
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

Sequence::Handle Sequence::Release() {
  Handle handle = handle_;
  // Cleared so that the destructor does not destroy the released frame.
  handle_ = {};
  return handle;
}

void WaitAwaiter::await_suspend(Sequence::Handle handle) const noexcept {
  auto& promise = handle.promise();
  promise.waitsForFrame = false;
  // A fixed end time: 0.5 seconds begun at 10 ends at 10.5.
  promise.resumeAt = promise.world->Time() + seconds;
}

void NextFrameAwaiter::await_suspend(Sequence::Handle handle) const noexcept {
  auto& promise = handle.promise();
  promise.waitsForFrame = true;
  promise.frameOfWait = promise.world->clock().frameCount;
}

}  // namespace roam::platform
