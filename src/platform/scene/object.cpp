/*
 * Implements the parts of a scene object that need the full world type. State changes are stored
 * here first and then passed on: a layer change to the transform's watchers, an active change to
 * the world. Attaching a component links it both ways, while the world takes ownership.
 */
#include "platform/scene/object.h"

#include "platform/math/mathf.h"
#include "platform/scene/world.h"

namespace roam::platform {

Object::~Object() = default;

void Object::SetLayer(int layer) {
  const int clamped = Clamp(layer, 0, 31);
  // An unchanged layer tells no watcher; 40 and 31 both end as 31.
  if (clamped == layer_) return;
  layer_ = clamped;
  transform.TellWatchers();
}

void Object::SetLayerRecursive(int layer) {
  SetLayer(layer);
  for (Object* child : transform.Children()) child->SetLayerRecursive(layer);
}

bool Object::ActiveInHierarchy() const {
  // One inactive or removed ancestor is enough to make the whole branch inactive.
  for (const Object* o = this; o; o = o->transform.Parent()) {
    if (!o->activeSelf_ || o->removed_) return false;
  }
  return true;
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // The flag is set first, so that the world sees the new state.
  world_->UpdateLiveness(*this);
}

Component* Object::FindComponent(std::string_view typeName) const {
  for (Component* c : components_) {
    if (!c->removed_ && c->TypeName() == typeName) return c;
  }
  return nullptr;
}

// Goes down one name at a time and never backs up: with two children "A", "A/B" looks only in the
// first that is not removed. An empty path gives this object.
Object* Object::FindChild(std::string_view path) const {
  const Object* current = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    for (const Object* child : current->transform.Children()) {
      if (child->name == part && !child->removed_) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Object*>(current);
}

void Object::AttachComponent(std::unique_ptr<Component> component) {
  component->object_ = this;
  Component& attached = *component;
  // The raw pointer must be taken before the next line moves ownership to the world.
  components_.push_back(component.get());
  world_->components_.push_back(std::move(component));
  world_->ListHooks(attached);
  // Added to an object already destroyed this frame: it goes with the object.
  if (removed_) {
    attached.removed_ = true;
    return;
  }
  // A component that places its object (a widget's layout) decides where it is.
  if (auto* placement = dynamic_cast<TransformPlacement*>(&attached)) {
    transform.SetPlacement(placement);
  }
  world_->RegisterComponent(attached);
}

}  // namespace roam::platform
