#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/scene/service.h"

namespace roam::platform {

class World;

// The sound clips the game knows, by name, with their lengths. A clip nobody registered
// lasts `defaultLength` (1 s), so any name plays.
class AudioClips : public Service {
 public:
  explicit AudioClips(World& world) : world_(&world) {}

  float defaultLength = 1;

  // A length of 0 or less is refused (the clip keeps its old length, or the default).
  void Register(std::string name, float lengthSeconds);
  bool Has(std::string_view name) const;
  float Length(std::string_view name) const;

  World& world() const { return *world_; }

 private:
  World* world_;
  std::map<std::string, float, std::less<>> lengths_;
};

}  // namespace roam::platform
