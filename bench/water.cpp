// The water's costs on one core: the sea worker's job over its nine squares, and slicing a
// hull at the water line.

#include <benchmark/benchmark.h>

#include "platform/controllers/vehicle_kits.h"
#include "platform/render/mesh.h"
#include "platform/scene/world.h"
#include "water/endless_water_square.h"
#include "water/modify_boat_mesh.h"

namespace roam {
namespace {

using namespace roam::platform;

std::vector<Vec3> Grid(int width, float spacing) {
  std::vector<Vec3> vertices;
  for (int r = 0; r < width; ++r) {
    for (int c = 0; c < width; ++c)
      vertices.emplace_back(static_cast<float>(c) * spacing, 0, static_cast<float>(r) * spacing);
  }
  return vertices;
}

// Aim: 0.1 ms or less for the nine squares (34,633 vertices).
void SeaWorkerJob(benchmark::State& state) {
  EndlessWaterSquare::SeaHeights job;
  job.boatPos = Vec3(12.5f, 0, 17.5f);
  job.resolution = 5;
  job.centres.assign(9, Vec3(-400, 0, -400));
  job.vertices.push_back(Grid(161, 5));
  for (int s = 0; s < 8; ++s) job.vertices.push_back(Grid(33, 25));
  for (auto _ : state) {
    job.Compute();
    benchmark::DoNotOptimize(job.vertices.front().data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 34633);
}
BENCHMARK(SeaWorkerJob)->Unit(benchmark::kMicrosecond);

// Aim: 20 million triangles per second or more. A box hull of 30,000 triangles, tilted and
// half under water, so every kind of cut happens.
void HullSlicing(benchmark::State& state) {
  World world;
  Object& hull = world.CreateObject("Hull");
  hull.transform.SetPosition(Vec3(0, 0.1f, 0));
  hull.transform.SetEulerAngles(Vec3(10, 30, 5));
  const auto mesh = MakeBoxMesh(Vec3(4, 2, 10), {}, 50);
  ModifyBoatMesh slicer(hull.transform, *mesh);
  for (auto _ : state) {
    slicer.GenerateUnderwaterMesh(0);
    benchmark::DoNotOptimize(slicer.underWaterTriangleData.data());
  }
  state.SetItemsProcessed(state.iterations() * mesh->TriangleCount());
}
BENCHMARK(HullSlicing)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace roam
