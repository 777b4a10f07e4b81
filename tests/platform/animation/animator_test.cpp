#include "platform/animation/animator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/animation/animation_system.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam::platform {
namespace {

using ::testing::ElementsAre;

// 1/8 s frames keep the clip times exact in binary.
constexpr float kDt = 0.125f;

// Receives the clip events by name, as the game's model components do.
class AnimTestEvents : public Component {
  ROAM_COMPONENT(AnimTestEvents)
 public:
  std::vector<double> steps;  // game time of each FootStep
  int landings = 0;
  void Reflect(Reflector& r) override {
    r.Call("FootStep", [this] { steps.push_back(world().Time()); });
    r.Call("Land", [this] { ++landings; });
    r.Call("CancelJump", [this] {
      if (auto* animator = object().GetComponent<Animator>()) animator->SetBool("Jump", false);
    });
  }
};

// Sets limb goals in the IK pass, as the game's IK components do.
class AnimTestIk : public Component {
  ROAM_COMPONENT(AnimTestIk)
 public:
  std::vector<int> layers;
  bool active = true;
  Vec3 handGoal;
  Quat handRotation;
  float weight = 1;
  Vec3 lookAt;
  float lookWeight = 0;
  void OnIkPass(int layer) override {
    layers.push_back(layer);
    if (!active) return;
    auto* animator = object().GetComponent<Animator>();
    animator->SetIKPosition(AvatarIKGoal::LeftHand, handGoal);
    animator->SetIKRotation(AvatarIKGoal::LeftHand, handRotation);
    animator->SetIKPositionWeight(AvatarIKGoal::LeftHand, weight);
    animator->SetIKRotationWeight(AvatarIKGoal::LeftHand, weight);
    animator->SetLookAtPosition(lookAt);
    animator->SetLookAtWeight(lookWeight);
  }
};

std::shared_ptr<AnimatorController> Locomotion() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Locomotion";
  c->AddFloat("Speed").AddBool("Jump").AddTrigger("Hit").AddInt("Gear", 1);
  AnimatorLayer& base = c->AddLayer("Base", 1, true);
  base.AddState("Idle");
  base.AddState("Run").AddEvent(0.5f, "FootStep");
  base.AddState("JumpUp", 0.5f, false).AddEvent(1.0f, "CancelJump");
  base.AddState("Hurt", 0.25f, false).AddEvent(0, "Land");
  base.AddTransition("Idle", "Run", 0.25f).When("Speed", ConditionMode::Greater, 0.1f);
  base.AddTransition("Run", "Idle", 0.25f).When("Speed", ConditionMode::Less, 0.1f);
  base.AddTransition("", "JumpUp", 0).When("Jump", ConditionMode::If);
  base.AddTransition("", "Hurt", 0).When("Hit", ConditionMode::If);
  auto& landed = base.AddTransition("JumpUp", "Idle", 0);
  landed.hasExitTime = true;
  landed.exitTime = 1;
  base.AddTransition("Hurt", "Idle", 0).hasExitTime = true;
  AnimatorLayer& arms = c->AddLayer("Arms", 0);
  arms.AddState("Aim").AddEvent(0.5f, "FootStep");
  c->AddLayer("Hands", 1, true).AddState("Grip");
  return c;
}

std::shared_ptr<AnimatorController> Riding() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Riding";
  c->AddFloat("lean");
  AnimatorLayer& base = c->AddLayer("Base");
  base.AddState("Seated");
  base.AddState("GetUpFront", 1, false);
  base.defaultState = "Seated";
  c->AddLayer("Reverse", 0.4f);
  return c;
}

struct AnimationTest : ::testing::Test {
  World world;
  Object& model = world.CreateObject("Model");
  Animator& animator = model.AddComponent<Animator>();
  AnimTestEvents& events = model.AddComponent<AnimTestEvents>();
  std::shared_ptr<AnimatorController> locomotion = Locomotion();

  // A small humanoid: hips at 1 m, a head above, a left arm reaching out to the left.
  Object& hips = Bone("Hips", model, Vec3(0, 1, 0));
  Object& spine = Bone("Spine", hips, Vec3(0, 0.2f, 0));
  Object& chest = Bone("Chest", spine, Vec3(0, 0.2f, 0));
  Object& head = Bone("Head", chest, Vec3(0, 0.4f, 0));
  Object& upperArm = Bone("LeftUpperArm", chest, Vec3(-0.2f, 0.2f, 0));
  Object& hand = Bone("LeftHand", upperArm, Vec3(-0.5f, 0, 0));
  AnimTestIk& ik = model.AddComponent<AnimTestIk>();

