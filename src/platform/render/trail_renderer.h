#pragma once

#include <vector>

#include "platform/math/vec3.h"
#include "platform/render/color.h"
#include "platform/scene/component.h"

namespace roam::platform {

class Reflector;

// A ribbon left behind a moving object. While emitting, a point is added whenever the
// object has moved `minVertexDistance` from the newest point; every point fades out
// `time` seconds after it was laid. Advanced by the EffectsSystem with the scaled delta.
class TrailRenderer : public Component {
  ROAM_COMPONENT(TrailRenderer)
 public:
  struct Point {
    Vec3 position;
    float age = 0;
  };

  bool emitting = true;
  float time = 5;  // seconds a point lasts
  float minVertexDistance = 0.1f;
  float startWidth = 1;  // at the object
  float endWidth = 0;    // at the oldest point
  Color startColor = Color::White();
  Color endColor = Color::White().WithAlpha(0);

  // Oldest first.
  const std::vector<Point>& Points() const { return points_; }
  int PositionCount() const { return static_cast<int>(points_.size()); }
  Vec3 GetPosition(int index) const;
  void Clear() { points_.clear(); }

  // Engine side.
  void Simulate(float dt);

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& reflector) override;

 private:
  std::vector<Point> points_;
};

}  // namespace roam::platform
