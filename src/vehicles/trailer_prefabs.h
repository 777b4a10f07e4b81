#pragma once

#include <string>

#include "platform/math/quat.h"
#include "platform/math/vec3.h"

namespace roam::platform {
class Object;
class World;
}  // namespace roam::platform

namespace roam {

enum class TrailerCargo { None, Lumber, Petrol };

// A two-wheeled trailer named `name` with its Trailer: the origin is the tip of its tongue
// (the hitch, 1 m above the ground, which a car's pull point meets), the body trails 6 m
// behind it to -z, and a stand under the tongue holds the front up while unhitched.
// Children: "Colliders" (body, stand and load), "WheelL"/"WheelR" (TheWheels 0 and 1),
// "HitchLimits" (the joint template, never taking hold) and, for a cargo trailer,
// "PriceDetailsDisplay", a world-space board over the load with "PriceText".
platform::Object& BuildTrailer(platform::World& world, const std::string& name,
                               platform::Vec3 position, platform::Quat rotation = {},
                               TrailerCargo cargo = TrailerCargo::None);

// How high a trailer's origin rides over the ground it stands on: a pick-up point for
// trailers stands this high above its ground.
inline constexpr float kTrailerHitchHeight = 1.0f;

}  // namespace roam