  AnimationTest() {
    animator.SetController(locomotion);
    ik.weight = 0;
  }
  Object& Bone(const char* name, Object& parent, Vec3 offset) {
    Object& bone = world.CreateObject(name, &parent);
    bone.transform.SetLocalPosition(offset);
    return bone;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.Frame(kDt);
  }
  std::string State(int layer = 0) const {
    return animator.GetCurrentAnimatorStateInfo(layer).name;
  }
};

TEST_F(AnimationTest, ClipEventsCallTheNamedOperationAtTheirTimeOncePerLoop) {
  animator.SetFloat("Speed", 2);  // so the run goes on
  animator.Play("Run");
  Run(20);  // 2.5 s of a 1 s loop with a step at its middle
  EXPECT_THAT(events.steps, ElementsAre(0.5, 1.5, 2.5));
  EXPECT_DOUBLE_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 2.5);

  // Twice the speed, twice the steps; a frame longer than a loop still gets each one.
  events.steps.clear();
  animator.speed = 2;
  Run(4);
  EXPECT_EQ(events.steps.size(), 1u);
  world.Frame(1.25f);  // 2.5 loops in one frame
  EXPECT_EQ(events.steps.size(), 3u);

  // An event at the very start fires on the first update after Play, once for a clip that
  // does not loop; a layer at weight 0 is silent.
  animator.speed = 1;
  animator.SetFloat("Speed", 0);
  animator.Play("Hurt");
  animator.Play("Aim", 1);
  events.steps.clear();
  Run(1);
  EXPECT_EQ(events.landings, 1);
  Run(8);
  EXPECT_EQ(events.landings, 1);
  EXPECT_TRUE(events.steps.empty());
  animator.SetLayerWeight(1, 0.5f);
  Run(8);
  EXPECT_EQ(events.steps.size(), 1u);
}

TEST_F(AnimationTest, EventsReachEveryComponentThatOffersThem) {
  auto& disabled = model.AddComponent<AnimTestEvents>();
  disabled.SetEnabled(false);
  Object& child = world.CreateObject("Prop", &model);
  auto& elsewhere = child.AddComponent<AnimTestEvents>();
  animator.SetFloat("Speed", 2);
  animator.Play("Run");
  Run(4);
  EXPECT_EQ(events.steps.size(), 1u);
  EXPECT_EQ(disabled.steps.size(), 1u);  // as clip events do: enabled or not
  EXPECT_TRUE(elsewhere.steps.empty());  // other objects are not the clip's
}

TEST_F(AnimationTest, TransitionsFollowParametersAndBlend) {
  EXPECT_EQ(State(), "Idle");
  animator.SetFloat("Speed", 2);
  Run(1);
  EXPECT_TRUE(animator.IsInTransition(0));
  EXPECT_EQ(State(), "Idle");
  EXPECT_EQ(animator.GetNextAnimatorStateInfo(0).name, "Run");
  Run(2);  // the 0.25 s blend is over
  EXPECT_FALSE(animator.IsInTransition(0));
  EXPECT_EQ(State(), "Run");
  EXPECT_DOUBLE_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25);

  animator.SetFloat("Speed", 0);
  Run(3);
  EXPECT_EQ(State(), "Idle");

  // A trigger is used up by the transition it fires; the state that does not loop hands
  // over at its exit time.
  animator.SetTrigger("Hit");
  Run(1);
  EXPECT_EQ(State(), "Hurt");
  EXPECT_FALSE(animator.GetBool("Hit"));
  Run(3);
  EXPECT_EQ(State(), "Idle");

  // A jump from any state; the clip's own event clears the flag so it plays once.
  animator.SetFloat("Speed", 2);
  Run(3);
  ASSERT_EQ(State(), "Run");
  animator.SetBool("Jump", true);
  Run(1);
  EXPECT_EQ(State(), "JumpUp");
  Run(4);  // 0.5 s clip: its end event clears Jump and the exit time returns to Idle
  EXPECT_FALSE(animator.GetBool("Jump"));
  EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimationTest, ParametersOfTheWrongNameOrKindAreIgnored) {
  animator.SetFloat("Jump", 1);  // a bool
  animator.SetBool("Missing", true);
  animator.SetInteger("Gear", 3);
  EXPECT_FALSE(animator.GetBool("Jump"));
  EXPECT_FALSE(animator.GetBool("Missing"));
  EXPECT_EQ(animator.GetInteger("Gear"), 3);
  EXPECT_FLOAT_EQ(animator.GetFloat("Gear"), 0);

  // Scenarios read and write parameters and layer weights by name.
  const Reflector r = Describe(animator);
  std::string error;
  ASSERT_TRUE(r.FindProperty("Speed")->set(Value(3), error)) << error;
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 3);
  EXPECT_FALSE(r.FindProperty("Jump")->set(Value(1.5f), error));
  ASSERT_TRUE(r.FindProperty("layerWeight1")->set(Value(2.0f), error));
  EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 1);
  EXPECT_EQ(std::get<std::string>(r.FindProperty("stateName")->get()), "Idle");
}

