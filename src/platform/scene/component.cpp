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
  world().SetLive(*this, enabled_ && !removed_ && object_->ActiveInHierarchy());
}

void Component::StartSequence(Sequence sequence) {
  if (removed_) return;
  world().AddSequence(sequence.Release(), *this);
}

void Component::StopAllSequences() {
  world().EndSequencesOf(*this);
}

}  // namespace roam::platform
