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

// A big frame could cross many loops of a short clip; events fire at most this often per
// frame for one clip event.
constexpr int kMaxEventRepeats = 64;

std::uint64_t NextSerial() {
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

Object* FindDescendant(const Object& root, std::string_view name) {
  for (Object* child : root.transform.Children()) {
    if (child->IsRemoved()) continue;
    if (child->name == name) return child;
    if (Object* found = FindDescendant(*child, name)) return found;
  }
  return nullptr;
}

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

Animator::Animator() : serial_(NextSerial()) {}

// --- controller and parameters -------------------------------------------------------

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  if (controller == controller_) return;
  controller_ = std::move(controller);
  ResetToController();
}

void Animator::ResetToController() {
  parameters_.clear();
  layers_.clear();
  if (!controller_) return;
  for (const auto& p : controller_->parameters) {
    ParameterValue value{p.type};
    value.f = p.defaultFloat;
    value.i = p.defaultInt;
    value.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
    parameters_.emplace_back(p.name, value);
  }
  for (std::size_t i = 0; i < controller_->layers.size(); ++i) {
    const AnimatorLayer& def = controller_->layers[i];
    LayerState layer;
    layer.state = def.DefaultStateIndex();
    layer.weight = i == 0 ? 1.0f : Clamp01(def.defaultWeight);
    layers_.push_back(layer);
  }
}

Animator::ParameterValue* Animator::FindValue(std::string_view name, AnimatorParameterType type) {
  for (auto& [parameterName, value] : parameters_) {
    if (parameterName == name) return value.type == type ? &value : nullptr;
  }
  return nullptr;
}

const Animator::ParameterValue* Animator::FindValue(std::string_view name,
                                                    AnimatorParameterType type) const {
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
  layers_[static_cast<std::size_t>(layer)].weight = std::isnan(weight) ? 0 : Clamp01(weight);
}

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
  ls.time = std::isnan(normalizedTime) ? 0 : normalizedTime;
  ls.entered = true;
  ls.next = -1;
}

void Animator::CrossFade(std::string_view state, float duration, int layer) {
  const int l = ResolveLayer(state, layer);
  if (l < 0) return;
  StartTransition(layers_[static_cast<std::size_t>(l)],
                  controller_->layers[static_cast<std::size_t>(l)].StateIndex(state), duration);
}

void Animator::StartTransition(LayerState& ls, int to, float duration) {
  if (!(duration > 0)) {
    ls.state = to;
    ls.time = 0;
    ls.entered = true;
    ls.next = -1;
    return;
  }
  ls.next = to;
  ls.nextTime = 0;
  ls.nextEntered = true;
  ls.blend = 0;
  ls.blendDuration = duration;
}