TEST_F(AnimationTest, SwappingTheControllerStartsItFresh) {
  animator.SetFloat("Speed", 2);
  Run(3);
  ASSERT_EQ(State(), "Run");
  animator.SetLayerWeight(2, 0.3f);

  auto riding = Riding();
  animator.SetController(riding);
  EXPECT_EQ(animator.Controller(), riding);
  EXPECT_EQ(State(), "Seated");
  EXPECT_EQ(animator.LayerCount(), 2);
  EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 0.4f);
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0);  // not this controller's
  animator.SetFloat("lean", -1);
  animator.Play("GetUpFront", 0, 0.5f);
  EXPECT_EQ(State(), "GetUpFront");
  EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
  animator.Play("Nowhere");
  EXPECT_EQ(State(), "GetUpFront");

  animator.SetController(riding);  // the same one again changes nothing
  EXPECT_FLOAT_EQ(animator.GetFloat("lean"), -1);
  animator.SetController(locomotion);
  EXPECT_EQ(State(), "Idle");
  EXPECT_FLOAT_EQ(animator.GetLayerWeight(2), 1);
  EXPECT_FLOAT_EQ(animator.GetLayerWeight(0), 1);
  animator.SetLayerWeight(0, 0);  // the base layer always counts fully
  EXPECT_FLOAT_EQ(animator.GetLayerWeight(0), 1);

  animator.SetController(nullptr);
  Run(1);
  EXPECT_EQ(State(), "");
}

TEST_F(AnimationTest, TimeStopsWhenPausedDisabledOrAtSpeedZero) {
  animator.Play("Run");
  Run(2);
  const float at = animator.GetCurrentAnimatorStateInfo(0).normalizedTime;
  world.SetTimeScale(0);
  Run(4);
  world.SetTimeScale(1);
  animator.speed = 0;
  Run(4);
  animator.speed = 1;
  animator.SetEnabled(false);
  Run(4);
  EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, at);
  EXPECT_TRUE(events.steps.empty());
}

TEST_F(AnimationTest, BonesAreFoundByName) {
  EXPECT_EQ(animator.GetBoneTransform(HumanBone::Head), &head.transform);
  EXPECT_EQ(animator.GetBoneTransform(HumanBone::LeftHand), &hand.transform);
  EXPECT_EQ(animator.GetBoneTransform(HumanBone::RightHand), nullptr);
  EXPECT_TRUE(animator.IsHuman());

  Object& grip = world.CreateObject("mixamorig:RightHand", &chest);
  animator.SetBoneName(HumanBone::RightHand, "mixamorig:RightHand");
  EXPECT_EQ(animator.GetBoneTransform(HumanBone::RightHand), &grip.transform);
  world.Remove(grip);
  world.Frame(kDt);
  EXPECT_EQ(animator.GetBoneTransform(HumanBone::RightHand), nullptr);
}

TEST_F(AnimationTest, GoalsSetInThePassAreAppliedByWeight) {
  const Vec3 pose = hand.transform.Position();  // (-0.7, 1.6, 0)
  ik.weight = 1;
  ik.handGoal = Vec3(0.3f, 1.2f, 0.4f);
  ik.handRotation = Quat::Euler(0, 90, 0);
  Run(1);
  // Only the layers with their IK pass on are called, each with its index.
  EXPECT_THAT(ik.layers, ElementsAre(0, 2));
  EXPECT_LT(Distance(hand.transform.Position(), ik.handGoal), 1e-5f);
  EXPECT_LT(Angle(hand.transform.Rotation(), ik.handRotation), 0.01f);

  // Half weight lands halfway from the pose, frame after frame (no creeping).
  ik.weight = 0.5f;
  Run(3);
  EXPECT_LT(Distance(hand.transform.Position(), (pose + ik.handGoal) * 0.5f), 1e-5f);

  // Goals not set again let go: the limb returns to its pose.
  ik.active = false;
  Run(1);
  EXPECT_LT(Distance(hand.transform.Position(), pose), 1e-5f);
  EXPECT_FLOAT_EQ(animator.GetIKPositionWeight(AvatarIKGoal::LeftHand), 0);

  // A disabled animator runs no pass.
  ik.layers.clear();
  animator.SetEnabled(false);
  Run(1);
  EXPECT_TRUE(ik.layers.empty());
}

