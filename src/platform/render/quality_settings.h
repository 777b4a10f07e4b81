#pragma once

#include <string>
#include <vector>

#include "platform/scene/service.h"

namespace roam::platform {

class World;
class Reflector;

// What one quality level sets for drawing.
struct QualityLevel {
  std::string name;
  float shadowDistance = 0;  // metres; 0 = no shadows
  int antiAliasing = 0;      // samples: 0, 2, 4 or 8
  float lodBias = 1;         // detail distance multiplier
  int pixelLightCount = 0;
};

// The six quality levels, 0 (fastest) to 5 (best), and the one in use (default 3).
class QualitySettings : public Service {
 public:
  explicit QualitySettings(World& world);

  static constexpr int kLevelCount = 6;

  int GetQualityLevel() const { return level_; }
  // Clamped to 0..5.
  void SetQualityLevel(int level);
  const QualityLevel& Current() const { return levels_[static_cast<std::size_t>(level_)]; }
  const std::vector<QualityLevel>& Levels() const { return levels_; }
  std::vector<std::string> Names() const;

  // "level" (settable) and "name".
  void Reflect(Reflector& reflector);

 private:
  World* world_;
  std::vector<QualityLevel> levels_;
  int level_ = 3;
};

}  // namespace roam::platform
