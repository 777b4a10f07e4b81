/*
 * Assembles test vehicles, a flat ground and rolling hills in code, generating their meshes on the
 * spot. Each vehicle builder creates its root through MakeRoot, gives it a RigidBody, hangs boxes
 * below it as children and returns the root; the wheeled kits add wheel colliders with separate
 * visuals. Controllers go on the root and receive pointers to the parts they work with. The mesh
 * makers share AddVertex, AddOutward and Finish, which fix the indices, the winding and the
 * normals.
 */
#include "platform/controllers/vehicle_kits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/controllers/aeroplane_controller.h"
#include "platform/controllers/aeroplane_user_control_4axis.h"
#include "platform/controllers/arcade_vehicle_controller.h"
#include "platform/controllers/car_audio.h"
#include "platform/controllers/car_damage.h"
#include "platform/controllers/car_physics_controller.h"
#include "platform/controllers/car_user_control.h"
#include "platform/controllers/helicopter_controller.h"
#include "platform/math/mathf.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/height_field_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"

namespace roam::platform {
namespace {

// Adds a triangle wound so that its front faces away from `inside`.
void AddOutward(Mesh& mesh, int a, int b, int c, Vec3 inside) {
  // References into the vertex list stay valid here because this function grows the triangle list
  // alone.
  const Vec3& pa = mesh.vertices[static_cast<std::size_t>(a)];
  const Vec3& pb = mesh.vertices[static_cast<std::size_t>(b)];
  const Vec3& pc = mesh.vertices[static_cast<std::size_t>(c)];
  const Vec3 normal = Cross(pb - pa, pc - pa);
  const Vec3 centroid = (pa + pb + pc) / 3.0f;
  // Swapping two corners reverses the normal, so callers may pass them in either order. For
  // (0,0,0), (1,0,0), (0,0,1) the cross product is (0,−1,0); with `inside` at (0,−1,0) the dot
  // product is −1, so the corners are swapped and the front faces up. A dot product of 0 keeps the
  // given order.
  if (Dot(normal, centroid - inside) >= 0) {
    mesh.triangles.insert(mesh.triangles.end(), {a, b, c});
  } else {
    mesh.triangles.insert(mesh.triangles.end(), {a, c, b});
  }
}

int AddVertex(Mesh& mesh, Vec3 p) {
  mesh.vertices.push_back(p);
  return mesh.VertexCount() - 1;
}

// Call this after the last triangle is in, since normals and bounds are computed from the geometry
// as it then stands.
void Finish(Mesh& mesh) {
  mesh.RecalculateNormals();
  mesh.RecalculateBounds();
}

// A child with a mesh to draw.
Object& AddVisual(World& world, Object& parent, std::string name, std::shared_ptr<Mesh> mesh,
                  Color color, Vec3 localPosition = {}) {
  Object& o = world.CreateObject(std::move(name), &parent);
  o.transform.SetLocalPosition(localPosition);
  o.AddComponent<MeshFilter>().sharedMesh = std::move(mesh);
  MeshRenderer& renderer = o.AddComponent<MeshRenderer>();
  // The name parameter was moved into CreateObject, so it must be read back from the object.
  renderer.material.name = o.name;
  renderer.material.color = color;
  return o;
}

BoxCollider& AddBox(Object& o, Vec3 size, Vec3 centre) {
  BoxCollider& box = o.AddComponent<BoxCollider>();
  box.size = size;
  box.center = centre;
  return box;
}

// A child collider box with its own mesh.
Object& AddSolidPart(World& world, Object& parent, std::string name, Vec3 size, Vec3 centre,
                     Color color) {
  Object& part = AddVisual(world, parent, std::move(name), MakeBoxMesh(size), color, centre);
  // The part object already sits at `centre`, so its box is centred on the part's own origin;
  // passing the centre again would shift the collider away from the mesh.
  AddBox(part, size, {});
  return part;
}

// A wheel's name and its mounting point in the root's axes, with +x to the right and +z to the
// front. The name is a bare pointer, which suits the string literals in the tables below because
// they outlive them.
struct WheelPlace {
  const char* name;
  Vec3 position;
};

WheelCollider& AddWheel(World& world, Object& root, const std::string& name, Vec3 position,
                        float radius, float suspension, float spring, float damper) {
  Object& o = world.CreateObject(name, &root);
  o.transform.SetLocalPosition(position);
  WheelCollider& wheel = o.AddComponent<WheelCollider>();
  wheel.radius = radius;
  wheel.suspensionDistance = suspension;
  wheel.suspensionSpring.spring = spring;
  wheel.suspensionSpring.damper = damper;
  // This value and the mass are common to all kits; what differs comes in as parameters, and
  // friction is set by the builders on the returned collider.
  wheel.suspensionSpring.targetPosition = 0.5f;
  wheel.mass = 20;
  return wheel;
}

// The visual is a sibling of the wheel collider's object, not its child, so moving or spinning it
// leaves the collider where it is.
Object& AddWheelVisual(World& world, Object& root, const std::string& name, Vec3 position,
                       float radius, float width) {
  return AddVisual(world, root, name, MakeWheelMesh(radius, width), Color(0.12f, 0.12f, 0.12f),
                   position);
}

Object& MakeRoot(World& world, const VehicleKitOptions& options, const char* fallback,
                 Vec3 position, Quat rotation) {
  // The root is posed before it has children, so the builders can give the parts plain local
  // positions.
  Object& root = world.CreateObject(options.name.empty() ? fallback : options.name);
  root.transform.SetPositionAndRotation(position, rotation);
  return root;
}

}  // namespace

// Gives each face its own grid of vertices, so edges are not shared and the normals stay flat.
// With d divisions that makes 6 × (d + 1)² vertices and 12 × d² triangles: 294 and 432 for the car
// shell's 6. Divisions below 1 count as 1.
std::shared_ptr<Mesh> MakeBoxMesh(Vec3 size, Vec3 centre, int divisions) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Box";
  const int d = std::max(1, divisions);
  const std::array<Vec3, 6> normals = {Vec3::Right(), Vec3::Left(),    Vec3::Up(),
                                       Vec3::Down(),  Vec3::Forward(), Vec3::Back()};
  for (const Vec3 n : normals) {
    // Two unit axes across the face.
    const Vec3 u = std::abs(n.y) > 0.5f ? Vec3::Forward() : Vec3::Up();
    // u is chosen at a right angle to n, Forward for the top and bottom faces and Up for the
    // others, so this product is a unit vector and not zero.
    const Vec3 v = Cross(n, u);
    const int first = mesh->VertexCount();
    for (int j = 0; j <= d; ++j) {
      for (int i = 0; i <= d; ++i) {
        const float s = static_cast<float>(i) / static_cast<float>(d) - 0.5f;
        const float t = static_cast<float>(j) / static_cast<float>(d) - 0.5f;
        // The first term reaches the face and the other two spread across it. For size (2, 4, 6)
        // and the right-hand face, x is 1 from the centre while y runs over ±2 and z over ±3.
        AddVertex(*mesh, centre + Scale(n, size) * 0.5f + Scale(u, size) * s + Scale(v, size) * t);
      }
    }
    for (int j = 0; j < d; ++j) {
      for (int i = 0; i < d; ++i) {
        // A row holds d + 1 vertices, so a + d + 1 is the same column in the next row. With d = 2
        // and i = j = 1 the cell uses first + 4, 5, 7 and 8.
        const int a = first + j * (d + 1) + i;
        AddOutward(*mesh, a, a + 1, a + d + 1, centre);
        AddOutward(*mesh, a + 1, a + d + 2, a + d + 1, centre);
      }
    }
  }
  Finish(*mesh);
  return mesh;
}

