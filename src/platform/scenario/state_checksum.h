#pragma once

#include <cstdint>
#include <string>

namespace roam::platform {

class World;

// A fingerprint of what a replay must reproduce exactly: the pose of every rigid body (in
// creation order, with its object's name) and every store key with its kind and value, to
// the bit. Two runs that agree on it every frame went the same way.
std::uint64_t StateChecksum(World& world);
// The same as 16 hexadecimal digits, as scenarios read it ("state:checksum").
std::string StateChecksumText(World& world);

}  // namespace roam::platform
