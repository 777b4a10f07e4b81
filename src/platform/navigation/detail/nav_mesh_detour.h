#pragma once

// The Detour side of a NavMesh, for the navigation .cpp files only (agents steer their
// corridors with it).

#include <DetourNavMeshQuery.h>

#include "platform/navigation/nav_mesh.h"

namespace roam::platform::detail {

struct NavMeshDetour {
  // Null without a mesh.
  static dtNavMeshQuery* Query(const NavMesh& mesh);
  static const dtQueryFilter* Filter(const NavMesh& mesh);
};

}  // namespace roam::platform::detail
