#pragma once

#include <vector>

#include "platform/jobs/job_pool.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/sequence.h"
#include "platform/scene/world.h"
#include "water/water_square.h"

namespace roam {

// The sea around a boat: a fine square under it and eight coarse ones round it, moved in
// whole steps of the fine spacing so the vertices stay put in the world as the boat goes.
// The vertex heights are worked out on the job pool, one job at a time, and uploaded on
// the game thread.
class EndlessWaterSquare : public platform::Component {
  ROAM_COMPONENT(EndlessWaterSquare)
 public:
  platform::Ref<platform::Object> boatObj;
  platform::Prefab waterSqrObj;  // one square: an object with a mesh filter

  // The sea's position for a boat at `boat`: x and z on the grid of `resolution`, halves to
  // the even step; y stays as the sea had it.
  static platform::Vec3 MoveWaterToBoat(platform::Vec3 boat, platform::Vec3 ocean,
                                        float resolution);

  // What one worker job reads and writes. It is handed over whole: the worker never sees
  // the component, and the component gets the vertices back in the job's completion.
  struct SeaHeights {
    platform::Vec3 boatPos;
    platform::Vec3 oceanPos;
    float secondsSinceStart = 0;
    float resolution = 0;
    std::vector<platform::Vec3> centres;  // one per square, then its vertices
    std::vector<std::vector<platform::Vec3>> vertices;

    // The worker's step: the sea snapped to the snapshot's boat, and every vertex's height.
    void Compute();
  };

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  void AddSquare(platform::Vec3 offset, float height, float spacing);
  void QueueHeights();
  platform::Sequence UploadHeights();

  float squareWidth = 800;
  float innerSquareResolution = 5;
  float outerSquareResolution = 25;
  std::vector<WaterSquare> waterSquares;  // the centre one first
  float secondsSinceStart = 0;
  platform::Vec3 boatPos;
  platform::Vec3 oceanPos;
  // Set when the worker's heights are back (its completion runs on the game thread), so
  // the squares' vertices are ours again until the next job is queued.
  bool hasThreadUpdatedWater = false;
};

}  // namespace roam
