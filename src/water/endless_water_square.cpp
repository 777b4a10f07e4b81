/*
 * Keeps a patch of sea around the boat and refreshes its heights through a cycle of jobs. OnStart
 * builds the squares, queues the first job and starts UploadHeights; after that each upload queues
 * the next job, so the vertices pass back and forth between squares and job. OnFrame moves the sea
 * and updates the values that QueueHeights copies into the next job.
 */
#include "water/endless_water_square.h"

#include <cmath>
#include <memory>
#include <utility>

#include "platform/scene/reflection.h"
#include "water/water_controller.h"

namespace roam {

using namespace roam::platform;

void EndlessWaterSquare::SeaHeights::Compute() {
  const Vec3 ocean = MoveWaterToBoat(boatPos, oceanPos, resolution);
  for (std::size_t s = 0; s < vertices.size(); ++s) {
    const Vec3 offset = centres[s] + ocean;
    // Vertices are local to their square, so the offset is added only for the lookup and just y is
    // written back.
    for (Vec3& v : vertices[s]) v.y = WaterController::GetWaveYPos(v + offset, secondsSinceStart);
  }
}

// With resolution 5, a boat at x 12 gives 10, 13 gives 15, and 12.5 gives 10, because 2.5 rounds
// to the even 2.
Vec3 EndlessWaterSquare::MoveWaterToBoat(Vec3 boat, Vec3 ocean, float resolution) {
  // std::nearbyint rounds in the default mode: to nearest, halves to even.
  const float x = resolution * std::nearbyint(boat.x / resolution);
  const float z = resolution * std::nearbyint(boat.z / resolution);
  return Vec3(x, ocean.y, z);
}

void EndlessWaterSquare::OnStart() {
  if (!waterSqrObj) return;
  AddSquare({}, 0, innerSquareResolution);
  for (int i = -1; i <= 1; ++i) {
    for (int j = -1; j <= 1; ++j) {
      if (i == 0 && j == 0) continue;
      // With squareWidth 800 the centre square spans −400 to 400 and its neighbour 400 to 1200, so
      // their edges meet.
      AddSquare(Vec3(squareWidth * static_cast<float>(i), 0, squareWidth * static_cast<float>(j)),
                -0.5f, outerSquareResolution);
    }
  }
  secondsSinceStart = static_cast<float>(world().Time());
  if (boatObj) boatPos = boatObj->transform.Position();
  QueueHeights();
  StartSequence([this]() { return UploadHeights(); });
}

void EndlessWaterSquare::AddSquare(Vec3 offset, float height, float spacing) {
  const Vec3 sea = transform().Position();
  Object& square = world().Spawn(waterSqrObj, sea, transform().Rotation());
  square.SetActive(true);
  square.transform.SetPosition(Vec3(sea.x + offset.x, height, sea.z + offset.z));
  // The parent must be set before the WaterSquare is made, because its constructor reads the local
  // position.
  square.transform.SetParent(&object());
  waterSquares.emplace_back(square, squareWidth, spacing);
}

void EndlessWaterSquare::OnFrame() {
  if (!boatObj) return;
  boatPos = boatObj->transform.Position();
  oceanPos = MoveWaterToBoat(boatPos, oceanPos, innerSquareResolution);
  transform().SetPosition(oceanPos);
  secondsSinceStart = static_cast<float>(world().Time());
}

void EndlessWaterSquare::QueueHeights() {
  auto job = std::make_shared<SeaHeights>();
  job->boatPos = boatPos;
  job->oceanPos = oceanPos;
  job->secondsSinceStart = secondsSinceStart;
  job->resolution = innerSquareResolution;
  for (WaterSquare& square : waterSquares) {
    job->centres.push_back(square.centerPos);
    // The vertices are moved out, so the squares hold no usable heights until the completion moves
    // them back; Upload must not run in between.
    job->vertices.push_back(std::move(square.vertices));
  }
  world().GetService<JobPool>().ScheduleFor(
      *this, [job] { job->Compute(); },
      [this, job] {
        for (std::size_t s = 0; s < waterSquares.size(); ++s)
          waterSquares[s].vertices = std::move(job->vertices[s]);
        hasThreadUpdatedWater = true;
      });
}

Sequence EndlessWaterSquare::UploadHeights() {
  for (;;) {
    if (hasThreadUpdatedWater) {
      transform().SetPosition(oceanPos);
      for (WaterSquare& square : waterSquares) square.Upload();
      // Cleared before the next job is queued, so that only that job's completion can set it
      // again.
      hasThreadUpdatedWater = false;
      QueueHeights();
    }
    co_await Wait(3 * world().DeltaTime());
  }
}

void EndlessWaterSquare::Reflect(Reflector& r) {
  r.Field("boatObj", boatObj);
}

}  // namespace roam