AnimatorStateInfo Animator::InfoOf(int layerIndex, int state, float time) const {
  AnimatorStateInfo info;
  if (!controller_ || layerIndex < 0 || layerIndex >= LayerCount() || state < 0) return info;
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

// --- poses ---------------------------------------------------------------------------

Animator::BlendPoint Animator::BlendPointOf(const AnimatorState& state) const {
  BlendPoint point;
  if (state.blend.empty()) {
    point.from = point.to = state.clip.get();
    return point;
  }
  const auto* value = FindValue(state.blendParameter, AnimatorParameterType::Float);
  const float p = value && !std::isnan(value->f) ? value->f : state.blend.front().threshold;
  const auto upper =
      std::upper_bound(state.blend.begin(), state.blend.end(), p,
                       [](float v, const BlendedClip& blended) { return v < blended.threshold; });
  if (upper == state.blend.begin() || upper == state.blend.end()) {
    const BlendedClip& only =
        upper == state.blend.begin() ? state.blend.front() : state.blend.back();
    point.from = point.to = only.clip.get();
    return point;
  }
  const BlendedClip& a = *(upper - 1);
  const BlendedClip& b = *upper;
  point.from = a.clip.get();
  point.to = b.clip.get();
  point.t = b.threshold > a.threshold ? (p - a.threshold) / (b.threshold - a.threshold) : 1.0f;
  return point;
}

float Animator::StateLength(const AnimatorState& state) const {
  if (state.blend.empty()) return state.length;
  const BlendPoint point = BlendPointOf(state);
  return point.from->length + (point.to->length - point.from->length) * point.t;
}

void Animator::SampleState(const AnimatorState& state, float normalizedTime,
                           AnimationPose& pose) const {
  const BlendPoint point = BlendPointOf(state);
  if (!point.from) return;
  // The state's time, not the clip's: a non-looping state holds its last frame.
  const float n = state.loop ? normalizedTime - std::floor(normalizedTime)
                             : std::clamp(normalizedTime, 0.0f, 1.0f);
  point.from->Sample(n * point.from->length, pose);
  if (point.to == point.from || !(point.t > 0)) return;
  AnimationPose other;
  point.to->Sample(n * point.to->length, other);
  pose.Mix(other, point.t);
}

void Animator::SampleLayer(int layerIndex, AnimationPose& pose) const {
  const AnimatorLayer& def = controller_->layers[static_cast<std::size_t>(layerIndex)];
  const LayerState& ls = layers_[static_cast<std::size_t>(layerIndex)];
  if (ls.state < 0) return;
  SampleState(def.states[static_cast<std::size_t>(ls.state)], ls.time, pose);
  if (ls.next < 0) return;
  AnimationPose next;
  SampleState(def.states[static_cast<std::size_t>(ls.next)], ls.nextTime, next);
  pose.Mix(next, ls.blendDuration > 0 ? ls.blend / ls.blendDuration : 1.0f);
}

void Animator::WritePose() {
  AnimationPose pose;
  for (int i = 0; i < LayerCount(); ++i) {
    const float weight = GetLayerWeight(i);
    if (!(weight > 0)) continue;
    if (i == 0) {
      SampleLayer(i, pose);
      continue;
    }
    AnimationPose layer;
    SampleLayer(i, layer);
    pose.Override(layer, weight);
  }
  for (int b = 0; b < kHumanBoneCount; ++b) {
    const auto bone = static_cast<HumanBone>(b);
    const BonePose& p = pose[bone];
    if (!(p.rotationWeight > 0) && !(p.positionWeight > 0)) continue;
    Transform* t = GetBoneTransform(bone);
    if (!t) continue;
    // Unchanged channels are left alone, so a held pose does not count as a move.
    if (p.rotationWeight > 0) {
      const Quat rotation = p.rotationWeight >= 1
                                ? p.rotation
                                : Slerp(t->LocalRotation(), p.rotation, p.rotationWeight);
      if (!(rotation == t->LocalRotation())) t->SetLocalRotation(rotation);
    }
    if (p.positionWeight > 0) {
      const Vec3 position = p.positionWeight >= 1
                                ? p.position
                                : Lerp(t->LocalPosition(), p.position, p.positionWeight);
      if (!(position == t->LocalPosition())) t->SetLocalPosition(position);
    }
  }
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

// --- bones ---------------------------------------------------------------------------

void Animator::SetBoneName(HumanBone bone, std::string objectName) {
  const auto index = static_cast<std::size_t>(bone);
  if (index >= boneNames_.size()) return;
  boneNames_[index] = std::move(objectName);
  boneCache_[index].Reset();
}

Object* Animator::BoneObject(HumanBone bone) const {
  const auto index = static_cast<std::size_t>(bone);
  if (index >= boneNames_.size()) return nullptr;
  const std::string_view name =
      boneNames_[index].empty() ? HumanBoneName(bone) : std::string_view(boneNames_[index]);
  if (Object* cached = boneCache_[index].Get(); cached && cached->name == name &&
                                                cached != &object() &&
                                                cached->transform.IsChildOf(object())) {
    return cached;
  }
  Object* found = FindDescendant(object(), name);
  boneCache_[index] = found;
  return found;
}

Transform* Animator::GetBoneTransform(HumanBone bone) const {
  Object* found = BoneObject(bone);
  return found ? &found->transform : nullptr;
}

// --- inverse kinematics --------------------------------------------------------------

namespace {

std::size_t GoalIndex(AvatarIKGoal goal) {
  return static_cast<std::size_t>(goal);
}

}  // namespace

void Animator::SetIKPosition(AvatarIKGoal goal, Vec3 position) {
  goals_[GoalIndex(goal)].position = position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, Quat rotation) {
  goals_[GoalIndex(goal)].rotation = rotation.Normalized();
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
  goals_[GoalIndex(goal)].positionWeight = std::isnan(weight) ? 0 : Clamp01(weight);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
  goals_[GoalIndex(goal)].rotationWeight = std::isnan(weight) ? 0 : Clamp01(weight);
}
Vec3 Animator::GetIKPosition(AvatarIKGoal goal) const {
  return goals_[GoalIndex(goal)].position;
}
Quat Animator::GetIKRotation(AvatarIKGoal goal) const {
  return goals_[GoalIndex(goal)].rotation;
}
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
  return goals_[GoalIndex(goal)].positionWeight;
}
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
  return goals_[GoalIndex(goal)].rotationWeight;
}

