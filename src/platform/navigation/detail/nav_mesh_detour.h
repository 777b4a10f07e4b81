#pragma once

// The Detour side of a NavMesh, for the navigation .cpp files only: the mesh is built and
// queried through it, and agents steer their corridors with it.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <vector>

#include "platform/navigation/nav_mesh.h"

namespace roam::platform {
namespace detail {

// Every walkable polygon carries this flag: Detour's default filter rejects polygons
// whose flags are 0.
constexpr unsigned short kWalkFlag = 1;
// The most corners one straight path gets.
constexpr int kMaxPathCorners = 512;
static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "polygon references are 32-bit");

struct NavMeshDetour {
  // Null without a mesh.
  static dtNavMeshQuery* Query(const NavMesh& mesh);
  static const dtQueryFilter* Filter(const NavMesh& mesh);
};

}  // namespace detail

struct NavMesh::Detour {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  // Scratch for path queries, kept to spare an allocation per query.
  std::vector<dtPolyRef> polygons = std::vector<dtPolyRef>(kMaxPathPolygons);
  std::vector<float> corners = std::vector<float>(detail::kMaxPathCorners * 3);

  Detour() {
    filter.setIncludeFlags(detail::kWalkFlag);
    filter.setExcludeFlags(0);
  }
  ~Detour() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }
};

}  // namespace roam::platform
