#pragma once

#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/math/vec3.h"
#include "platform/scene/component_types.h"
#include "platform/scene/sequence.h"

namespace roam::platform {

class Object;
class World;
class Transform;
class Reflector;
class Collider;
class Camera;
struct Collision;

// A pointer press on a collider, as its object's components hear of it.
struct PointerPress {
  Vec2 screenPoint;                // pixels, origin bottom-left of the screen
  const Camera* camera = nullptr;  // the camera whose view the press was cast through
  Vec3 point;                      // where the ray met the collider, in world space
};

// The per-frame hooks a component type overrides, read from the type as it is added, so
// the world calls no empty hook (10,000 components that do nothing cost nothing a frame).
struct ComponentHooks {
  enum : unsigned { kFrame = 1, kPhysicsStep = 2, kLateFrame = 4, kGui = 8, kAll = 15 };
  template <class T>
  static constexpr unsigned Of();
};

// A behaviour on an object. Every hook is optional; the world calls them in the frame
// order (see World::Frame) for components that are live: enabled, on an object that is
// active in the hierarchy, and not removed.
class Component {
 public:
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // The component's type as scenarios name it; declared with ROAM_COMPONENT.
  virtual std::string_view TypeName() const = 0;
  // Lists public fields and argument-free operations under their own names.
  virtual void Reflect(Reflector&) {}

  virtual void OnStart() {}
  virtual void OnFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnLateFrame() {}
  virtual void OnCollisionBegin(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionEnd(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerLeave(Collider&) {}
  virtual void OnPress(const PointerPress&) {}
  virtual void OnIkPass(int /*layer*/) {}
  virtual void OnGui() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}

  Object& object() const { return *object_; }
  Transform& transform() const;
  World& world() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an active object, not removed: the hooks run.
  bool IsLive() const { return live_; }
  bool HasStarted() const { return started_; }

  // Starts a timed sequence owned by this component. It is given as the callable that makes
  // it, a lambda coroutine itself or a lambda returning a member coroutine:
  //
  //   StartSequence([this, label]() -> Sequence { co_await Wait(0.1f); Show(label); });
  //   StartSequence([this] { return Blink(0.5f); });
  //
  // The callable is kept alive with the sequence, so what it captured stays valid at every
  // resume. The sequence runs at once up to its first wait and is ended when the component
  // is removed or its object is switched off (disabling the component alone does not end
  // it). On an inactive object it is not started, and the log says so.
  template <class MakeSequence>
  requires std::is_invocable_r_v<Sequence, MakeSequence&>
  void StartSequence(MakeSequence makeSequence) {
    auto kept = std::make_shared<MakeSequence>(std::move(makeSequence));
    Sequence sequence = (*kept)();  // before `kept` is handed on
    StartKeptSequence(std::move(sequence), std::move(kept));
  }
  // A sequence already made is refused: made by a lambda called in place
  // (`StartSequence([this]() -> Sequence { ... }())`) its frame would point into a lambda
  // that is gone before the first resume. Pass the lambda itself instead.
  void StartSequence(Sequence sequence) = delete;
  void StopAllSequences();

  std::weak_ptr<const void> AliveToken() const { return alive_; }

 protected:
  Component() = default;

 private:
  friend class Object;
  friend class World;
  friend struct ComponentHooks;

  void StartKeptSequence(Sequence sequence, std::shared_ptr<const void> keepAlive);

  Object* object_ = nullptr;
  unsigned hooks_ = ComponentHooks::kAll;  // set from the type when it is added
  bool enabled_ = true;
  bool live_ = false;
  bool started_ = false;
  bool removed_ = false;
  std::shared_ptr<const char> alive_ = std::make_shared<const char>(0);
};

}  // namespace roam::platform

// Declares a component type under its own name, so scenarios and tools can find it.
#define ROAM_COMPONENT(Type)                                             \
  friend struct ::roam::platform::ComponentHooks;                        \
                                                                         \
 public:                                                                 \
  static constexpr std::string_view kTypeName = #Type;                   \
  std::string_view TypeName() const override {                           \
    (void)::roam::platform::ComponentTypeRegistration<Type>::registered; \
    return kTypeName;                                                    \
  }                                                                      \
                                                                         \
 private:

namespace roam::platform {

// A hook declared nowhere below Component is the empty one: `&T::OnFrame` then names
// Component's member. Any class on the way that overrides it makes the pointer its own.
template <class T>
constexpr unsigned ComponentHooks::Of() {
  unsigned hooks = 0;
  if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) hooks |= kFrame;
  if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) {
    hooks |= kPhysicsStep;
  }
  if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), void (Component::*)()>) {
    hooks |= kLateFrame;
  }
  if constexpr (!std::is_same_v<decltype(&T::OnGui), void (Component::*)()>) hooks |= kGui;
  return hooks;
}

}  // namespace roam::platform

// Components use objects all the time; the two headers come as a pair.
#include "platform/scene/object.h"