// The axle runs along x through the origin. Fewer than 3 segments are raised to 3, the least that
// encloses an area. With n segments the mesh has 2n tread vertices and n + 1 for each cap: for n =
// 16 that is 66 vertices and 64 triangles.
std::shared_ptr<Mesh> MakeWheelMesh(float radius, float width, int segments) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Wheel";
  const int n = std::max(3, segments);
  const float half = width * 0.5f;
  // Tread: its own ring pairs, so the caps stay flat-shaded.
  for (int k = 0; k < n; ++k) {
    const float a = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(n);
    const float y = radius * std::cos(a);
    const float z = radius * std::sin(a);
    AddVertex(*mesh, {-half, y, z});
    AddVertex(*mesh, {half, y, z});
  }
  for (int k = 0; k < n; ++k) {
    const int a = 2 * k;
    // The remainder closes the ring: with n = 16 the last pair starts at 30 and joins back to 0.
    const int b = 2 * ((k + 1) % n);
    const Vec3 axisPoint(0, 0, 0);
    AddOutward(*mesh, a, a + 1, b, axisPoint);
    AddOutward(*mesh, a + 1, b + 1, b, axisPoint);
  }
  // Caps.
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? -half : half;
    const int centreIndex = AddVertex(*mesh, {x, 0, 0});
    const int first = mesh->VertexCount();
    for (int k = 0; k < n; ++k) {
      const float a = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(n);
      AddVertex(*mesh, {x, radius * std::cos(a), radius * std::sin(a)});
    }
    for (int k = 0; k < n; ++k) {
      // The centre of the opposite cap serves as the inside point, so both caps face outward along
      // the axle.
      AddOutward(*mesh, centreIndex, first + k, first + (k + 1) % n, Vec3(-x, 0, 0));
    }
  }
  Finish(*mesh);
  return mesh;
}

