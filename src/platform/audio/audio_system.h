#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "platform/math/vec3.h"
#include "platform/scene/ref.h"
#include "platform/scene/service.h"

namespace roam::platform {

class World;
class AudioSource;

// One start of a sound, for tests and scenarios to read.
struct PlayRecord {
  double time = 0;     // game time
  std::string object;  // the source's object name
  std::string clip;
  bool oneShot = false;
  float volume = 1;
  float pitch = 1;
};

// What is audible right now, for the window's mixer.
struct Voice {
  Ref<AudioSource> source;
  std::string clip;
  float time = 0;  // seconds into the clip
  float gain = 1;  // volume × one-shot scale; 0 when muted
  float pitch = 1;
  bool loop = false;
  float lowPassCutoff = 0;  // Hz; 0 = no filter
  Vec3 position;
  float length = 1;  // of the clip, seconds
  float spatialBlend = 0;
  float minDistance = 1;
  float maxDistance = 500;
  bool oneShot = false;  // played over the source's own clip
};

// Advances every live audio source with the frame's scaled delta at the animation step
// (step 6) and keeps the history of sounds started.
class AudioSystem : public Service {
 public:
  explicit AudioSystem(World& world) : world_(&world) {}

  void AnimationUpdate(float dt) override;

  void Add(AudioSource& source);
  void Remove(AudioSource& source);

  // The most recent starts, oldest first (the last kHistory of them).
  static constexpr std::size_t kHistory = 1024;
  const std::deque<PlayRecord>& History() const { return history_; }
  long long TotalStarts() const { return totalStarts_; }
  // How many starts of a clip are in the history (on any source when object is empty).
  int CountStarts(const std::string& clip, const std::string& object = "") const;
  void Record(PlayRecord record);

  std::vector<Voice> Voices() const;

  World& world() const { return *world_; }

 private:
  World* world_;
  std::vector<Ref<AudioSource>> sources_;
  std::deque<PlayRecord> history_;
  long long totalStarts_ = 0;
};

}  // namespace roam::platform
