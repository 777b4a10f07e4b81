#include "worlds/demo/demo_rope.h"

#include "platform/physics/character_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/world.h"
#include "vehicles/grapple_detect.h"
#include "vehicles/grappling_hook.h"
#include "vehicles/simple_rope_line_render_positioning.h"
#include "worlds/demo/demo_blocks.h"
#include "worlds/demo/demo_layout.h"

namespace roam::demo {

using namespace roam::platform;

namespace {

// The anchor's link is held in place and only turns, so its mass costs the vehicle nothing;
// a heavy one keeps the rope from stretching under a swinging car (a light one between the
// world and a 1.5 t car lets the joints give by metres). The vehicle's link rides on the
// vehicle and adds to its mass, so it stays light.
constexpr float kAnchorLinkMass = 1000;  // kg
constexpr float kVehicleLinkMass = 20;   // kg

// A rope link: a small body the rope's joints hold, without gravity, so the rope does not
// sag and drag the vehicle down.
Object& RopeLink(World& world, Object& chain, const char* name, float mass) {
  Object& link = world.CreateObject(name, &chain);
  RigidBody& body = link.AddComponent<RigidBody>();
  body.mass = mass;
  body.useGravity = false;
  return link;
}

// A joint that lets the rope and the vehicle turn every way about it, within the widest
// limits a joint takes; projection puts a link back on its joint after a hard pull.
CharacterJoint& FreeJoint(CharacterJoint& joint) {
  joint.axis = Vec3(0, 1, 0);  // twist about the vertical: the rope swings round freely
  joint.swingAxis = Vec3(1, 0, 0);
  joint.lowTwistLimit = -180;
  joint.highTwistLimit = 180;
  joint.swing1Limit = 85;
  joint.swing2Limit = 177;
  joint.enableProjection = true;
  return joint;
}

void BuildHook(World& world) {
  Object& holder = world.CreateObject("GrappleHook");
  holder.tag = "GrappleHook";
  GrapplingHook& hook = holder.AddComponent<GrapplingHook>();
  hook.TargetPos = &world.CreateObject("GrappleAnchor", &holder);
  hook.RayObj = &world.CreateObject("GrappleRay", &holder);
  for (Object* tagged : world.FindAllWithTag("MainCamera")) {
    if (tagged->GetComponent<Camera>()) hook.TheCam = tagged;  // the rig's eye, not the rig
  }
  hook.StartPos = &world.CreateObject("GrappleStart", &holder);
  hook.RopeEnd1 = &world.CreateObject("GrappleRopeEnd1", &holder);
  hook.ChainPull = &world.CreateObject("GrappleChainPull", &holder);
  hook.ChainPull->SetActive(false);

  // The rope: two links, the first held to the world where the anchor is (the rope's fixed
  // end), the second at the vehicle, joined by a slack joint that lets them come nearer but
  // no farther apart than the rope's length, and the end joint that ties the second to the
  // vehicle. Neither has a collider, so
  // the rope never catches on anything; it is drawn straight from the anchor end to the
  // point on the vehicle it is tied to.
  Object& chain = world.CreateObject("GrappleChain", &holder);
  hook.TheChain = &chain;
  Object& start = RopeLink(world, chain, "GrappleRopeStart", kAnchorLinkMass);
  hook.RopeStart = &start;
  FreeJoint(start.AddComponent<CharacterJoint>());
  Object& end = RopeLink(world, chain, "GrappleRopeEnd", kVehicleLinkMass);
  hook.RopeEnd = &end;
  CharacterJoint& length = FreeJoint(end.AddComponent<CharacterJoint>());
  length.connectedBody = start.GetComponent<RigidBody>();
  length.slack = true;
  hook.EndPoint = &FreeJoint(end.AddComponent<CharacterJoint>());

  LineRenderer& line = start.AddComponent<LineRenderer>();
  line.startWidth = line.endWidth = 0.08f;
  line.startColor = line.endColor = Color(0.35f, 0.28f, 0.18f);
  SimpleRopeLineRenderPositioning& rope = start.AddComponent<SimpleRopeLineRenderPositioning>();
  rope.LineRenderer = &line;
  rope.LineRenderStartTarget = hook.RopeEnd1;
  chain.SetActive(false);
}

void BuildTargets(World& world) {
  Object& post =
      PlaceBlock(world, nullptr, "GrapplePost", {kGrapplePost, Quat::Identity(), {0, 3, 0}},
                 Vec3(0.6f, 6, 0.6f), {Color(0.45f, 0.3f, 0.2f), "Wood"});
  post.AddComponent<GrappleDetect>();

  struct Crate {
    const char* name;
    Vec3 position;
    float size, mass;
  };
  for (const Crate c : {Crate{"GrappleCrateHeavy", kGrappleCrateHeavy, 2.5f, 3000},
                        Crate{"GrappleCrateLight", kGrappleCrateLight, 1.5f, 500}}) {
    Object& crate = PlaceBlock(world, nullptr, c.name, {c.position, Quat::Identity(), {}},
                               Vec3(c.size, c.size, c.size), {Color(0.6f, 0.45f, 0.25f), "Wood"});
    crate.AddComponent<RigidBody>().mass = c.mass;
    GrappleDetect& detect = crate.AddComponent<GrappleDetect>();
    detect.IsObject = true;
    detect.PullPoint = &crate;
  }
}

}  // namespace

void BuildRope(World& world) {
  BuildHook(world);
  BuildTargets(world);
}

}  // namespace roam::demo
