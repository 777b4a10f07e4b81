// Navigation mesh costs: building the mesh for a 200 × 200 m area scattered with buildings,
// and a batch of 100 path queries across it.
//
//   build/release/bench/bench_navigation --benchmark_min_time=0.5

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/navigation/nav_mesh.h"

namespace {

using roam::platform::NavMesh;
using roam::platform::NavMeshBuildSettings;
using roam::platform::NavPath;
using roam::platform::NavPathStatus;
using roam::platform::Vec3;

// Times navigation mesh building and path finding over one generated triangle soup. MakeGround
// lays a bumpy floor and has AddBox append buildings to the same vertex and index lists, three
// indices per triangle. Both benchmarks make this 200 m ground before their timed loops, so only
// Build or FindPath is measured; fixed seeds keep the input repeatable.
struct Ground {
  std::vector<Vec3> vertices;
  std::vector<int> indices;
};

void AddBox(Ground& g, Vec3 lo, Vec3 hi) {
  // Taken before the pushes, so the face indices, which count from 0 within the box, land on its
  // own eight vertices.
  const int b = static_cast<int>(g.vertices.size());
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i choose the high x, y and z: corner 5 (binary 101) is hi.x, lo.y, hi.z.
    g.vertices.push_back({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
  }
  const int faces[12][3] = {{0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5}, {0, 4, 5}, {0, 5, 1},
                            {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}};
  for (const auto& face : faces) {
    for (int k : face) g.indices.push_back(b + k);
  }
}

// `size` metres square of 5 m floor quads with gentle bumps, and one building (4-12 m
// boxes, 3-10 m tall) per 400 m², placed the same way every run.
Ground MakeGround(float size) {
  Ground g;
  const int n = static_cast<int>(size / 5);
  for (int z = 0; z <= n; ++z) {
    for (int x = 0; x <= n; ++x) {
      const float bump = 0.15f * static_cast<float>((x * 7 + z * 13) % 5);
      g.vertices.push_back({static_cast<float>(x) * 5, bump, static_cast<float>(z) * 5});
    }
  }
  for (int z = 0; z < n; ++z) {
    for (int x = 0; x < n; ++x) {
      // Rows hold n + 1 vertices, one more than the quads. With n = 40, x = 1, z = 0, the
      // triangles are 1, 42, 2 and 2, 42, 43.
      const int a = z * (n + 1) + x;
      g.indices.insert(g.indices.end(), {a, a + n + 1, a + 1, a + 1, a + n + 1, a + n + 2});
    }
  }
  std::mt19937 rng(7);
  // Stopping 12 m short leaves room for the widest box inside the square; size must be at least
  // 12.
  std::uniform_real_distribution<float> where(0, size - 12);
  std::uniform_real_distribution<float> side(4, 12);
  std::uniform_real_distribution<float> height(3, 10);
  const int buildings = static_cast<int>(size * size / 400);
  for (int i = 0; i < buildings; ++i) {
    const float x = where(rng), z = where(rng);
    AddBox(g, {x, 0, z}, {x + side(rng), height(rng), z + side(rng)});
  }
  return g;
}

void BM_BuildMesh200m(benchmark::State& state) {
  const Ground ground = MakeGround(200);
  NavMeshBuildSettings settings;
  settings.buildThreads = static_cast<int>(state.range(0));
  // One mesh is rebuilt in every iteration, so the counters below describe the last build.
  NavMesh mesh;
  for (auto _ : state) {
    mesh.Build(ground.vertices, ground.indices, settings);
    benchmark::DoNotOptimize(mesh.PolygonCount());
  }
  state.counters["polygons"] = mesh.PolygonCount();
  state.counters["tiles"] = mesh.TileCount();
}
BENCHMARK(BM_BuildMesh200m)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_100PathQueries(benchmark::State& state) {
  const Ground ground = MakeGround(200);
  NavMesh mesh;
  mesh.Build(ground.vertices, ground.indices, NavMeshBuildSettings{});
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> where(2, 198);
  std::vector<std::pair<Vec3, Vec3>> queries;
  for (int i = 0; i < 100; ++i) {
    queries.push_back({{where(rng), 0, where(rng)}, {where(rng), 0, where(rng)}});
  }
  int found = 0;
  for (auto _ : state) {
    // Reset per batch, so the counter reads out of 100 however many iterations run.
    found = 0;
    for (const auto& [from, to] : queries) {
      const NavPath path = mesh.FindPath(from, to);
      found += path.status != NavPathStatus::Invalid;
      benchmark::DoNotOptimize(path.corners.data());
    }
  }
  state.counters["paths found"] = found;
}
BENCHMARK(BM_100PathQueries)->Unit(benchmark::kMicrosecond);

}  // namespace
