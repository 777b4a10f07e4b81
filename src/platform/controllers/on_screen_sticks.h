#pragma once

#include <string>
#include <string_view>

#include "platform/math/vec3.h"

namespace roam::platform {

class HelicopterController;
class Joystick;
class Object;
class World;

// The on-screen sticks the game finds by name under its interface root (the object that
// carries the canvas and the game manager):
//  - kMoveStickName: the left stick, walking on foot (its x and y are the move input);
//  - kLookStickName: the right stick, turning the camera;
//  - kPlaneDirectionsName: the flight sticks' holder, shown while flying. Inside it the
//    first stick, kFlightStickName, gives roll (x) and pitch (y), as the aeroplane reads
//    it; the second, kYawStickName, gives the helicopter's yaw (x).
// Each stick object carries a RectTransform, an Image (its base) and the Joystick, with a
// "Knob" child that shows the deflection.
inline constexpr std::string_view kMoveStickName = "MoveJoystick";
inline constexpr std::string_view kLookStickName = "LookJoystick";
inline constexpr std::string_view kPlaneDirectionsName = "PlaneDirections";
inline constexpr std::string_view kFlightStickName = "FlightJoystick";
inline constexpr std::string_view kYawStickName = "YawJoystick";

// One stick of `size` canvas units, placed at `anchor` of its parent (0,0 bottom-left ..
// 1,1 top-right) plus `offset`; full deflection at 40 % of the size from the centre.
Joystick& BuildJoystick(World& world, Object& parent, std::string name, Vec2 anchor, Vec2 offset,
                        float size = 240);

// Where a stick sits: `anchor` of its parent plus `offset`, `size` canvas units across.
struct StickPlace {
  Vec2 anchor;
  Vec2 offset;
  float size = 240;
};
// The places BuildOnScreenSticks gives them, for an interface with nothing else on it.
inline constexpr StickPlace kLookStickPlace{Vec2(1, 0), Vec2(-160, 160), 200};      // bottom-right
inline constexpr StickPlace kFlightStickPlace{Vec2(1, 0.5f), Vec2(-220, 60), 240};  // right
inline constexpr StickPlace kYawStickPlace{Vec2(0, 0.5f), Vec2(200, 60), 200};      // left

Joystick& BuildMoveStick(World& world, Object& parent);  // bottom-left
Joystick& BuildLookStick(World& world, Object& parent, StickPlace place = kLookStickPlace);

struct FlightSticks {
  Object* planeDirections = nullptr;
  Joystick* flight = nullptr;  // roll and pitch, right side
  Joystick* yaw = nullptr;     // yaw, left side
};
// A "PlaneDirections" object filling `parent`, holding the two flight sticks.
FlightSticks BuildPlaneDirections(World& world, Object& parent,
                                  StickPlace flight = kFlightStickPlace,
                                  StickPlace yaw = kYawStickPlace);

struct OnScreenSticks {
  Joystick* move = nullptr;
  Joystick* look = nullptr;
  FlightSticks flight;
};
// All of the above directly under `uiRoot` (which should carry the Canvas).
OnScreenSticks BuildOnScreenSticks(World& world, Object& uiRoot);

// Look-ups by name anywhere below `root` (inactive objects included); null when absent.
Joystick* FindStick(const Object& root, std::string_view name);
Joystick* FindMoveStick(const Object& uiRoot);
Joystick* FindLookStick(const Object& uiRoot);
// The first stick inside the flight sticks' holder: the aeroplane's roll and pitch.
Joystick* FindFlightStick(const Object& planeDirections);
Joystick* FindYawStick(const Object& planeDirections);

// Gives a helicopter the flight sticks inside `planeDirections`.
void WireFlightSticks(HelicopterController& helicopter, const Object& planeDirections);

}  // namespace roam::platform
