/*
 * Assembles a trailer as one rigid body at the root with boxes, wheels, hitch limits and price
 * board as its children. The root comes first because the helpers hang their objects under it, and
 * the Trailer component must exist before the price board, which writes its references into it.
 * Positions are local to the hitch at the origin, with the body towards -z. The cargo kind decides
 * mass, load, flags and whether there is a board.
 */
#include "vehicles/trailer_prefabs.h"

#include "platform/controllers/vehicle_kits.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "vehicles/safe_positions.h"
#include "vehicles/trailer.h"

namespace roam {

using namespace roam::platform;

namespace {

// Deck, load, wheels and price board take their z from this and move together; tongue and stand
// keep their own. The 5.4 m deck spans z = -6.5 to -1.1.
constexpr float kBodyZ = -3.8f;  // the middle of the deck, behind the hitch

// A solid part under "Colliders", drawn in `colour`.
void Part(World& world, Object& colliders, const char* name, Vec3 size, Vec3 centre, Color colour) {
  // Collider and mesh share one size, so what is drawn is what collides. No rigid body is added,
  // since the root carries the only one.
  Object& part = world.CreateObject(name, &colliders);
  part.transform.SetLocalPosition(centre);
  part.AddComponent<BoxCollider>().size = size;
  part.AddComponent<MeshFilter>().sharedMesh = MakeBoxMesh(size);
  MeshRenderer& renderer = part.AddComponent<MeshRenderer>();
  renderer.material.name = name;
  renderer.material.color = colour;
}

// The axle lies at z = -4.4, behind the deck's middle. The tyre's lowest point is -0.4 - 0.45 =
// -0.85, so ground 1 m below the hitch is 0.15 m further down, within the 0.25 m of suspension
// distance.
WheelCollider& Wheel(World& world, Object& root, const char* name, float x) {
  Object& holder = world.CreateObject(name, &root);
  holder.transform.SetLocalPosition(Vec3(x, -0.4f, kBodyZ - 0.6f));
  WheelCollider& wheel = holder.AddComponent<WheelCollider>();
  wheel.radius = 0.45f;
  wheel.suspensionDistance = 0.25f;
  wheel.suspensionSpring.spring = 30000;
  wheel.suspensionSpring.damper = 3500;
  Object& tyre = world.CreateObject(std::string(name) + "Mesh", &holder);
  tyre.transform.SetLocalEulerAngles(Vec3(0, 90, 0));
  tyre.AddComponent<MeshFilter>().sharedMesh = MakeWheelMesh(wheel.radius, 0.3f);
  tyre.AddComponent<MeshRenderer>().material.color = Color(0.12f, 0.12f, 0.12f);
  return wheel;
}

// The board over the load that shows the job's price, read from behind the trailer.
void PriceBoard(World& world, Object& root, Trailer& trailer, TrailerCargo cargo) {
  // Centred at y = 3.2 and 1.2 m tall, the board starts at 2.6, above the tank's top at 1.67.
  Object& board = world.CreateObject("PriceDetailsDisplay", &root);
  board.transform.SetLocalPosition(Vec3(0, 3.2f, kBodyZ));
  board.transform.SetLocalScale(Vec3(0.01f, 0.01f, 0.01f));  // 300 x 120 units: 3 m x 1.2 m
  board.AddComponent<Canvas>().renderMode = CanvasRenderMode::WorldSpace;
  board.AddComponent<RectTransform>().sizeDelta = Vec2(300, 120);
  board.AddComponent<Image>().color = Color(0.05f, 0.05f, 0.08f, 0.75f);

  Object& caption = world.CreateObject("Cargo", &board);
  caption.AddComponent<RectTransform>().Place(Vec2(0.5f, 1), Vec2(300, 50), Vec2(0, -28));
  Text& kind = caption.AddComponent<Text>();
  kind.text = cargo == TrailerCargo::Petrol ? "Petrol" : "Lumber";
  kind.fontSize = 30;
  kind.alignment = TextAnchor::MiddleCenter;
  kind.color = Color::White();

  Object& price = world.CreateObject("PriceText", &board);
  price.AddComponent<RectTransform>().Place(Vec2(0.5f, 0), Vec2(300, 70), Vec2(0, 38));
  Text& text = price.AddComponent<Text>();
  text.fontSize = 44;
  text.alignment = TextAnchor::MiddleCenter;
  text.color = Color(1, 0.85f, 0.25f, 1);
  // The Trailer reaches the board through these references. No price is written here and the board
  // starts hidden.
  trailer.PriceDetailsDisplay = &board;
  trailer.PriceText = &text;
  board.SetActive(false);
}

}  // namespace

Object& BuildTrailer(World& world, const std::string& name, Vec3 position, Quat rotation,
                     TrailerCargo cargo) {
  Object& root = world.CreateObject(name);
  root.transform.SetPositionAndRotation(position, rotation);
  RigidBody& body = root.AddComponent<RigidBody>();
  body.mass = cargo == TrailerCargo::None ? 500 : 900;
  body.angularDrag = 0.5f;

  Object& colliders = world.CreateObject("Colliders", &root);
  const Color steel(0.35f, 0.37f, 0.4f);
  Part(world, colliders, "Deck", Vec3(2.2f, 0.25f, 5.4f), Vec3(0, -0.05f, kBodyZ), steel);
  Part(world, colliders, "Tongue", Vec3(0.2f, 0.15f, 1.0f), Vec3(0, -0.05f, -0.5f), steel);
  // Rests 5 cm above the ground while the trailer rides level: it only touches unhitched.
  Part(world, colliders, "Stand", Vec3(0.2f, 0.8f, 0.2f), Vec3(0, -0.55f, -0.9f), steel);
  // Each load's underside is at 0.07, just below the deck's top at 0.075, so no gap shows: 0.57 -
  // 0.5 for the logs, 0.87 - 0.8 for the tank.
  switch (cargo) {
    case TrailerCargo::Lumber:
      Part(world, colliders, "Logs", Vec3(2.0f, 1.0f, 5.0f), Vec3(0, 0.57f, kBodyZ),
           Color(0.55f, 0.36f, 0.2f));
      break;
    case TrailerCargo::Petrol:
      Part(world, colliders, "Tank", Vec3(2.0f, 1.6f, 5.2f), Vec3(0, 0.87f, kBodyZ),
           Color(0.85f, 0.85f, 0.82f));
      break;
    case TrailerCargo::None:
      break;
  }

  Trailer& trailer = root.AddComponent<Trailer>();
  trailer.HasCargo = cargo != TrailerCargo::None;
  trailer.PetrolCargo = cargo == TrailerCargo::Petrol;
  trailer.Colliders = &colliders;
  // A braced list is evaluated left to right, so WheelL is built first and gets index 0.
  trailer.TheWheels = {&Wheel(world, root, "WheelL", -1.05f), &Wheel(world, root, "WheelR", 1.05f)};

  // The template stays on an inactive child: it only lends its limits to the hitch.
  Object& limits = world.CreateObject("HitchLimits", &root);
  CharacterJoint& joint = limits.AddComponent<CharacterJoint>();
  joint.lowTwistLimit = -75;
  joint.highTwistLimit = 75;
  limits.SetActive(false);
  trailer.TargetPropJoint = &joint;

  // Without cargo the display and text references stay null.
  if (trailer.HasCargo) PriceBoard(world, root, trailer, cargo);
  root.AddComponent<SafePositions>();
  return root;
}

}  // namespace roam
