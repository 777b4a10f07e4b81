/*
 * Builds the description of a state machine in plain vectors, which an Animator then walks by
 * index. Controllers hold parameters and layers, and layers hold states and transitions. These
 * refer to one another by name, so they can be added in any order and the vectors can grow without
 * breaking a link. Lookups scan from the front, so the first of two equal names wins.
 */
#include "platform/animation/animator_controller.h"

#include <algorithm>

namespace roam::platform {

AnimatorState& AnimatorState::AddEvent(float eventTime, std::string function) {
  events.push_back({eventTime, std::move(function)});
  return *this;
}

// A null `motion` clears the clip but keeps the length and looping set before.
AnimatorState& AnimatorState::SetClip(std::shared_ptr<const AnimationClip> motion) {
  clip = std::move(motion);
  if (clip) {
    length = clip->length;
    loop = clip->loop;
  }
  return *this;
}

AnimatorState& AnimatorState::BlendBy(std::string parameter) {
  blendParameter = std::move(parameter);
  return *this;
}

AnimatorState& AnimatorState::AddBlendedClip(float threshold,
                                             std::shared_ptr<const AnimationClip> motion) {
  // Null clips are refused here because StateLength and SampleState dereference the clips of a
  // blend unchecked.
  if (!motion) return *this;
  // The first clip added decides looping for the whole state, whatever its threshold. This must
  // run before the insert, which fills `blend` and moves `motion` away.
  if (blend.empty()) loop = motion->loop;
  // Keeps `blend` ascending, as the binary search in BlendPointOf requires. Adding 2 to thresholds
  // 0 and 6 puts it between them; an equal threshold goes after those already there.
  const auto at =
      std::upper_bound(blend.begin(), blend.end(), threshold,
                       [](float t, const BlendedClip& blended) { return t < blended.threshold; });
  blend.insert(at, {threshold, std::move(motion)});
  return *this;
}

AnimatorTransition& AnimatorTransition::When(std::string parameter, ConditionMode mode,
                                             float threshold) {
  conditions.push_back({mode, std::move(parameter), threshold});
  return *this;
}

AnimatorState& AnimatorLayer::AddState(std::string stateName, float length, bool loop) {
  AnimatorState state;
  state.name = std::move(stateName);
  state.length = length;
  state.loop = loop;
  states.push_back(std::move(state));
  // The reference points into the vector, so finish with it before the next AddState, which may
  // reallocate.
  return states.back();
}

AnimatorTransition& AnimatorLayer::AddTransition(std::string fromState, std::string toState,
                                                 float duration) {
  AnimatorTransition transition;
  transition.from = std::move(fromState);
  transition.to = std::move(toState);
  transition.duration = duration;
  transitions.push_back(std::move(transition));
  // The same limit holds for this reference. Among transitions of the same kind, any-state or from
  // a named state, the order of adding is the order of testing.
  return transitions.back();
}

int AnimatorLayer::StateIndex(std::string_view stateName) const {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == stateName) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorLayer::DefaultStateIndex() const {
  if (states.empty()) return -1;
  // A default name that matches no state falls back to the first state, so -1 comes back only for
  // a layer without states.
  const int named = defaultState.empty() ? -1 : StateIndex(defaultState);
  return named >= 0 ? named : 0;
}

AnimatorParameter& AnimatorController::AddParameter(std::string parameter,
                                                    AnimatorParameterType type) {
  // Names are not checked for duplicates; ParameterIndex would find only the first.
  AnimatorParameter& p = parameters.emplace_back();
  p.name = std::move(parameter);
  p.type = type;
  return p;
}

AnimatorController& AnimatorController::AddFloat(std::string parameter, float value) {
  AddParameter(std::move(parameter), AnimatorParameterType::Float).defaultFloat = value;
  return *this;
}

AnimatorController& AnimatorController::AddInt(std::string parameter, int value) {
  AddParameter(std::move(parameter), AnimatorParameterType::Int).defaultInt = value;
  return *this;
}

AnimatorController& AnimatorController::AddBool(std::string parameter, bool value) {
  AddParameter(std::move(parameter), AnimatorParameterType::Bool).defaultBool = value;
  return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string parameter) {
  AddParameter(std::move(parameter), AnimatorParameterType::Trigger);
  return *this;
}

AnimatorLayer& AnimatorController::AddLayer(std::string layerName, float weight, bool ikPass) {
  AnimatorLayer layer;
  layer.name = std::move(layerName);
  layer.defaultWeight = weight;
  layer.ikPass = ikPass;
  layers.push_back(std::move(layer));
  // Returns the layer, not the controller, so that states can be added to it; the next AddLayer
  // may invalidate it.
  return layers.back();
}

int AnimatorController::ParameterIndex(std::string_view parameter) const {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == parameter) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::LayerIndex(std::string_view layerName) const {
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (layers[i].name == layerName) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace roam::platform
