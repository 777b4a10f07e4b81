/*
 * Connects a component to its object and world, passing changes of liveness and sequences on to
 * the world. These calls use object_ unchecked, so the component must already be attached to an
 * object.
 */
#include "platform/scene/component.h"

#include "platform/scene/world.h"

namespace roam::platform {

Component::~Component() = default;

Transform& Component::transform() const {
  return object_->transform;
}

World& Component::world() const {
  return object_->world();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Enabling alone is not enough: a removed component, or one on an inactive object, stays off.
  world().SetLive(*this, enabled_ && !removed_ && object_->ActiveInHierarchy());
}

void Component::StartKeptSequence(Sequence sequence, std::shared_ptr<const void> keepAlive) {
  if (removed_) return;
  // It would be ended at once: an object that is off runs no sequences.
  if (!object_->ActiveInHierarchy()) {
    world().log().Error("sequence not started: " + object_->name + " is inactive");
    return;
  }
  world().AddSequence(sequence.Release(), *this, std::move(keepAlive));
}

void Component::StopAllSequences() {
  world().EndSequencesOf(*this);
}

}  // namespace roam::platform
