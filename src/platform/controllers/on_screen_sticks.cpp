/*
 * Builds the stick widgets and finds them again by object name. The sticks are all made by
 * BuildJoystick, and the look-ups go through FindStick except for the flight stick, which is found
 * by its component. The name constants tie the two halves together, so a stick created under
 * another name is not found by FindMoveStick, FindLookStick or FindYawStick.
 */
#include "platform/controllers/on_screen_sticks.h"

#include "platform/controllers/helicopter_controller.h"
#include "platform/controllers/joystick_knob.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"

namespace roam::platform {
namespace {

// Depth first, with a parent tested before its children, so among objects of the same name the
// first in that order wins. The root itself can match.
const Object* FindByName(const Object& root, std::string_view name) {
  if (root.name == name) return &root;
  for (const Object* child : root.transform.Children()) {
    if (const Object* found = FindByName(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace

Joystick& BuildJoystick(World& world, Object& parent, std::string name, Vec2 anchor, Vec2 offset,
                        float size) {
  Object& base = world.CreateObject(std::move(name), &parent);
  base.AddComponent<RectTransform>().Place(anchor, Vec2(size, size), offset);
  Image& image = base.AddComponent<Image>();
  image.color = Color(1, 1, 1, 0.25f);
  Joystick& stick = base.AddComponent<Joystick>();
  // A size of 240 gives a radius of 96 units, and the knob below is made 96 units wide as well.
  stick.radius = size * 0.4f;
  stick.deadZone = 0.05f;

  Object& knob = world.CreateObject("Knob", &base);
  knob.AddComponent<RectTransform>().Place(Vec2(0.5f, 0.5f), Vec2(size * 0.4f, size * 0.4f));
  knob.AddComponent<Image>().color = Color(1, 1, 1, 0.6f);
  JoystickKnob& shown = knob.AddComponent<JoystickKnob>();
  shown.stick = &stick;
  // Sharing the radius puts the knob's centre exactly that far out when the stick reads 1.
  shown.travel = stick.radius;
  return stick;
}

Joystick& BuildMoveStick(World& world, Object& parent) {
  return BuildJoystick(world, parent, std::string(kMoveStickName), Vec2(0, 0), Vec2(190, 190));
}

Joystick& BuildLookStick(World& world, Object& parent, StickPlace place) {
  return BuildJoystick(world, parent, std::string(kLookStickName), place.anchor, place.offset,
                       place.size);
}

FlightSticks BuildPlaneDirections(World& world, Object& parent, StickPlace flight, StickPlace yaw) {
  FlightSticks sticks;
  Object& holder = world.CreateObject(std::string(kPlaneDirectionsName), &parent);
  holder.AddComponent<RectTransform>().Stretch();
  sticks.planeDirections = &holder;
  // The flight stick must be created before the yaw stick, because FindFlightStick takes the first
  // Joystick under the holder.
  sticks.flight = &BuildJoystick(world, holder, std::string(kFlightStickName), flight.anchor,
                                 flight.offset, flight.size);
  sticks.yaw =
      &BuildJoystick(world, holder, std::string(kYawStickName), yaw.anchor, yaw.offset, yaw.size);
  return sticks;
}

OnScreenSticks BuildOnScreenSticks(World& world, Object& uiRoot) {
  OnScreenSticks sticks;
  sticks.move = &BuildMoveStick(world, uiRoot);
  sticks.look = &BuildLookStick(world, uiRoot);
  sticks.flight = BuildPlaneDirections(world, uiRoot);
  return sticks;
}

Joystick* FindStick(const Object& root, std::string_view name) {
  const Object* found = FindByName(root, name);
  // The search stops at the first object of that name; if it carries no Joystick the result is
  // null, even when a later namesake has one.
  return found ? found->GetComponent<Joystick>() : nullptr;
}

Joystick* FindMoveStick(const Object& uiRoot) {
  return FindStick(uiRoot, kMoveStickName);
}

Joystick* FindLookStick(const Object& uiRoot) {
  return FindStick(uiRoot, kLookStickName);
}

Joystick* FindFlightStick(const Object& planeDirections) {
  // Passing true includes inactive objects, so the stick is found while its holder is hidden.
  return planeDirections.GetComponentInChildren<Joystick>(true);
}

Joystick* FindYawStick(const Object& planeDirections) {
  return FindStick(planeDirections, kYawStickName);
}

void WireFlightSticks(HelicopterController& helicopter, const Object& planeDirections) {
  // When a stick is missing the helicopter gets null here and flies that control from its axes or
  // keys.
  helicopter.TiltStick = FindFlightStick(planeDirections);
  helicopter.YawStick = FindYawStick(planeDirections);
}

}  // namespace roam::platform
