// Advancing the animator's layers: state times, transitions and the clip events they cross.

#include <algorithm>
#include <cmath>

#include "platform/animation/animator.h"
#include "platform/scene/reflection.h"

namespace roam::platform {
namespace {

// A big frame could cross many loops of a short clip; events fire at most this often per
// frame for one clip event.
constexpr int kMaxEventRepeats = 64;

// True when a mark (repeating every 1 for loops) lies in (from, to], or [from, to] when
// the state was just entered.
bool Crossed(float from, float to, float mark, bool loop, bool entered) {
  if (!loop) return entered ? (mark >= from && mark <= to) : (mark > from && mark <= to);
  if (to < mark) return false;
  const float lo = from - mark;
  const float hi = to - mark;
  const float first = entered ? std::max(0.0f, std::ceil(lo)) : std::max(0.0f, std::floor(lo) + 1);
  return first <= hi;
}

}  // namespace

// --- advancing -----------------------------------------------------------------------

bool Animator::ConditionsHold(const AnimatorTransition& transition) {
  for (const auto& c : transition.conditions) {
    const auto it = std::find_if(parameters_.begin(), parameters_.end(),
                                 [&c](const auto& p) { return p.first == c.parameter; });
    if (it == parameters_.end()) return false;
    const ParameterValue& v = it->second;
    const float number = v.type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
    bool holds = false;
    switch (c.mode) {
      case ConditionMode::If:
        holds = v.b;
        break;
      case ConditionMode::IfNot:
        holds = !v.b;
        break;
      case ConditionMode::Greater:
        holds = number > c.threshold;
        break;
      case ConditionMode::Less:
        holds = number < c.threshold;
        break;
      case ConditionMode::Equals:
        holds = v.type == AnimatorParameterType::Int && number == c.threshold;
        break;
      case ConditionMode::NotEqual:
        holds = v.type == AnimatorParameterType::Int && number != c.threshold;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

void Animator::ConsumeTriggers(const AnimatorTransition& transition) {
  for (const auto& c : transition.conditions) {
    if (auto* v = FindValue(c.parameter, AnimatorParameterType::Trigger)) v->b = false;
  }
}

void Animator::CollectEvents(const AnimatorState& state, float from, float to, bool entered,
                             std::vector<std::string>& events) const {
  for (const auto& e : state.events) {
    if (!state.loop) {
      if (Crossed(from, to, e.time, false, entered)) events.push_back(e.function);
      continue;
    }
    // Once for every loop whose copy of the event time lies in the stretch played.
    const float lo = from - e.time;
    const float hi = to - e.time;
    float k = entered ? std::max(0.0f, std::ceil(lo)) : std::max(0.0f, std::floor(lo) + 1);
    for (int n = 0; k <= hi && n < kMaxEventRepeats; ++n, k += 1) events.push_back(e.function);
  }
}

void Animator::AdvanceLayer(int layerIndex, float dt, std::vector<std::string>& events) {
  const AnimatorLayer& def = controller_->layers[static_cast<std::size_t>(layerIndex)];
  LayerState& ls = layers_[static_cast<std::size_t>(layerIndex)];
  if (ls.state < 0) return;
  const bool audible = layerIndex == 0 || ls.weight > 0;

  auto rate = [this](const AnimatorState& s) { return s.speed / std::max(1e-4f, StateLength(s)); };

  // The current state plays on.
  const AnimatorState& current = def.states[static_cast<std::size_t>(ls.state)];
  const float from = ls.time;
  ls.time += dt * rate(current);
  if (audible) CollectEvents(current, from, ls.time, ls.entered, events);
  const bool entered = ls.entered;
  ls.entered = false;

  // A transition under way blends into its target and ends when its time is up.
  if (ls.next >= 0) {
    const AnimatorState& next = def.states[static_cast<std::size_t>(ls.next)];
    const float nextFrom = ls.nextTime;
    ls.nextTime += dt * rate(next);
    if (audible) CollectEvents(next, nextFrom, ls.nextTime, ls.nextEntered, events);
    ls.nextEntered = false;
    ls.blend += dt;
    if (ls.blend >= ls.blendDuration) {
      ls.state = ls.next;
      ls.time = ls.nextTime;
      ls.next = -1;
    }
    return;
  }

  // Otherwise the first transition whose conditions hold starts: from any state first,
  // then from the current one.
  auto tryTransition = [&](const AnimatorTransition& t) {
    const int to = def.StateIndex(t.to);
    if (to < 0) return false;
    if (t.from.empty() && to == ls.state && !t.canTransitionToSelf) return false;
    if (t.hasExitTime && !Crossed(from, ls.time, t.exitTime, current.loop, entered)) return false;
    if (!ConditionsHold(t)) return false;
    ConsumeTriggers(t);
    StartTransition(ls, to, t.duration);
    return true;
  };
  for (const auto& t : def.transitions) {
    if (t.from.empty() && tryTransition(t)) return;
  }
  for (const auto& t : def.transitions) {
    if (!t.from.empty() && t.from == current.name && tryTransition(t)) return;
  }
}

void Animator::Advance(float dt) {
  if (!controller_) return;
  const float step = std::max(0.0f, dt * speed);
  std::vector<std::string> events;
  for (int i = 0; i < LayerCount(); ++i) AdvanceLayer(i, step, events);
  WritePose();
  for (const auto& function : events) SendEvent(function);
}

void Animator::SendEvent(const std::string& function) {
  // As clips do: every component of the object that offers the operation gets it,
  // whether enabled or not. A copy, since a handler may add components.
  const std::vector<Component*> components = object().Components();
  const auto alive = object().AliveToken();
  for (Component* component : components) {
    if (alive.expired()) return;
    const Reflector reflector = Describe(*component);
    if (const Operation* operation = reflector.FindOperation(function)) operation->call();
  }
}
}  // namespace roam::platform
