#pragma once

#include <string_view>
#include <utility>

namespace roam::platform {

class Collider;
class Reflector;

// Tells the physics that a collider's setting changed (defined with the collider).
void NoteColliderChanged(Collider& collider);

// One of a collider's settings (its size, centre, trigger flag...). It reads as the value
// and is set by assigning one; setting a different value tells the collider, so the physics
// looks again only at colliders whose settings changed instead of comparing every field of
// every collider each step.
template <class T>
class ColliderSetting {
 public:
  ColliderSetting(Collider* owner, T value) : owner_(owner), value_(std::move(value)) {}
  // A setting belongs to its collider: copy the value out, not the setting.
  ColliderSetting(const ColliderSetting&) = delete;
  ColliderSetting& operator=(const ColliderSetting& other) { return *this = other.value_; }
  ColliderSetting& operator=(const T& value) {
    if (!(value == value_)) {
      value_ = value;
      NoteColliderChanged(*owner_);
    }
    return *this;
  }

  operator const T&() const { return value_; }
  const T& Get() const { return value_; }
  const T* operator->() const { return &value_; }

  // Lists the setting under `name`; a write through the reflector is noticed like any other.
  void Reflect(Reflector& reflector, std::string_view name);

 private:
  Collider* owner_;
  T value_;
};

}  // namespace roam::platform
