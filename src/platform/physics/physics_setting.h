#pragma once

#include <string_view>
#include <utility>

namespace roam::platform {

class Collider;
class RigidBody;
class Reflector;

// Tell the physics that a setting of a collider or a rigid body changed (defined with each).
void NoteSettingChanged(Collider& collider);
void NoteSettingChanged(RigidBody& body);

// One of a collider's or a rigid body's settings (a size, a trigger flag, a mass...). It
// reads as the value and is set by assigning one; setting a different value tells its
// owner, so the physics looks again only at the colliders and bodies whose settings changed
// instead of comparing every field of each every step.
template <class Owner, class T>
class PhysicsSetting {
 public:
  PhysicsSetting(Owner* owner, T value) : owner_(owner), value_(std::move(value)) {}
  // A setting belongs to its owner: copy the value out, not the setting.
  PhysicsSetting(const PhysicsSetting&) = delete;
  PhysicsSetting& operator=(const PhysicsSetting& other) { return *this = other.value_; }
  PhysicsSetting& operator=(const T& value) {
    if (!(value == value_)) {
      value_ = value;
      NoteSettingChanged(*owner_);
    }
    return *this;
  }

  operator const T&() const { return value_; }
  const T& Get() const { return value_; }
  const T* operator->() const { return &value_; }

  // Lists the setting under `name`; a write through the reflector is noticed like any other.
  void Reflect(Reflector& reflector, std::string_view name);

 private:
  Owner* owner_;
  T value_;
};

template <class T>
using ColliderSetting = PhysicsSetting<Collider, T>;
template <class T>
using BodySetting = PhysicsSetting<RigidBody, T>;

}  // namespace roam::platform