// Builds the car with the full physics controller, keyboard control, audio and damage. The shell
// is put together by hand where the cabin uses AddSolidPart, because that helper makes undivided
// boxes and denting needs vertices within the faces.
Object& BuildTestCar(World& world, Vec3 position, Quat rotation, const VehicleKitOptions& options) {
  Object& root = MakeRoot(world, options, "TestCar", position, rotation);
  RigidBody& body = root.AddComponent<RigidBody>();
  body.mass = 1200;
  body.angularDrag = 0.1f;
  body.interpolate = true;

  // Body shell (dentable) over the wheels, and the cabin on top.
  const Vec3 shellSize(1.8f, 0.6f, 4.3f);
  const Vec3 shellCentre(0, 0.25f, 0);
  Object& shell = AddVisual(world, root, "Body", MakeBoxMesh(shellSize, {}, 6),
                            Color(0.8f, 0.1f, 0.1f), shellCentre);
  AddBox(shell, shellSize, {});
  // The shell's top is at 0.25 + 0.3 = 0.55 and the cabin's underside at 0.8 − 0.25 = 0.55, so the
  // cabin rests exactly on it.
  AddSolidPart(world, root, "Cabin", {1.5f, 0.5f, 2.0f}, {0, 0.8f, -0.3f},
               Color(0.15f, 0.15f, 0.2f));

  CarPhysicsController& car = root.AddComponent<CarPhysicsController>();
  // The centre of mass is handed to the controller here, while the other kits set it on the body
  // directly.
  car.centreOfMass = Vec3(0, -0.1f, 0.05f);
  const float radius = 0.34f;
  const std::array<WheelPlace, 4> places = {{{"FL", {-0.82f, 0, 1.35f}},
                                             {"FR", {0.82f, 0, 1.35f}},
                                             {"RL", {-0.82f, 0, -1.3f}},
                                             {"RR", {0.82f, 0, -1.3f}}}};
  // The table order matters: indices 0 and 1 are the front wheels, which the friction choice below
  // relies on, and a wheel's collider and visual share one index in the controller.
  for (int i = 0; i < 4; ++i) {
    WheelCollider& wheel = AddWheel(world, root, std::string("Wheel") + places[i].name,
                                    places[i].position, radius, 0.25f, 38000, 4200);
    wheel.forwardFriction.stiffness = 1.2f;
    // Sports tyres, at their best grip by 7° of slip; the wider rear ones grip more, so at
    // the limit the nose runs wide before the tail steps out.
    wheel.sidewaysFriction.extremumSlip = 0.12f;
    wheel.sidewaysFriction.stiffness = i < 2 ? 1.3f : 1.5f;
    wheel.forceAppPointDistance = 0.15f;
    car.wheelColliders[i] = &wheel;
    car.wheelMeshes[i] = &AddWheelVisual(world, root, std::string("WheelMesh") + places[i].name,
                                         places[i].position, radius, 0.25f);
  }
  CarUserControl& control = root.AddComponent<CarUserControl>();
  // For this car drivenLayer decides when the keyboard acts, where the arcade car and the aircraft
  // use options.keyboard. With −1 it listens whenever the component is enabled.
  control.drivenLayer = options.drivenLayer;
  root.AddComponent<CarAudio>();
  // AddVisual has already put a MeshFilter on the shell, so this look-up finds one. The cabin's
  // mesh is not passed on.
  root.AddComponent<CarDamage>().bodyMesh = shell.GetComponent<MeshFilter>();
  return root;
}