TEST_F(AnimationTest, LookAtTurnsTheHeadAndRespectsTheGamesOwnPosing) {
  ik.lookAt = head.transform.Position() + Vec3(5, 0, 0);
  ik.lookWeight = 1;
  Run(1);
  EXPECT_LT(Angle(head.transform.Forward(), Vec3::Right()), 0.01f);

  // The game turns the head itself between frames; the pass starts from that pose.
  ik.lookWeight = 0.5f;
  head.transform.SetRotation(Quat::Identity());  // facing forward
  Run(1);
  EXPECT_LT(Angle(head.transform.Forward(), Vec3(1, 0, 1)), 0.01f);  // halfway round
  ik.lookWeight = 0;
  Run(1);
  EXPECT_LT(Angle(head.transform.Forward(), Vec3::Forward()), 0.01f);  // the game's pose again
}

// A clip that holds the bone turned by `yaw` degrees (and the hips at `height`).
std::shared_ptr<AnimationClip> Hold(const char* name, HumanBone bone, float yaw, float height = 1) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->AddRotationKey(bone, 0, Quat::Euler(0, yaw, 0))
      .AddPositionKey(HumanBone::Hips, 0, Vec3(0, height, 0));
  return clip;
}

float Yaw(const Object& bone) {
  return bone.transform.LocalEulerAngles().y;
}

TEST_F(AnimationTest, ClipsPoseTheBonesThroughTransitionsLayersAndIk) {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("Look");
  AnimatorLayer& base = c->AddLayer("Base", 1, true);
  base.AddState("Ahead").SetClip(Hold("Ahead", HumanBone::Head, 0));
  base.AddState("Aside").SetClip(Hold("Aside", HumanBone::Head, 80, 0.5f));
  base.AddTransition("Ahead", "Aside", 0.5f).When("Look", ConditionMode::If);
  AnimatorLayer& arms = c->AddLayer("Arms", 0);
  arms.AddState("Wave").SetClip(Hold("Wave", HumanBone::LeftUpperArm, 60));
  animator.SetController(c);
  upperArm.transform.SetLocalRotation(Quat::Euler(0, 20, 0));  // the arm's own pose

  Run(1);
  EXPECT_NEAR(Yaw(head), 0, 1e-3f);
  EXPECT_FLOAT_EQ(hips.transform.LocalPosition().y, 1);
  EXPECT_NEAR(Yaw(upperArm), 20, 1e-3f);  // no clip of a weighted layer animates it

  // Half-way through the cross-fade the head is half-way round and the hips half down.
  animator.SetBool("Look", true);
  Run(3);  // the transition starts in the first frame, then 0.25 s of it
  ASSERT_TRUE(animator.IsInTransition(0));
  EXPECT_NEAR(Yaw(head), 40, 1e-2f);
  EXPECT_NEAR(hips.transform.LocalPosition().y, 0.75f, 1e-5f);
  Run(4);
  EXPECT_NEAR(Yaw(head), 80, 1e-2f);

  // A layer at half weight turns the arm half-way from its own pose to the clip's.
  animator.SetLayerWeight(1, 0.5f);
  Run(1);
  EXPECT_NEAR(Yaw(upperArm), 40, 1e-2f);
  animator.SetLayerWeight(1, 1);
  Run(1);
  EXPECT_NEAR(Yaw(upperArm), 60, 1e-2f);

  // IK starts from the animated pose and gives the limb back to it.
  const Vec3 animated = hand.transform.Position();
  ik.weight = 1;
  ik.handGoal = Vec3(0.3f, 1.2f, 0.4f);
  Run(2);
  EXPECT_LT(Distance(hand.transform.Position(), ik.handGoal), 1e-5f);
  ik.active = false;
  Run(1);
  EXPECT_LT(Distance(hand.transform.Position(), animated), 1e-5f);

  // A disabled animator (a ragdoll left to physics) writes nothing.
  animator.SetEnabled(false);
  head.transform.SetLocalRotation(Quat::Identity());
  hips.transform.SetLocalPosition(Vec3(0, 3, 0));
  Run(2);
  EXPECT_NEAR(Yaw(head), 0, 1e-3f);
  EXPECT_FLOAT_EQ(hips.transform.LocalPosition().y, 3);
}

}  // namespace
}  // namespace roam::platform
