#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"

namespace roam::platform {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// A named value the game sets and the transitions test. Triggers are bools that reset
// themselves when a transition uses them.
struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

// Calls the argument-free operation `function` of every component on the animated object
// that offers it (see Reflector::Call), when the clip's playback passes `time` (normalised
// 0..1 within the clip): once per loop of a looping clip, once per play of another.
struct AnimationEvent {
  float time = 0;
  std::string function;
};

// One clip of a blended state, weighted in by the blend parameter near `threshold`.
struct BlendedClip {
  float threshold = 0;
  std::shared_ptr<const AnimationClip> clip;
};

// A state plays for `length` seconds at `speed`, looping or holding its end, and poses the
// bones from its motion: one clip, or a 1D blend of clips by a float parameter (idle, walk
// and run by "Speed"). A blend weighs the two clips whose thresholds enclose the
// parameter (below the first or above the last, that clip alone) and plays them in step,
// each at the same point of its cycle, so feet land together; the state's length is then
// the blend of their lengths. A state without clips poses nothing and keeps `length`.
struct AnimatorState {
  std::string name;
  float length = 1;
  bool loop = true;
  float speed = 1;
  std::vector<AnimationEvent> events;
  std::shared_ptr<const AnimationClip> clip;
  std::string blendParameter;
  std::vector<BlendedClip> blend;  // by ascending threshold

  AnimatorState& AddEvent(float time, std::string function);
  // Plays `motion`, taking its length and looping.
  AnimatorState& SetClip(std::shared_ptr<const AnimationClip> motion);
  // Blends clips by a float parameter; add them with AddBlendedClip.
  AnimatorState& BlendBy(std::string parameter);
  AnimatorState& AddBlendedClip(float threshold, std::shared_ptr<const AnimationClip> motion);
};

enum class ConditionMode {
  If,        // bool or trigger set
  IfNot,     // bool clear
  Greater,   // float or int above threshold
  Less,      // below threshold
  Equals,    // int equal to threshold
  NotEqual,  // int not equal
};

struct AnimatorCondition {
  ConditionMode mode = ConditionMode::If;
  std::string parameter;
  float threshold = 0;
};

// Leaves `from` (empty: any state, tested before the current state's own transitions) for
// `to` when every condition holds and, with an exit time, once the current state's
// normalised time has reached it (in each loop of a looping state). The two states blend
// over `duration` seconds; 0 switches at once. A layer in a blend takes no other
// transition until the blend ends.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  float duration = 0.25f;
  bool hasExitTime = false;
  float exitTime = 1;
  bool canTransitionToSelf = false;  // for any-state transitions

  AnimatorTransition& When(std::string parameter, ConditionMode mode, float threshold = 0);
};

// One layer of states. Layer 0 always counts fully; other layers take their weight. With
// ikPass the animator runs the inverse-kinematics hook (OnIkPass(layer)) for this layer.
struct AnimatorLayer {
  std::string name;
  float defaultWeight = 0;
  bool ikPass = false;
  std::string defaultState;  // "" = the first state
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;

  AnimatorState& AddState(std::string stateName, float length = 1, bool loop = true);
  AnimatorTransition& AddTransition(std::string fromState, std::string toState,
                                    float duration = 0.25f);
  // -1 when absent.
  int StateIndex(std::string_view stateName) const;
  int DefaultStateIndex() const;
};

// The state machine asset an Animator runs: parameters and layers. Built in code by the
// world's recipes; shared by every animator that uses it.
class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  AnimatorController& AddFloat(std::string parameter, float value = 0);
  AnimatorController& AddInt(std::string parameter, int value = 0);
  AnimatorController& AddBool(std::string parameter, bool value = false);
  AnimatorController& AddTrigger(std::string parameter);
  AnimatorLayer& AddLayer(std::string layerName, float weight = 0, bool ikPass = false);

  // -1 when absent.
  int ParameterIndex(std::string_view parameter) const;
  int LayerIndex(std::string_view layerName) const;

 private:
  AnimatorParameter& AddParameter(std::string parameter, AnimatorParameterType type);
};

}  // namespace roam::platform
