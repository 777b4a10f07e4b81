/*
 * Holds a table of presets and an index into it; SetQualityLevel keeps that index valid for
 * Current().
 */
#include "platform/render/quality_settings.h"

#include "platform/math/mathf.h"
#include "platform/scene/reflection.h"

namespace roam::platform {

// Each row follows the field order of QualityLevel. The number of rows must equal kLevelCount,
// because the clamp relies on it.
QualitySettings::QualitySettings(World& world)
    : world_(&world),
      levels_{
          {"Very Low", 0, 0, 0.3f, 0}, {"Low", 20, 0, 0.4f, 0},        {"Medium", 40, 0, 0.7f, 1},
          {"High", 70, 2, 1.0f, 2},    {"Very High", 100, 4, 1.5f, 3}, {"Ultra", 150, 8, 2.0f, 4},
      } {}

void QualitySettings::SetQualityLevel(int level) {
  level_ = Clamp(level, 0, kLevelCount - 1);
}

std::vector<std::string> QualitySettings::Names() const {
  std::vector<std::string> names;
  for (const auto& level : levels_) names.push_back(level.name);
  return names;
}

void QualitySettings::Reflect(Reflector& reflector) {
  reflector.Computed(
      "level", ValueKind::Int, [this]() -> Value { return level_; },
      [this](const Value& value, std::string& error) {
        if (const auto* i = std::get_if<int>(&value)) {
          // An integer out of range is clamped, not refused: writing 9 selects level 5 and reports
          // success.
          SetQualityLevel(*i);
          return true;
        }
        error = "expected an integer";
        return false;
      });
  reflector.ReadOnly("name", ValueKind::Text, [this]() -> Value { return Current().name; });
}

}  // namespace roam::platform