void Animator::SetLookAtPosition(Vec3 position) {
  lookAt_.position = position;
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
  lookAt_.weight = Clamp01(weight);
  lookAt_.body = Clamp01(bodyWeight);
  lookAt_.head = Clamp01(headWeight);
  lookAt_.eyes = Clamp01(eyesWeight);
  lookAt_.clamp = Clamp01(clampWeight);
}

void Animator::RunIkPass() {
  if (!controller_) return;
  for (IkGoal& goal : goals_) goal.positionWeight = goal.rotationWeight = 0;
  lookAt_.weight = 0;
  const auto alive = object().AliveToken();
  for (int layer = 0; layer < LayerCount(); ++layer) {
    if (!controller_->layers[static_cast<std::size_t>(layer)].ikPass) continue;
    const std::vector<Component*> components = object().Components();
    for (Component* component : components) {
      if (alive.expired()) return;
      if (component->IsLive()) component->OnIkPass(layer);
      // The hook may have swapped the controller away.
      if (!controller_ || layer >= LayerCount()) return;
    }
  }
  ApplyIk();
}

Animator::PosedBone* Animator::PoseBone(HumanBone bone) {
  Object* boneObject = BoneObject(bone);
  auto it =
      std::find_if(posed_.begin(), posed_.end(), [bone](const auto& p) { return p.first == bone; });
  if (it != posed_.end() && it->second.bone.Get() != boneObject) {
    posed_.erase(it);
    it = posed_.end();
  }
  if (!boneObject) return nullptr;
  if (it == posed_.end()) {
    PosedBone fresh;
    fresh.bone = boneObject;
    posed_.emplace_back(bone, fresh);
    it = posed_.end() - 1;
  }
  PosedBone& posed = it->second;
  const Transform& t = boneObject->transform;
  // Someone else (the game's own posing) moved the bone since IK last did: that pose is
  // the one to start from now.
  const bool untouched = posed.written && t.LocalPosition() == posed.writtenLocalPosition &&
                         t.LocalRotation() == posed.writtenLocalRotation;
  if (!untouched) {
    posed.baseLocalPosition = t.LocalPosition();
    posed.baseLocalRotation = t.LocalRotation();
    posed.written = false;
  }
  return &posed;
}

namespace {

// The world pose a bone would have with a given local pose under its current parent.
void WorldPoseOf(const Object& bone, Vec3 localPosition, Quat localRotation, Vec3& position,
                 Quat& rotation) {
  if (const Object* parent = bone.transform.Parent()) {
    position = parent->transform.TransformPoint(localPosition);
    rotation = parent->transform.Rotation() * localRotation;
  } else {
    position = localPosition;
    rotation = localRotation;
  }
}

}  // namespace

void Animator::WriteBone(PosedBone& posed, Vec3 worldPosition, Quat worldRotation) {
  Object* bone = posed.bone.Get();
  if (!bone) return;
  bone->transform.SetPositionAndRotation(worldPosition, worldRotation);
  // What the transform holds after the write (rotations are normalised on the way in).
  posed.writtenLocalPosition = bone->transform.LocalPosition();
  posed.writtenLocalRotation = bone->transform.LocalRotation();
  posed.written = true;
}

