#pragma once

namespace roam::platform {

// An engine subsystem the frame drives at its fixed moments (physics, animation,
// navigation). Services live as long as the world and outlast scene changes.
class Service {
 public:
  virtual ~Service() = default;
  // Step 1, after input: e.g. turning a pointer press into OnPress on a collider.
  virtual void AfterInput() {}
  // Step 3, after every OnPhysicsStep: simulate `dt` and report contacts.
  virtual void PhysicsStep(float /*dt*/) {}
  // Step 6: advance animation by the frame's scaled delta, then run the IK pass.
  virtual void AnimationUpdate(float /*dt*/) {}
  // After a scene was built, and before it is taken down.
  virtual void SceneLoaded() {}
  virtual void SceneUnloading() {}
  // How far the service is in making a freshly built scene ready to play, 0..1 (e.g. its
  // navigation mesh still building on a worker). An asynchronous load finishes once every
  // service says 1.
  virtual float SceneReadiness() const { return 1; }
};

}  // namespace roam::platform
