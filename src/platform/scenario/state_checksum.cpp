/*
 * Folds the rigid bodies and then the store into one running 64-bit hash, which can also be given
 * as text. The hash depends on order, so bodies and keys must be visited in the same order for two
 * runs to agree.
 */
#include "platform/scenario/state_checksum.h"

#include <cstdio>
#include <string_view>

#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"

namespace roam::platform {

namespace {

// FNV-1a, 64 bits: simple, and the same on every machine.
class Fnv {
 public:
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 0x100000001b3ull;
  }
  void Text(std::string_view text) {
    Bytes(text.data(), text.size());
    Bytes("", 1);  // a separator, so "ab"+"c" differs from "a"+"bc"
  }
  template <class T>
  void Value(T v) {
    // Hashes the raw bytes, so 0.0f and -0.0f count as different. A type with padding must not be
    // passed, as its padding bytes are unspecified.
    Bytes(&v, sizeof v);
  }
  std::uint64_t Hash() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

std::uint64_t StateChecksum(World& world) {
  Fnv fnv;
  for (const RigidBody* body : world.FindComponents<RigidBody>()) {
    const Transform& t = body->transform();
    const Vec3 p = t.Position();
    const Quat q = t.Rotation();
    fnv.Text(body->object().name);
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) fnv.Value(f);
  }
  const Store& store = world.store();
  for (const std::string& key : store.Keys()) {
    fnv.Text(key);
    if (store.HoldsFloat(key)) {
      // The kind goes in first because int 0 and float 0.0f have the same zero bytes.
      fnv.Value('f');
      fnv.Value(store.GetFloat(key));
    } else {
      fnv.Value('i');
      fnv.Value(store.GetInt(key));
    }
  }
  return fnv.Hash();
}

std::string StateChecksumText(World& world) {
  // Sixteen digits and the closing null; short hashes are padded with zeros.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx",
                static_cast<unsigned long long>(StateChecksum(world)));
  return text;
}

}  // namespace roam::platform