Object& BuildTestArcadeCar(World& world, Vec3 position, Quat rotation,
                           const VehicleKitOptions& options) {
  Object& root = MakeRoot(world, options, "TestArcadeCar", position, rotation);
  RigidBody& body = root.AddComponent<RigidBody>();
  body.mass = 1000;
  body.angularDrag = 0.5f;
  body.interpolate = true;

  AddSolidPart(world, root, "Body", {1.7f, 0.6f, 3.9f}, {0, 0.25f, 0}, Color(0.1f, 0.35f, 0.8f));
  AddSolidPart(world, root, "Cabin", {1.4f, 0.5f, 1.8f}, {0, 0.8f, -0.2f},
               Color(0.15f, 0.15f, 0.2f));
  // Both boxes are centred above y = 0, so a centre of mass derived from them would lie higher.
  // Holding it 0.2 m below the wheel mounts makes the car harder to roll over.
  body.SetCenterOfMass({0, -0.2f, 0});

  ArcadeVehicleController& arcade = root.AddComponent<ArcadeVehicleController>();
  arcade.readInput = options.keyboard;
  arcade.motorTorque = 700;
  const float radius = 0.33f;
  const std::array<WheelPlace, 4> places = {{{"FL", {-0.78f, 0, 1.25f}},
                                             {"FR", {0.78f, 0, 1.25f}},
                                             {"RL", {-0.78f, 0, -1.2f}},
                                             {"RR", {0.78f, 0, -1.2f}}}};
  for (int i = 0; i < 4; ++i) {
    WheelCollider& wheel = AddWheel(world, root, std::string("Wheel") + places[i].name,
                                    places[i].position, radius, 0.2f, 35000, 4500);
    wheel.forwardFriction.stiffness = 1.5f;
    wheel.sidewaysFriction.stiffness = 2.0f;
    wheel.forceAppPointDistance = 0.25f;
    ArcadeVehicleController::Wheel entry;
    entry.collider = &wheel;
    entry.visual = &AddWheelVisual(world, root, std::string("WheelMesh") + places[i].name,
                                   places[i].position, radius, 0.24f);
    // The first two table entries are the front wheels, so those steer while all four drive.
    entry.steer = i < 2;
    entry.drive = true;
    // The vector stores a copy, so the entry must be complete by now; later changes to it would
    // not reach the controller.
    arcade.wheels.push_back(entry);
  }
  return root;
}

