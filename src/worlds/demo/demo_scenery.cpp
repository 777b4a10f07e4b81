/*
 * Plants four groves of six trees over the terrain, all under one root object. Each tree is a
 * trunk box and a crown box with no collider. Every grove's root object is handed to the component
 * on the scenery root, which therefore deals with whole groves rather than single trees.
 */
#include "worlds/demo/demo_scenery.h"

#include <array>
#include <memory>
#include <string>

#include "platform/controllers/vehicle_kits.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"
#include "world/env_optimisation.h"
#include "worlds/demo/demo_layout.h"
#include "worlds/demo/demo_terrain.h"

namespace roam::demo {

using namespace roam::platform;

namespace {

struct Grove {
  const char* name;
  Vec3 centre;
};

constexpr std::array<Grove, 4> kGroves{{
    {"GroveNorthWest", kGroveNorthWest},
    {"GroveHills", kGroveHills},
    {"GroveBeach", kGroveBeach},
    {"GroveNorthEast", kGroveNorthEast},
}};

// Where the trees of a grove stand round its centre.
constexpr std::array<std::array<float, 2>, 6> kTreeOffsets{
    {{0, 0}, {7, 3}, {-6, 5}, {3, -8}, {-8, -4}, {10, -5}}};

constexpr float kTrunkHeight = 3;

// One trunk mesh and one crown mesh serve all 24 trees; the mesh filters share ownership, so the
// meshes outlive this struct.
struct TreeParts {
  std::shared_ptr<Mesh> trunk = MakeBoxMesh(Vec3(0.4f, kTrunkHeight, 0.4f));
  std::shared_ptr<Mesh> crown = MakeBoxMesh(Vec3(3, 3, 3));
};

// The height is that of the mesh's centre above the foot of the tree.
void Part(World& world, const char* name, Object& tree, const std::shared_ptr<Mesh>& mesh,
          float height, Color colour) {
  Object& part = world.CreateObject(name, &tree);
  part.transform.SetLocalPosition(Vec3(0, height, 0));
  part.AddComponent<MeshFilter>().sharedMesh = mesh;
  part.AddComponent<MeshRenderer>().material.color = colour;
}

Object& BuildGrove(World& world, const Grove& grove, Object& scenery, const TreeParts& parts) {
  Object& group = world.CreateObject(grove.name, &scenery);
  const Vec3 c = grove.centre;
  // Placed before its trees are added, because moving the group later would carry them along and
  // off their own ground heights.
  group.transform.SetPosition(Vec3(c.x, TerrainHeight(c.x, c.z), c.z));
  for (std::size_t i = 0; i < kTreeOffsets.size(); ++i) {
    // Each tree samples the terrain at its own spot, so on a hillside none floats or sinks to the
    // level of the grove's centre.
    const float x = c.x + kTreeOffsets[i][0], z = c.z + kTreeOffsets[i][1];
    Object& tree = world.CreateObject("Tree" + std::to_string(i), &group);
    tree.transform.SetPosition(Vec3(x, TerrainHeight(x, z), z));
    Part(world, "Trunk", tree, parts.trunk, kTrunkHeight / 2, Color(0.45f, 0.3f, 0.15f));
    // The crown's centre is at 4.2 m, so it spans 2.7 to 5.7 m and overlaps the top 0.3 m of the
    // trunk, leaving no gap.
    Part(world, "Crown", tree, parts.crown, kTrunkHeight + 1.2f, Color(0.2f, 0.55f, 0.2f));
  }
  return group;
}

}  // namespace

void BuildScenery(World& world) {
  Object& scenery = world.CreateObject("Scenery");
  EnvOptimisation& switcher = scenery.AddComponent<EnvOptimisation>();
  const TreeParts parts;
  for (const Grove& grove : kGroves)
    switcher.TheGroups.push_back(&BuildGrove(world, grove, scenery, parts));
}

}  // namespace roam::demo
