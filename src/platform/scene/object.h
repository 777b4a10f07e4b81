/*
 * Declares the scene object and the templates that add and search components by C++ type. The
 * world owns the components, and an object keeps plain pointers to them in the order they were
 * added, which decides which match a search returns first. Searches go through the type test in
 * detail::ComponentAs and skip components marked removed; the wider ones follow the transform's
 * parent and child links.
 */
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace roam::platform {

class World;

// A scene object: name, tag, layer, active flag, transform and components.
class Object {
 public:
  // Not copyable: the transform and the components point back at this very object.
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  std::string name;
  std::string tag;  // "" is untagged
  Transform transform{*this};

  World& world() const { return *world_; }

  int Layer() const { return layer_; }
  void SetLayer(int layer);  // clamped to 0..31
  void SetLayerRecursive(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  bool IsRemoved() const { return removed_; }
  bool CompareTag(std::string_view other) const { return tag == other; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // This object first, then each parent up to the root.
  template <class T>
  T* GetComponentInParent() const;
  // This object first, then its children depth-first in order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  Component* FindComponent(std::string_view typeName) const;
  const std::vector<Component*>& Components() const { return components_; }

  // A descendant by a '/'-separated path of names ("Body/Wheel FL"), or null.
  Object* FindChild(std::string_view path) const;

  // Lets a Ref watch this object's lifetime without owning it.
  std::weak_ptr<const void> AliveToken() const { return alive_; }

 private:
  friend class World;
  friend class Component;
  explicit Object(World& world) : world_(&world) {}
  void AttachComponent(std::unique_ptr<Component> component);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  World* world_;
  // Not owned, in order of attachment. Entries may already be marked removed, so searches test
  // removed_ first.
  std::vector<Component*> components_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool removed_ = false;
  // Only the lifetime of this token matters, not its value: weak links to it expire once it is
  // released, at the latest with the object.
  std::shared_ptr<const char> alive_ = std::make_shared<const char>(0);
};

template <class T, class... Args>
T& Object::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
  // The constructor of T runs before the component knows its object, so it cannot reach the object
  // through itself.
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  // Must come before AttachComponent, which has the world list the hooks; T is known only here.
  component->hooks_ = ComponentHooks::Of<T>();
  // Taken before the move; it stays good because moving the unique_ptr does not move the
  // component.
  T& result = *component;
  AttachComponent(std::move(component));
  return result;
}

// Gives AddComponent the one signature that factories by name need. It passes no arguments, so T
// must be default constructible.
template <class T>
Component& AddComponentOfType(Object& object) {
  return object.AddComponent<T>();
}

namespace detail {

// dynamic_cast<T*>(component), remembering a few concrete types that are not T: objects are
// searched for components by type many thousands of times a frame, and each failed
// dynamic_cast walks the component's whole class tree.
template <class T>
T* ComponentAs(Component* component) {
  // The component's concrete type, not Component itself.
  const std::type_info* type = &typeid(*component);
  // T may also be an interface outside the Component tree; then the exact match is left out and
  // dynamic_cast decides.
  if constexpr (std::is_base_of_v<Component, T>) {
    if (type == &typeid(T)) return static_cast<T*>(component);
  }
  // One list for each T and thread, so no locking is needed. Empty slots are null and match
  // nothing.
  thread_local std::array<const std::type_info*, 8> notT{};
  thread_local std::size_t next = 0;
  for (const std::type_info* known : notT) {
    if (known == type) return nullptr;
  }
  T* typed = dynamic_cast<T*>(component);
  // Only failed casts are remembered, so a hit is a sure no. The slots are reused in a ring: the
  // ninth miss goes to 8 % 8 = 0 and replaces the first.
  if (!typed) notT[next++ % notT.size()] = type;
  return typed;
}

}  // namespace detail

template <class T>
T* Object::GetComponent() const {
  for (Component* c : components_) {
    if (c->removed_) continue;
    if (auto* typed = detail::ComponentAs<T>(c)) return typed;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponents() const {
  std::vector<T*> result;
  for (Component* c : components_) {
    if (c->removed_) continue;
    if (auto* typed = detail::ComponentAs<T>(c)) result.push_back(typed);
  }
  return result;
}

template <class T>
T* Object::GetComponentInParent() const {
  // Activity is not checked here, so components of inactive parents are found too.
  for (const Object* o = this; o; o = o->transform.Parent()) {
    if (T* found = o->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
void Object::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
  // Ends the whole branch, as nothing below an inactive object can be active. An inactive parent
  // above the starting object also gives an empty result.
  if (!includeInactive && !ActiveInHierarchy()) return;
  for (Component* c : components_) {
    if (c->removed_) continue;
    if (auto* typed = detail::ComponentAs<T>(c)) {
      out.push_back(typed);
      if (firstOnly) return;
    }
  }
  for (const Object* child : transform.Children()) {
    child->CollectInChildren(out, includeInactive, firstOnly);
    // Stops the search once a child has found a match. This relies on the caller passing an empty
    // list.
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> found;
  CollectInChildren(found, includeInactive, true);
  return found.empty() ? nullptr : found.front();
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  CollectInChildren(found, includeInactive, false);
  return found;
}

}  // namespace roam::platform