Object& BuildTestAeroplane(World& world, Vec3 position, Quat rotation,
                           const VehicleKitOptions& options) {
  Object& root = MakeRoot(world, options, "TestAeroplane", position, rotation);
  RigidBody& body = root.AddComponent<RigidBody>();
  body.mass = 1200;
  body.drag = 0;
  body.angularDrag = 2.5f;
  body.interpolate = true;

  const Color paint(0.9f, 0.9f, 0.85f);
  AddSolidPart(world, root, "Fuselage", {1.2f, 1.2f, 7.5f}, {0, 0, 0}, paint);
  AddSolidPart(world, root, "Wings", {10.0f, 0.15f, 1.6f}, {0, 0.15f, 0.3f}, paint);
  AddSolidPart(world, root, "Tailplane", {3.6f, 0.1f, 0.9f}, {0, 0.3f, -3.4f}, paint);
  AddSolidPart(world, root, "Fin", {0.12f, 1.3f, 1.0f}, {0, 1.1f, -3.4f}, Color(0.8f, 0.2f, 0.1f));
  body.SetCenterOfMass({0, 0, 0.1f});

  AeroplaneController& plane = root.AddComponent<AeroplaneController>();
  const float radius = 0.3f;
  // The nose wheel is mounted 0.25 m lower than the main wheels and 3.0 m ahead of them. With the
  // springs equally compressed the plane therefore stands about 4.8° nose up on flat ground.
  const std::array<WheelPlace, 3> places = {{{"WheelNose", {0, -1.1f, 2.6f}},
                                             {"WheelLeft", {-1.3f, -0.85f, -0.4f}},
                                             {"WheelRight", {1.3f, -0.85f, -0.4f}}}};
  for (const WheelPlace& place : places) {
    WheelCollider& wheel =
        AddWheel(world, root, place.name, place.position, radius, 0.2f, 30000, 3500);
    wheel.wheelDampingRate = 0.1f;
    // The visual is drawn 0.1 m below the mount, half the suspension distance of 0.2. It is not
    // handed to the controller, so this is a fixed pose on the airframe.
    AddWheelVisual(world, root, std::string(place.name) + "Mesh",
                   place.position + Vec3(0, -0.1f, 0), radius, 0.15f);
    // Comparing addresses picks out the nose wheel, which works because the loop variable is a
    // reference; a copy would match nothing. The nose wheel must also stay first in the table.
    if (&place == &places[0]) {
      plane.steeringWheels.push_back(&wheel);
    } else {
      plane.brakeWheels.push_back(&wheel);
    }
  }
  AeroplaneUserControl4Axis& control = root.AddComponent<AeroplaneUserControl4Axis>();
  control.readInput = options.keyboard;
  return root;
}

Object& BuildTestHelicopter(World& world, Vec3 position, Quat rotation,
                            const VehicleKitOptions& options) {
  Object& root = MakeRoot(world, options, "TestHelicopter", position, rotation);
  RigidBody& body = root.AddComponent<RigidBody>();
  body.mass = 1000;
  body.drag = 1;
  body.angularDrag = 2;
  body.interpolate = true;

  const Color paint(0.95f, 0.75f, 0.1f);
  AddSolidPart(world, root, "Cabin", {1.8f, 1.7f, 3.2f}, {0, 1.25f, 0.2f}, paint);
  AddSolidPart(world, root, "TailBoom", {0.35f, 0.35f, 4.0f}, {0, 1.5f, -3.4f}, paint);
  // The skids are 0.15 m high and centred at 0.075, so their undersides lie at y = 0. The root
  // position is thus the ground contact height, and placing the kit at ground level stands it on
  // its skids.
  AddSolidPart(world, root, "SkidLeft", {0.15f, 0.15f, 3.0f}, {-0.9f, 0.075f, 0.1f},
               Color(0.2f, 0.2f, 0.2f));
  AddSolidPart(world, root, "SkidRight", {0.15f, 0.15f, 3.0f}, {0.9f, 0.075f, 0.1f},
               Color(0.2f, 0.2f, 0.2f));
  // The rotor gets a mesh but no collider, so the 9 m blade can turn without striking anything.
  Object& rotor = AddVisual(world, root, "Rotor", MakeBoxMesh({9.0f, 0.05f, 0.3f}),
                            Color(0.1f, 0.1f, 0.1f), {0, 2.35f, 0.2f});
  body.SetCenterOfMass({0, 1.0f, 0.1f});

  HelicopterController& heli = root.AddComponent<HelicopterController>();
  // Without the keyboard option the helicopter starts with no driver: its controller holds
  // EngineForce at 0 and applies no lift until something sets HasDriver.
  heli.HasDriver = options.keyboard;
  heli.rotor = &rotor;
  return root;
}

