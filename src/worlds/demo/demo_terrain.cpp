#include "worlds/demo/demo_terrain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/math/mathf.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/height_field_collider.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"
#include "water/water.h"
#include "worlds/demo/demo_layout.h"

namespace roam::demo {

using namespace roam::platform;

namespace {

// The terrain grid: 4 m cells from (kGridWest, kGridSouth), wide enough for every shore to
// reach the seabed inside it.
constexpr float kCell = 4;
constexpr float kGridWest = -400, kGridSouth = -368;
constexpr int kColumns = 181, kRows = 185;
// The sand starts at this column, the east edge of the flat land.
constexpr int kBeachColumn = static_cast<int>((kLandEast - kGridWest) / kCell);
static_assert(kGridWest + kBeachColumn * kCell == kLandEast);

// Seen from the air: how far the sea reaches, and the tiles its volumes are made of (big
// boxes lose precision, see the platform's test ground).
constexpr float kSeaExtent = 2000, kSeaTile = 500, kSeaDepth = 20;

struct Hill {
  float x, z, radius, height;
};
constexpr std::array<Hill, 3> kHills{
    {{-240, -150, 55, 14}, {-244, 16, 60, 22}, {-250, 175, 55, 16}}};

float HillHeight(float x, float z) {
  float height = 0;
  for (const Hill& hill : kHills) {
    const float r = std::hypot(x - hill.x, z - hill.z);
    if (r < hill.radius) height += hill.height * 0.5f * (1 + std::cos(kPi * r / hill.radius));
  }
  return height;
}

// The shore by the distance beyond the flat land: the beach's gentle fall to the water line
// 50 m out, a shelf down to 2 m deep, then the slope to the seabed.
float ShoreHeight(float d) {
  if (d <= 50) return kGroundHeight * (1 - d / 50);
  if (d <= 80) return -2 * (d - 50) / 30;
  return std::max(kSeabedHeight, -2 - (d - 80) * 8 / 60);
}

float GridX(int column) {
  return kGridWest + static_cast<float>(column) * kCell;
}
float GridZ(int row) {
  return kGridSouth + static_cast<float>(row) * kCell;
}

// A height field over the columns [first, last] of the grid, drawn as its own triangles.
Object& BuildHeightField(World& world, const char* name, int first, int last, const char* material,
                         Color color) {
  const int columns = last - first + 1;
  Object& ground = world.CreateObject(name);
  ground.transform.SetPosition(Vec3(GridX(first), 0, kGridSouth));
  std::vector<float> heights;
  heights.reserve(static_cast<std::size_t>(columns * kRows));
  auto mesh = std::make_shared<Mesh>();
  mesh->name = name;
  for (int j = 0; j < kRows; ++j) {
    for (int i = 0; i < columns; ++i) {
      const float h = TerrainHeight(GridX(first + i), GridZ(j));
      heights.push_back(h);
      mesh->vertices.emplace_back(static_cast<float>(i) * kCell, h, static_cast<float>(j) * kCell);
    }
  }
  // Each cell split along the diagonal the height field uses, faces up.
  for (int j = 0; j + 1 < kRows; ++j) {
    for (int i = 0; i + 1 < columns; ++i) {
      const int a = j * columns + i;
      mesh->triangles.insert(mesh->triangles.end(),
                             {a, a + columns, a + 1, a + 1, a + columns, a + columns + 1});
    }
  }
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  HeightFieldCollider& field = ground.AddComponent<HeightFieldCollider>();
  field.cellSize = kCell;
  field.material.name = material;
  field.SetHeights(columns, kRows, std::move(heights));
  ground.AddComponent<MeshFilter>().SetMesh(std::move(mesh));
  MeshRenderer& renderer = ground.AddComponent<MeshRenderer>();
  renderer.material.name = material;
  renderer.material.color = color;
  return ground;
}

// A static box from `min` to `max`, a child of `parent` (one collider per object, so the
// physics never walks a long list of colliders on one object).
Object& AddVolume(World& world, Object& parent, Vec3 min, Vec3 max, bool trigger) {
  Object& volume = world.CreateObject(parent.name + "Volume", &parent);
  volume.tag = parent.tag;
  volume.SetLayer(parent.Layer());
  volume.transform.SetPosition((min + max) / 2);
  BoxCollider& box = volume.AddComponent<BoxCollider>();
  box.size = max - min;
  box.isTrigger = trigger;
  return volume;
}

}  // namespace

float TerrainHeight(float x, float z) {
  // How far beyond the flat land, the west, north and south banks falling 1.5 times as
  // steeply as the beach.
  const float east = std::max(0.0f, x - kLandEast);
  const float west = std::max(0.0f, kLandWest - x) * 1.5f;
  const float north = std::max(0.0f, z - kLandNorth) * 1.5f;
  const float south = std::max(0.0f, kLandSouth - z) * 1.5f;
  return ShoreHeight(std::hypot(east + west, north + south)) + HillHeight(x, z);
}

void BuildTerrain(World& world) {
  BuildHeightField(world, "Island", 0, kBeachColumn, "Grass", Color(0.33f, 0.56f, 0.26f));
  BuildHeightField(world, "Beach", kBeachColumn, kColumns - 1, "Sand", Color(0.86f, 0.78f, 0.55f));

  // The water: square tiles over the whole sea, from kSeaDepth deep up to sea level, each a
  // body of water that keeps floating things in it. Its surface is drawn by the sea that
  // follows the boat (demo_water).
  Object& sea = world.CreateObject("Sea");
  sea.tag = "Water";
  sea.SetLayer(kWaterLayer);
  const int tiles = static_cast<int>(kSeaExtent / kSeaTile);
  for (int j = 0; j < tiles; ++j) {
    for (int i = 0; i < tiles; ++i) {
      const Vec3 corner(static_cast<float>(i) * kSeaTile - kSeaExtent / 2, -kSeaDepth,
                        static_cast<float>(j) * kSeaTile - kSeaExtent / 2);
      AddVolume(world, sea, corner, corner + Vec3(kSeaTile, kSeaDepth, kSeaTile), true)
          .AddComponent<Water>();
    }
  }

  // Beyond the grid the sea floor is flat, four strips round it, so nothing that sinks out
  // there falls for ever.
  Object& seabed = world.CreateObject("Seabed");
  seabed.SetLayer(kWaterLayer);
  const float edge = kSeaExtent / 2, top = kSeabedHeight - 0.5f, bottom = top - 2;
  const float east = GridX(kColumns - 1), north = GridZ(kRows - 1);
  AddVolume(world, seabed, Vec3(-edge, bottom, -edge), Vec3(kGridWest, top, edge), false);
  AddVolume(world, seabed, Vec3(east, bottom, -edge), Vec3(edge, top, edge), false);
  AddVolume(world, seabed, Vec3(kGridWest, bottom, -edge), Vec3(east, top, kGridSouth), false);
  AddVolume(world, seabed, Vec3(kGridWest, bottom, north), Vec3(east, top, edge), false);
}

}  // namespace roam::demo
