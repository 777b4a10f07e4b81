/*
 * Keeps an animator's parameters and layer states matched to its controller and gives access to
 * them by name. SetController rebuilds both lists, and the other methods then use one index for
 * layers_ and for the controller's layers, so the two must change together. Play and CrossFade
 * resolve a state name to a layer and write that layer's state, which the state info queries read
 * back. Enabling and disabling adds the animator to the AnimationSystem and removes it, and
 * Reflect publishes the same parameters and weights as named fields.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/animation/animation_system.h"
#include "platform/math/mathf.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam::platform {
namespace {

std::uint64_t NextSerial() {
  // Atomic, so serials stay unique even if animators are made on several threads. The first one is
  // 1.
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

const char* ParameterTypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "";
}

}  // namespace

Animator::Animator() : serial_(NextSerial()) {}

// --- controller and parameters -------------------------------------------------------

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  // Setting the same controller again keeps the parameters, states and transitions that are under
  // way.
  if (controller == controller_) return;
  controller_ = std::move(controller);
  ResetToController();
}

void Animator::ResetToController() {
  parameters_.clear();
  layers_.clear();
  // With the lists cleared and no controller, LayerCount() is 0, so the range checks below turn
  // every layer index away.
  if (!controller_) return;
  for (const auto& p : controller_->parameters) {
    ParameterValue value{p.type};
    value.f = p.defaultFloat;
    value.i = p.defaultInt;
    // A trigger starts unset even if its definition carries a true defaultBool.
    value.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
    parameters_.emplace_back(p.name, value);
  }
  for (std::size_t i = 0; i < controller_->layers.size(); ++i) {
    const AnimatorLayer& def = controller_->layers[i];
    LayerState layer;
    layer.state = def.DefaultStateIndex();
    // The base layer has full weight whatever its definition says; the others are limited to 0..1,
    // so a default of 1.5 becomes 1.
    layer.weight = i == 0 ? 1.0f : Clamp01(def.defaultWeight);
    layers_.push_back(layer);
  }
}

Animator::ParameterValue* Animator::FindValue(std::string_view name, AnimatorParameterType type) {
  for (auto& [parameterName, value] : parameters_) {
    // The first entry with the name decides. One of another kind gives null, which is how the
    // setters come to ignore it and the getters to return 0 or false.
    if (parameterName == name) return value.type == type ? &value : nullptr;
  }
  return nullptr;
}

const Animator::ParameterValue* Animator::FindValue(std::string_view name,
                                                    AnimatorParameterType type) const {
  // Casting const away only shares the lookup: it writes nothing, and the result is const again
  // for the caller.
  return const_cast<Animator*>(this)->FindValue(name, type);
}

bool Animator::HasParameter(std::string_view name) const {
  return std::any_of(parameters_.begin(), parameters_.end(),
                     [name](const auto& p) { return p.first == name; });
}

void Animator::SetBool(std::string_view name, bool value) {
  if (auto* v = FindValue(name, AnimatorParameterType::Bool)) v->b = value;
}
bool Animator::GetBool(std::string_view name) const {
  if (const auto* v = FindValue(name, AnimatorParameterType::Bool)) return v->b;
  // Triggers can be read as bools, which Reflect uses, but SetBool does not write them.
  if (const auto* v = FindValue(name, AnimatorParameterType::Trigger)) return v->b;
  return false;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (auto* v = FindValue(name, AnimatorParameterType::Float)) v->f = value;
}
float Animator::GetFloat(std::string_view name) const {
  const auto* v = FindValue(name, AnimatorParameterType::Float);
  return v ? v->f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (auto* v = FindValue(name, AnimatorParameterType::Int)) v->i = value;
}
int Animator::GetInteger(std::string_view name) const {
  const auto* v = FindValue(name, AnimatorParameterType::Int);
  return v ? v->i : 0;
}
void Animator::SetTrigger(std::string_view name) {
  // A flag, not a count: setting it twice before it is cleared equals setting it once.
  if (auto* v = FindValue(name, AnimatorParameterType::Trigger)) v->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (auto* v = FindValue(name, AnimatorParameterType::Trigger)) v->b = false;
}

// --- layers and states ---------------------------------------------------------------

int Animator::GetLayerIndex(std::string_view layerName) const {
  return controller_ ? controller_->LayerIndex(layerName) : -1;
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return 0;
  return layer == 0 ? 1.0f : layers_[static_cast<std::size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer <= 0 || layer >= LayerCount()) return;
  // NaN is replaced by 0 before the clamp, so the stored weight is a number in 0..1.
  layers_[static_cast<std::size_t>(layer)].weight = std::isnan(weight) ? 0 : Clamp01(weight);
}

// Gives the index of the layer that holds the state, or -1. A layer asked for by number is the
// only one tried; a negative number searches from layer 0 up. LayerCount() may bound the
// controller's layers because ResetToController makes one LayerState for each.
int Animator::ResolveLayer(std::string_view state, int layer) const {
  if (!controller_) return -1;
  if (layer >= 0) {
    if (layer >= LayerCount()) return -1;
    return controller_->layers[static_cast<std::size_t>(layer)].StateIndex(state) >= 0 ? layer : -1;
  }
  for (int i = 0; i < LayerCount(); ++i) {
    if (controller_->layers[static_cast<std::size_t>(i)].StateIndex(state) >= 0) return i;
  }
  return -1;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  const int l = ResolveLayer(state, layer);
  if (l < 0) return;
  LayerState& ls = layers_[static_cast<std::size_t>(l)];
  ls.state = controller_->layers[static_cast<std::size_t>(l)].StateIndex(state);
  // Kept without wrapping or clamping, so 2.25 starts the state a quarter into its third loop.
  ls.time = std::isnan(normalizedTime) ? 0 : normalizedTime;
  ls.entered = true;
  // Dropping next is enough to end a transition; the leftover blend values are set anew by
  // StartTransition.
  ls.next = -1;
}

void Animator::CrossFade(std::string_view state, float duration, int layer) {
  const int l = ResolveLayer(state, layer);
  if (l < 0) return;
  StartTransition(layers_[static_cast<std::size_t>(l)],
                  controller_->layers[static_cast<std::size_t>(l)].StateIndex(state), duration);
}

void Animator::StartTransition(LayerState& ls, int to, float duration) {
  // Written as a negation so that NaN, like zero and negative durations, switches at once. The
  // blendDuration stored below is therefore positive.
  if (!(duration > 0)) {
    ls.state = to;
    ls.time = 0;
    ls.entered = true;
    ls.next = -1;
    return;
  }
  // The current state and its time stay untouched and remain the source of the blend. A transition
  // already under way loses its target, and the blend starts again from 0.
  ls.next = to;
  ls.nextTime = 0;
  ls.nextEntered = true;
  ls.blend = 0;
  ls.blendDuration = duration;
}

AnimatorStateInfo Animator::InfoOf(int layerIndex, int state, float time) const {
  AnimatorStateInfo info;
  // A negative state is a normal case: next is -1 outside a transition, and the caller then gets
  // an info with an empty name.
  if (!controller_ || layerIndex < 0 || layerIndex >= LayerCount() || state < 0) return info;
  // The state index has no upper check, so it must come from this same controller;
  // ResetToController replaces the indices on a swap to keep that true.
  const AnimatorState& s = controller_->layers[static_cast<std::size_t>(layerIndex)]
                               .states[static_cast<std::size_t>(state)];
  info.name = s.name;
  info.normalizedTime = time;
  info.length = StateLength(s);
  info.loop = s.loop;
  info.speed = s.speed;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  // Checked here as well as in InfoOf, because layers_ is indexed before InfoOf is called.
  if (layer < 0 || layer >= LayerCount()) return {};
  const LayerState& ls = layers_[static_cast<std::size_t>(layer)];
  return InfoOf(layer, ls.state, ls.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return {};
  const LayerState& ls = layers_[static_cast<std::size_t>(layer)];
  return InfoOf(layer, ls.next, ls.nextTime);
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < LayerCount() && layers_[static_cast<std::size_t>(layer)].next >= 0;
}

// --- lifecycle and reflection --------------------------------------------------------

void Animator::OnEnable() {
  // Add ignores an animator it already holds, so registering twice does not make it advance twice.
  world().GetService<AnimationSystem>().Add(*this);
}

void Animator::OnDisable() {
  // Looked up with a null check, so disabling in a world that does not have the service does
  // nothing.
  if (auto* animation = world().FindService<AnimationSystem>()) animation->Remove(*this);
}

// The callbacks hold this animator's pointer and must not be called after it is destroyed. The set
// of fields follows the controller at the time of the call, so a swap needs a new Reflect to show
// the new layers and parameters.
void Animator::Reflect(Reflector& reflector) {
  reflector.Field("speed", speed);
  reflector.ReadOnly("controller", ValueKind::Text,
                     [this]() -> Value { return controller_ ? controller_->name : std::string(); });
  reflector.ReadOnly("stateName", ValueKind::Text,
                     [this]() -> Value { return GetCurrentAnimatorStateInfo(0).name; });
  reflector.ReadOnly("normalizedTime", ValueKind::Float,
                     [this]() -> Value { return GetCurrentAnimatorStateInfo(0).normalizedTime; });
  reflector.ReadOnly("isHuman", ValueKind::Bool, [this]() -> Value { return IsHuman(); });
  // Starts at 1 because layer 0's weight is fixed. If a later controller has fewer layers, an old
  // field reads 0 and ignores writes.
  for (int layer = 1; layer < LayerCount(); ++layer) {
    reflector.Number(
        "layerWeight" + std::to_string(layer), [this, layer] { return GetLayerWeight(layer); },
        [this, layer](float v) { SetLayerWeight(layer, v); });
  }
  // Each parameter of the controller under its own name.
  for (const auto& [parameterName, parameterValue] : parameters_) {
    // The callbacks need their own copies: parameterName refers into parameters_, which a
    // controller swap clears.
    const std::string name = parameterName;
    const AnimatorParameterType type = parameterValue.type;
    const ValueKind kind = type == AnimatorParameterType::Float ? ValueKind::Float
                           : type == AnimatorParameterType::Int ? ValueKind::Int
                                                                : ValueKind::Bool;
    reflector.Computed(
        name, kind,
        [this, name, type]() -> Value {
          switch (type) {
            case AnimatorParameterType::Float:
              return GetFloat(name);
            case AnimatorParameterType::Int:
              return GetInteger(name);
            default:
              return GetBool(name);
          }
        },
        [this, name, type](const Value& value, std::string& error) {
          // Looked up at each write, since the value's address does not survive a swap. A
          // parameter that kept its name but changed kind also counts as gone.
          ParameterValue* v = FindValue(name, type);
          if (!v) {
            error = "the controller no longer has this parameter";
            return false;
          }
          if (type == AnimatorParameterType::Float) {
            if (const auto* f = std::get_if<float>(&value)) {
              v->f = *f;
              return true;
            }
            // Whole numbers are accepted for a float, so 3 is stored as 3.0; the Int branch does
            // not take a float in return.
            if (const auto* i = std::get_if<int>(&value)) {
              v->f = static_cast<float>(*i);
              return true;
            }
          } else if (type == AnimatorParameterType::Int) {
            if (const auto* i = std::get_if<int>(&value)) {
              v->i = *i;
              return true;
            }
          } else if (const auto* b = std::get_if<bool>(&value)) {
            // Bools and triggers both end here; for a trigger, true acts like SetTrigger and false
            // like ResetTrigger.
            v->b = *b;
            return true;
          }
          error = std::string("expected a ") + ParameterTypeName(type);
          return false;
        });
  }
}
}  // namespace roam::platform
