#pragma once

#include <vector>

#include "app/window/gpu_mesh.h"
#include "platform/math/vec3.h"
#include "platform/render/color.h"

namespace roam::platform {
class HeightFieldCollider;
class Mesh;
}  // namespace roam::platform

namespace roam {

// Triangle lists for the shapes the window draws, in their own local space, with flat
// face normals (a low-poly look, and any winding lights the same).
namespace surfaces {

void AddTriangle(std::vector<MeshVertex>& out, platform::Vec3 a, platform::Vec3 b, platform::Vec3 c,
                 platform::Color color);

// A 1 m cube around the origin.
std::vector<MeshVertex> UnitBox();
// A sphere of radius 1 around the origin (scaled into ellipsoids for capsules).
std::vector<MeshVertex> UnitSphere();
// A wheel of radius 1 and width 0.5 with its axle along x.
std::vector<MeshVertex> UnitWheel();
// A square of 2 km at height 0 in 20 m tiles of two shades, for infinite planes.
std::vector<MeshVertex> TiledPlane();
// The field's surface in its local space, coloured by height and slope: sand by the sea,
// grass, rock on steep slopes and high up. Very large fields are thinned to about 16,000
// triangles.
std::vector<MeshVertex> HeightFieldSurface(const platform::HeightFieldCollider& field);
// A mesh's triangles in white (the material tints them); bad indices are skipped.
std::vector<MeshVertex> MeshSurface(const std::vector<platform::Vec3>& vertices,
                                    const std::vector<int>& triangles);

}  // namespace surfaces
}  // namespace roam