void Animator::RestoreBone(PosedBone& posed) {
  Object* bone = posed.bone.Get();
  if (bone && posed.written && bone->transform.LocalPosition() == posed.writtenLocalPosition &&
      bone->transform.LocalRotation() == posed.writtenLocalRotation) {
    bone->transform.SetLocalPosition(posed.baseLocalPosition);
    bone->transform.SetLocalRotation(posed.baseLocalRotation);
  }
  posed.written = false;
}

void Animator::ApplyIk() {
  // Look-at first: the chest carries the arms, so limbs are placed after it.
  auto turnToward = [this](HumanBone bone, float weight) {
    auto existing = std::find_if(posed_.begin(), posed_.end(),
                                 [bone](const auto& p) { return p.first == bone; });
    if (!(weight > 0)) {
      if (existing != posed_.end()) RestoreBone(existing->second);
      return;
    }
    PosedBone* posed = PoseBone(bone);
    if (!posed) return;
    Object& object = *posed->bone.Get();
    Vec3 position;
    Quat rotation;
    WorldPoseOf(object, posed->baseLocalPosition, posed->baseLocalRotation, position, rotation);
    const Vec3 toTarget = lookAt_.position - position;
    if (toTarget.SqrMagnitude() <= 0) return;
    WriteBone(*posed, position, Slerp(rotation, Quat::LookRotation(toTarget), weight));
  };
  const HumanBone body = GetBoneTransform(HumanBone::Chest) ? HumanBone::Chest : HumanBone::Spine;
  turnToward(body, lookAt_.weight * lookAt_.body);
  turnToward(HumanBone::Head, lookAt_.weight * lookAt_.head);

  for (int g = 0; g < kIkGoalCount; ++g) {
    const IkGoal& goal = goals_[static_cast<std::size_t>(g)];
    const HumanBone bone = BoneOfGoal(static_cast<AvatarIKGoal>(g));
    if (!(goal.positionWeight > 0) && !(goal.rotationWeight > 0)) {
      auto existing = std::find_if(posed_.begin(), posed_.end(),
                                   [bone](const auto& p) { return p.first == bone; });
      if (existing != posed_.end()) RestoreBone(existing->second);
      continue;
    }
    PosedBone* posed = PoseBone(bone);
    if (!posed) continue;
    Vec3 position;
    Quat rotation;
    WorldPoseOf(*posed->bone.Get(), posed->baseLocalPosition, posed->baseLocalRotation, position,
                rotation);
    WriteBone(*posed, Lerp(position, goal.position, goal.positionWeight),
              Slerp(rotation, goal.rotation, goal.rotationWeight));
  }
}

// --- lifecycle and reflection --------------------------------------------------------

void Animator::OnEnable() {
  world().GetService<AnimationSystem>().Add(*this);
}

void Animator::OnDisable() {
  if (auto* animation = world().FindService<AnimationSystem>()) animation->Remove(*this);
}

void Animator::Reflect(Reflector& reflector) {
  reflector.Field("speed", speed);
  reflector.ReadOnly("controller", ValueKind::Text,
                     [this]() -> Value { return controller_ ? controller_->name : std::string(); });
  reflector.ReadOnly("stateName", ValueKind::Text,
                     [this]() -> Value { return GetCurrentAnimatorStateInfo(0).name; });
  reflector.ReadOnly("normalizedTime", ValueKind::Float,
                     [this]() -> Value { return GetCurrentAnimatorStateInfo(0).normalizedTime; });
  reflector.ReadOnly("isHuman", ValueKind::Bool, [this]() -> Value { return IsHuman(); });
  for (int layer = 1; layer < LayerCount(); ++layer) {
    reflector.Number(
        "layerWeight" + std::to_string(layer), [this, layer] { return GetLayerWeight(layer); },
        [this, layer](float v) { SetLayerWeight(layer, v); });
  }
  // Each parameter of the controller under its own name.
  for (const auto& [parameterName, parameterValue] : parameters_) {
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
            v->b = *b;
            return true;
          }
          error = std::string("expected a ") + ParameterTypeName(type);
          return false;
        });
  }
}

}  // namespace roam::platform
