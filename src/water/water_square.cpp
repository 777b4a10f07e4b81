/*
 * Builds one flat grid mesh and later refreshes its heights. The constructor shifts the object,
 * makes the mesh and keeps a copy of its vertices; Upload puts that copy back into the mesh, whose
 * triangles stay as built.
 */
#include "water/water_square.h"

#include <cmath>
#include <memory>

#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/object.h"

namespace roam {

using namespace roam::platform;

WaterSquare::WaterSquare(Object& waterSquareObj, float size, float spacing)
    : squareTransform(&waterSquareObj),
      terrainMeshFilter(waterSquareObj.GetComponent<MeshFilter>()),
      spacing(spacing) {
  // Size 800 at spacing 5 gives 160 cells and 161 vertices a side; a remainder smaller than one
  // cell is dropped.
  const int cells = static_cast<int>(std::floor(size / spacing));
  width = cells + 1;
  // The grid starts at the lower-left corner; the height shift doubles the square's own
  // height, which sinks the coarse outer squares a metre below the fine one.
  Transform& t = waterSquareObj.transform;
  const float h = 0.5f * static_cast<float>(cells) * spacing;
  const Vec3 placed = t.Position();
  t.SetPosition(placed + Vec3(-h, placed.y, -h));
  // Read after the shift, so this is the grid's corner, the origin its vertices are measured from.
  centerPos = t.LocalPosition();

  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Water Mesh";
  const float y = t.Position().y;
  mesh->vertices.reserve(static_cast<std::size_t>(width * width));
  for (int r = 0; r < width; ++r) {
    for (int c = 0; c < width; ++c) {
      mesh->vertices.emplace_back(static_cast<float>(c) * spacing, y,
                                  static_cast<float>(r) * spacing);
    }
  }
  mesh->triangles.reserve(static_cast<std::size_t>(cells * cells * 6));
  for (int r = 1; r < width; ++r) {
    for (int c = 1; c < width; ++c) {
      // With width 3, r 1 and c 1, i is 4 and j is 1, giving triangles 4, 1, 0 and 4, 0, 3.
      const int i = c + r * width, j = c + (r - 1) * width;
      mesh->triangles.insert(mesh->triangles.end(), {i, j, j - 1, i, j - 1, i - 1});
    }
  }
  mesh->RecalculateBounds();
  mesh->RecalculateNormals();
  // Copied before the mesh is moved away on the next line.
  vertices = mesh->vertices;
  if (terrainMeshFilter) terrainMeshFilter->SetMesh(std::move(mesh));
}

void WaterSquare::Upload() {
  MeshFilter* filter = terrainMeshFilter.Get();
  if (!filter) return;
  Mesh& mesh = filter->mesh();
  mesh.vertices = vertices;
  mesh.RecalculateBounds();
  mesh.RecalculateNormals();
}

}  // namespace roam