// Gives a body on four wheel colliders with no controller attached. Whoever calls it supplies
// motor, brake and steering, and can find the colliders by their names, WheelFL to WheelRR.
Object& BuildTestWheelCar(World& world, Vec3 position, Quat rotation,
                          const VehicleKitOptions& options) {
  Object& root = MakeRoot(world, options, "TestWheelCar", position, rotation);
  RigidBody& body = root.AddComponent<RigidBody>();
  body.mass = 1100;
  body.angularDrag = 0.3f;
  body.interpolate = true;
  AddSolidPart(world, root, "Body", {1.75f, 0.6f, 4.1f}, {0, 0.25f, 0}, Color(0.2f, 0.6f, 0.25f));
  AddSolidPart(world, root, "Cabin", {1.45f, 0.5f, 1.9f}, {0, 0.8f, -0.25f},
               Color(0.15f, 0.15f, 0.2f));
  body.SetCenterOfMass({0, -0.15f, 0});
  const float radius = 0.34f;
  // The range-based for keeps this temporary array alive until the loop ends, so the references
  // into it stay valid.
  for (const WheelPlace& place : std::array<WheelPlace, 4>{{{"FL", {-0.8f, 0, 1.3f}},
                                                            {"FR", {0.8f, 0, 1.3f}},
                                                            {"RL", {-0.8f, 0, -1.25f}},
                                                            {"RR", {0.8f, 0, -1.25f}}}}) {
    WheelCollider& wheel = AddWheel(world, root, std::string("Wheel") + place.name, place.position,
                                    radius, 0.22f, 36000, 4300);
    wheel.sidewaysFriction.stiffness = 1.6f;
    wheel.forceAppPointDistance = 0.2f;
    AddWheelVisual(world, root, std::string("WheelMesh") + place.name, place.position, radius,
                   0.24f);
  }
  return root;
}

// Reuses the aeroplane controller to push and turn a hull. Neither buoyancy nor an input component
// is added, so the caller must hold the boat up and feed its controls.
Object& BuildTestBoatHull(World& world, Vec3 position, Quat rotation,
                          const VehicleKitOptions& options) {
  Object& root = MakeRoot(world, options, "TestBoat", position, rotation);
  RigidBody& body = root.AddComponent<RigidBody>();
  body.mass = 900;
  body.drag = 0.4f;
  body.angularDrag = 1.5f;
  body.interpolate = true;
  AddSolidPart(world, root, "Hull", {2.2f, 1.0f, 5.5f}, {}, Color(0.95f, 0.95f, 0.95f));
  // The hull's top is at y = 0.5 and the console's underside at 0.85 − 0.35 = 0.5, so it stands on
  // the deck.
  AddSolidPart(world, root, "Console", {1.0f, 0.7f, 0.8f}, {0, 0.85f, -0.4f},
               Color(0.2f, 0.3f, 0.6f));
  // Low, so the hull sits on its keel.
  body.SetCenterOfMass({0, -0.35f, 0});
  AeroplaneController& hull = root.AddComponent<AeroplaneController>();
  hull.maxEnginePower = 9000;
  hull.throttleChangeSpeed = 1.5f;
  // The water holds the hull sideways like a keel (a side force by slip, never any lift),
  // so its course follows its bow through a turn instead of skidding on, and the bow is
  // turned back toward the course only gently.
  hull.liftCoefficient = 20;
  // With offset and slope both zero, speed produces no lift, while liftCoefficient above stays
  // nonzero for the sideways force.
  hull.zeroAngleLift = 0;
  hull.liftSlope = 0;
  hull.sideForceSlope = 2;
  hull.weathervaneEffect = 1;
  hull.dragCoefficient = 20;
  hull.controlSpeed = 8;
  hull.lowSpeedYawFactor = 0.6f;
  hull.yawEffect = 1.2f;
  // Roll input and banking are switched off, which leaves yaw to turn the boat.
  hull.rollEffect = 0;
  hull.bankedTurnEffect = 0;
  return root;
}

