#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/animation/human_bone.h"
#include "platform/math/quat.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {

class Reflector;

struct AnimatorStateInfo {
  std::string name;  // "" when the layer has no state
  // Loops played so far plus the part of the current one: 2.25 is a quarter into the
  // third loop. A state that does not loop keeps counting past 1 while it holds its end.
  float normalizedTime = 0;
  float length = 0;  // seconds
  bool loop = false;
  float speed = 1;
  bool IsName(std::string_view stateName) const { return name == stateName; }
};

// Runs an AnimatorController on its object: parameters, layers of states, transitions,
// clip events, humanoid bones and inverse-kinematics goals. The AnimationSystem advances
// it each frame by the scaled delta × speed (step 6), which also writes the bones' local
// poses from the states' clips, then runs the IK pass on those poses. Bones no clip
// animates keep whatever pose they have; a disabled animator writes nothing, so a ragdoll
// left to physics is not pulled back.
//
// Parameters and layer weights belong to the controller: swapping the controller starts
// every layer in its default state with the new controller's defaults. Setting a
// parameter the controller does not have, or of another kind, does nothing (reads give
// 0 / false).
class Animator : public Component {
  ROAM_COMPONENT(Animator)
 public:
  Animator();

  float speed = 1;  // playback rate of every layer

  // The controller (runtimeAnimatorController); null stops the animator.
  const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }
  void SetController(std::shared_ptr<const AnimatorController> controller);

  bool HasParameter(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  int LayerCount() const { return static_cast<int>(layers_.size()); }
  int GetLayerIndex(std::string_view layerName) const;
  // Layer 0 always reads 1. Weights are clamped to 0..1; unknown layers are ignored.
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // Jumps to a state at a normalised time (0 = its start), ending any transition. Layer
  // -1 is the first layer that has the state. An unknown state does nothing.
  void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
  // Blends from the current state into another over `duration` seconds.
  void CrossFade(std::string_view state, float duration, int layer = -1);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // The state being blended into (empty name when not in a transition).
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;

  // The descendant object standing for a humanoid bone: the first one, depth-first, named
  // as the bone (HumanBoneName) or as set with SetBoneName. Null when there is none.
  Transform* GetBoneTransform(HumanBone bone) const;
  void SetBoneName(HumanBone bone, std::string objectName);
  // A humanoid has hips.
  bool IsHuman() const { return GetBoneTransform(HumanBone::Hips) != nullptr; }

  // Inverse kinematics: set in OnIkPass, applied right after the pass. Weights 0..1; every
  // weight drops to 0 at the start of each frame's pass, so a goal that is not set again
  // lets the limb go back to its pose.
  void SetIKPosition(AvatarIKGoal goal, Vec3 position);
  void SetIKRotation(AvatarIKGoal goal, Quat rotation);
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  void SetIKRotationWeight(AvatarIKGoal goal, float weight);
  Vec3 GetIKPosition(AvatarIKGoal goal) const;
  Quat GetIKRotation(AvatarIKGoal goal) const;
  float GetIKPositionWeight(AvatarIKGoal goal) const;
  float GetIKRotationWeight(AvatarIKGoal goal) const;
  void SetLookAtPosition(Vec3 position);
  void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1,
                       float eyesWeight = 0, float clampWeight = 0.5f);
  Vec3 LookAtPosition() const { return lookAt_.position; }
  float LookAtWeight() const { return lookAt_.weight; }

  // Engine side (AnimationSystem).
  // Advances every layer by dt × speed: transitions, state times, the bones' pose, then
  // clip events.
  void Advance(float dt);
  // Clears the IK goals, calls OnIkPass(layer) on every live component of the object for
  // each layer with its IK pass on, then applies the goals to the bones: a hand or foot
  // moves from its pose toward its goal by the position weight and turns toward the goal
  // rotation by the rotation weight; the head turns to face the look-at point by
  // weight × head weight (and the chest by weight × body weight).
  void RunIkPass();

  // Increases with every animator made: the order the AnimationSystem runs them in.
  std::uint64_t Serial() const { return serial_; }

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& reflector) override;

 private:
  struct ParameterValue {
    AnimatorParameterType type;
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct LayerState {
    int state = -1;
    float time = 0;  // normalised
    int next = -1;   // state blended into, -1 when none
    float nextTime = 0;
    float blend = 0;  // seconds into the transition
    float blendDuration = 0;
    float weight = 0;
    bool entered = true;  // events at the state's starting time still to fire
    bool nextEntered = true;
  };
  struct IkGoal {
    Vec3 position;
    Quat rotation;
    float positionWeight = 0;
    float rotationWeight = 0;
  };
  struct LookAt {
    Vec3 position;
    float weight = 0, body = 0, head = 1, eyes = 0, clamp = 0.5f;
  };
  // A bone posed by IK: its pose before IK and what IK wrote, so the next pass starts
  // from the animated pose again unless someone else moved the bone meanwhile.
  struct PosedBone {
    Ref<Object> bone;
    Vec3 baseLocalPosition;
    Quat baseLocalRotation;
    Vec3 writtenLocalPosition;
    Quat writtenLocalRotation;
    bool written = false;
  };

  ParameterValue* FindValue(std::string_view name, AnimatorParameterType type);
  const ParameterValue* FindValue(std::string_view name, AnimatorParameterType type) const;
  void ResetToController();
  int ResolveLayer(std::string_view state, int layer) const;
  bool ConditionsHold(const AnimatorTransition& transition);
  void ConsumeTriggers(const AnimatorTransition& transition);
  void AdvanceLayer(int layerIndex, float dt, std::vector<std::string>& events);
  void StartTransition(LayerState& layer, int to, float duration);
  void CollectEvents(const AnimatorState& state, float from, float to, bool entered,
                     std::vector<std::string>& events) const;
  void SendEvent(const std::string& function);
  AnimatorStateInfo InfoOf(int layerIndex, int state, float time) const;
  // Which two clips of a blended state play and how far the second one is weighed in.
  struct BlendPoint {
    const AnimationClip* from = nullptr;
    const AnimationClip* to = nullptr;
    float t = 0;
  };
  BlendPoint BlendPointOf(const AnimatorState& state) const;
  float StateLength(const AnimatorState& state) const;
  void SampleState(const AnimatorState& state, float normalizedTime, AnimationPose& pose) const;
  void SampleLayer(int layerIndex, AnimationPose& pose) const;
  // Poses the bones from every layer's states, blended by transitions and layer weights.
  void WritePose();
  Object* BoneObject(HumanBone bone) const;
  PosedBone* PoseBone(HumanBone bone);
  void ApplyIk();
  void RestoreBone(PosedBone& posed);
  void WriteBone(PosedBone& posed, Vec3 worldPosition, Quat worldRotation);

  std::uint64_t serial_;
  std::shared_ptr<const AnimatorController> controller_;
  std::vector<std::pair<std::string, ParameterValue>> parameters_;
  std::vector<LayerState> layers_;
  std::array<IkGoal, kIkGoalCount> goals_{};
  LookAt lookAt_;
  std::array<std::string, kHumanBoneCount> boneNames_{};
  mutable std::array<Ref<Object>, kHumanBoneCount> boneCache_{};
  std::vector<std::pair<HumanBone, PosedBone>> posed_;
};

}  // namespace roam::platform
