#pragma once

#include <cstddef>
#include <memory>

namespace roam::platform {

// A reference to an object or component that reads as none once its target is removed.
// Targets hand out an alive token (see Object and Component); the reference keeps a weak
// link to it, so nothing dangles and no ownership is taken.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}              // NOLINT: none converts implicitly, as a pointer would
  Ref(T* target) : target_(target) {  // NOLINT: so `ref = &component;` reads naturally
    if (target) alive_ = target->AliveToken();
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}  // NOLINT: upcasts

  T* Get() const { return alive_.expired() ? nullptr : target_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T* target_ = nullptr;
  std::weak_ptr<const void> alive_;
};

}  // namespace roam::platform