Object& BuildTestGround(World& world, float size, Vec3 top) {
  Object& ground = world.CreateObject("Ground");
  ground.transform.SetPosition(top);
  // Tiles of at most 250 m: rays that start just above a very large box can miss it (by
  // about 1/4000 of its size), and wheels cast theirs from a few decimetres up.
  const int tiles = std::max(1, static_cast<int>(std::ceil(size / 250.0f)));
  // The tiles share the size evenly: 600 m needs ceil(2.4) = 3 tiles of 200 m, centred at −200, 0
  // and 200 along each axis. A size of 250 or less gives a single tile.
  const float tile = size / static_cast<float>(tiles);
  for (int j = 0; j < tiles; ++j) {
    for (int i = 0; i < tiles; ++i) {
      const float x = (static_cast<float>(i) + 0.5f) * tile - size * 0.5f;
      const float z = (static_cast<float>(j) + 0.5f) * tile - size * 0.5f;
      // A box 2 m thick centred at −1 has its upper face at y = 0, level with the drawn quad and
      // with `top`.
      AddBox(ground, {tile, 2, tile}, {x, -1, z});
    }
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "GroundQuad";
  const float h = size * 0.5f;
  // The drawn ground is one quad however many collider tiles there are. Its corners go round the
  // square, so the two triangles below meet along the diagonal from 0 to 2.
  for (const Vec3 corner : {Vec3(-h, 0, -h), Vec3(h, 0, -h), Vec3(h, 0, h), Vec3(-h, 0, h)}) {
    AddVertex(*mesh, corner);
  }
  // A point below the quad as the inside makes the front face up. In the order 0, 1, 2 the cross
  // product points down, so AddOutward swaps the last two.
  AddOutward(*mesh, 0, 1, 2, Vec3(0, -1, 0));
  AddOutward(*mesh, 0, 2, 3, Vec3(0, -1, 0));
  Finish(*mesh);
  ground.AddComponent<MeshFilter>().sharedMesh = std::move(mesh);
  ground.AddComponent<MeshRenderer>().material.color = Color(0.45f, 0.45f, 0.42f);
  return ground;
}

// Builds a drawn mesh and a height field collider from the same samples, so wheels roll on the
// surface that is seen. Counts below 2 are raised to 2, which makes a single cell.
Object& BuildTestHills(World& world, Vec3 centre, int samples, float cellSize, float amplitude) {
  const int n = std::max(2, samples);
  const float extent = static_cast<float>(n - 1) * cellSize;
  Object& hills = world.CreateObject("Hills");
  // Samples run from 0 to extent along x and z, so the object goes to the low corner to bring
  // `centre` to the middle. Five samples 10 m apart span 40 m and shift it by 20 m.
  hills.transform.SetPosition(centre - Vec3(extent * 0.5f, 0, extent * 0.5f));
  std::vector<float> heights(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Hills";
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      const float x = static_cast<float>(i) * cellSize;
      const float z = static_cast<float>(j) * cellSize;
      // Two waves, 120 m long in x and 90 m in z, are summed and halved, so heights stay within
      // ±amplitude. At x = 30, z = 0 the sines are 1 and 0.84, giving 0.92 × amplitude.
      const float y = amplitude * 0.5f *
                      (std::sin(2 * kPi * x / 120.0f) + std::sin(2 * kPi * z / 90.0f + 1.0f));
      // The index runs row by row, in the order the vertices are added, so a height and its vertex
      // share one index.
      heights[static_cast<std::size_t>(j * n + i)] = y;
      AddVertex(*mesh, {x, y, z});
    }
  }
  // The last row and column close the cells before them and start none, so n samples give n − 1
  // cells a side.
  for (int j = 0; j + 1 < n; ++j) {
    for (int i = 0; i + 1 < n; ++i) {
      const int a = j * n + i;
      // The inside point is taken afresh below each cell, so both its triangles face up wherever
      // it lies on the slopes.
      const Vec3 below = mesh->vertices[static_cast<std::size_t>(a)] - Vec3(0, 100, 0);
      AddOutward(*mesh, a, a + 1, a + n, below);
      AddOutward(*mesh, a + 1, a + n + 1, a + n, below);
    }
  }
  Finish(*mesh);
  HeightFieldCollider& field = hills.AddComponent<HeightFieldCollider>();
  field.cellSize = cellSize;
  // The heights are moved into the collider, so they must not be read after this call.
  field.SetHeights(n, n, std::move(heights));
  hills.AddComponent<MeshFilter>().sharedMesh = std::move(mesh);
  hills.AddComponent<MeshRenderer>().material.color = Color(0.3f, 0.55f, 0.25f);
  return hills;
}

}  // namespace roam::platform
