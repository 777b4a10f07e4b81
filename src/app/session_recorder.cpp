/*
 * Records a session as JSON by comparing its end with its beginning. The constructor keeps the
 * starting store and the poses of the bodies, Applied appends steps in the order they are called,
 * and Finish adds a last step that expects whatever differs by then. The recorder holds a
 * reference to the world, which therefore has to outlive it.
 */
#include "app/session_recorder.h"

#include <fstream>
#include <set>
#include <vector>

#include "platform/physics/rigid_body.h"
#include "platform/scenario/scenario_player.h"
#include "platform/scenario/state_checksum.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;
using json = nlohmann::ordered_json;

namespace {

json StoreValue(const Store& store, const std::string& key) {
  if (store.HoldsFloat(key)) return static_cast<double>(store.GetFloat(key));
  return store.GetInt(key);
}

// Objects a path can name: active, and alone in having their name.
std::map<std::string, Object*> NameableBodies(World& world) {
  std::map<std::string, int> counts;
  // Counts all objects, not only those with a body: a body named "Crate" beside a bodiless "Crate"
  // gives 2 and is left out, since the name would not say which one is meant.
  for (Object* o : world.Objects()) ++counts[o->name];
  std::map<std::string, Object*> bodies;
  for (RigidBody* body : world.FindComponents<RigidBody>()) {
    Object& o = body->object();
    if (counts[o.name] == 1) bodies[o.name] = &o;
  }
  return bodies;
}

}  // namespace

SessionRecorder::SessionRecorder(World& world, std::string worldName, bool startsAtLoading,
                                 float frameDt)
    : world_(world) {
  const Device& device = world.device();
  head_["world"] = std::move(worldName);
  head_["start"] = startsAtLoading ? "loading" : "world";
  head_["device"] = std::string(DeviceTypeName(device.type));
  head_["screen"] = json::array({device.screenWidth, device.screenHeight});
  head_["frame_dt"] = frameDt;
  const Store& store = world.store();
  for (const std::string& key : store.Keys()) initialStore_[key] = StoreValue(store, key);
  for (const auto& [name, object] : NameableBodies(world)) {
    initialPoses_[name] = {object->transform.Position(), object->transform.EulerAngles()};
  }
}

void SessionRecorder::Applied(const Scenario::Step& step, double now) {
  json line;
  line["at"] = now;
  line[std::string(Scenario::ActionName(step.action))] = step.body;
  steps_.push_back(std::move(line));
}

// Works on copies of the header and the steps, so it can be called more than once without an
// earlier final step staying in the recording.
json SessionRecorder::Finish(double now) const {
  json file = head_;
  file["store"] = initialStore_;
  file["until"] = now;
  json steps = steps_;
  json expect;
  expect["state:checksum"] = StateChecksumText(world_);
  for (const auto& [name, object] : NameableBodies(world_)) {
    const Vec3 position = object->transform.Position();
    const Vec3 euler = object->transform.EulerAngles();
    const auto before = initialPoses_.find(name);
    // The comparison is exact, so the smallest movement is written down. A body with no starting
    // pose, such as one created during play, is expected in any case.
    if (before != initialPoses_.end() && before->second.position == position &&
        before->second.euler == euler) {
      continue;
    }
    expect[name + ".position"] = ValueToJson(position);
    expect[name + ".euler"] = ValueToJson(euler);
  }
  const Store& store = world_.store();
  const std::vector<std::string> keys = store.Keys();
  for (const std::string& key : keys) {
    const json value = StoreValue(store, key);
    // The `contains` test has to come first: reading a missing key from a const JSON object is not
    // allowed.
    if (!initialStore_.contains(key) || initialStore_[key] != value) expect["store:" + key] = value;
  }
  const std::set<std::string> present(keys.begin(), keys.end());
  for (const auto& [key, value] : initialStore_.items()) {
    if (!present.contains(key)) expect["store:" + key] = 0;  // gone since (progress reset)
  }
  // Each inner pair begins with a string, so the braces become a JSON object and not an array. It
  // shares its time with "until", and goes last so that all recorded steps precede the check.
  steps.push_back({{"at", now}, {"expect", expect}});
  file["steps"] = std::move(steps);
  return file;
}

bool SessionRecorder::Save(const std::string& path, double now) const {
  std::ofstream out(path);
  out << Finish(now).dump(1) << '\n';
  return static_cast<bool>(out);
}

}  // namespace roam
