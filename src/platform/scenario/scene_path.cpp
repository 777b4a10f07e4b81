/*
 * Turns a text path into a read, a write or a call on a running world. Parse only splits the text
 * and settles its kind; objects and components are looked up by name again on each use, so a path
 * keeps no pointers into the scene. Component members go from object to component to its reflected
 * members, while attributes stop at the object. Failures are reported by a false or null return
 * with the reason in error.
 */
#include "platform/scenario/scene_path.h"

#include <algorithm>
#include <array>

#include "platform/physics/rigid_body.h"
#include "platform/scenario/state_checksum.h"
#include "platform/scene/component_types.h"
#include "platform/scene/world.h"

namespace roam::platform {
namespace {

// Read and Write treat whatever is left after position, euler, active and layer as velocity, so a
// name added here needs its own branch in both.
constexpr std::array<std::string_view, 5> kAttributes = {"position", "euler", "velocity", "active",
                                                         "layer"};

bool ReadVec3(const Value& value, Vec3& out, std::string& error) {
  if (const auto* v = std::get_if<Vec3>(&value)) {
    out = *v;
    return true;
  }
  error = "expected [x, y, z]";
  return false;
}

bool IsAttribute(std::string_view name) {
  return std::find(kAttributes.begin(), kAttributes.end(), name) != kAttributes.end();
}

// "Car/Body.active" is the child's attribute unless "Body" is a component type: the last
// name of a child path is an object's as often as a component's.
bool NamesChildAttribute(std::string_view last) {
  // For "Body.active" the dot splits off "active", an attribute, and the answer is true as long as
  // no component type is called Body. "Engine.power" is false whatever Engine is, since power is
  // no attribute.
  const auto dot = last.find('.');
  return dot != std::string_view::npos && IsAttribute(last.substr(dot + 1)) &&
         !ComponentTypes::Find(last.substr(0, dot));
}

}  // namespace

bool ScenePath::Parse(std::string_view text, ScenePath& out, std::string& error) {
  // Clears what an earlier parse left behind. After a failure, out may be partly filled and should
  // not be used.
  out = ScenePath();
  out.text_ = std::string(text);
  if (text == "state:checksum") {
    out.kind_ = Kind::StateChecksum;
    return true;
  }
  // Tested before any splitting, so a key may itself hold slashes and dots: "store:best/lap.1"
  // names the key "best/lap.1".
  if (text.starts_with("store:")) {
    out.kind_ = Kind::StoreKey;
    out.member_ = std::string(text.substr(6));
    if (out.member_.empty()) {
      error = "empty store key";
      return false;
    }
    return true;
  }
  std::string_view objectPart;
  // The last slash parts the component from the object: "Car/Body/Engine.power" gives the member
  // "Engine.power" and the object part "Car/Body".
  const auto slash = text.rfind('/');
  if (slash != std::string_view::npos && !NamesChildAttribute(text.substr(slash + 1))) {
    const std::string_view member = text.substr(slash + 1);
    const auto dot = member.find('.');
    // A dot must be there with text on both sides: "Engine", ".power" and "Engine." are all
    // refused.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == member.size()) {
      error = "expected OBJECT/Component.Field";
      return false;
    }
    out.kind_ = Kind::ComponentMember;
    out.component_ = std::string(member.substr(0, dot));
    out.member_ = std::string(member.substr(dot + 1));
    objectPart = text.substr(0, slash);
  } else {
    // The last dot counts here, so an object name may contain dots: "Wheel.2.position" is the
    // position of "Wheel.2".
    const auto dot = text.rfind('.');
    const std::string_view attribute =
        dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    if (!IsAttribute(attribute)) {
      error =
          "expected OBJECT/Component.Field, OBJECT.position, .euler, .velocity, .active, "
          ".layer, store:KEY or state:checksum";
      return false;
    }
    out.kind_ = Kind::ObjectAttribute;
    out.member_ = std::string(attribute);
    objectPart = text.substr(0, dot);
  }
  if (objectPart.empty() || objectPart == "#") {
    error = "missing object name";
    return false;
  }
  // The first slash ends the object's name and the rest is the child path: "Car/Body/Wheel"
  // becomes "Car" and "Body/Wheel". Without a slash, substr takes the whole text.
  const auto childSlash = objectPart.find('/');
  out.object_ = std::string(objectPart.substr(0, childSlash));
  if (childSlash != std::string_view::npos) {
    out.childPath_ = std::string(objectPart.substr(childSlash + 1));
  }
  return true;
}

Object* ScenePath::ResolveObject(World& world, std::string& error) const {
  Object* found = nullptr;
  if (object_.starts_with("#")) {
    const std::string_view tag = std::string_view(object_).substr(1);
    for (Object* o : world.Objects()) {
      // A tagged object without the child or the component is passed over instead of failing the
      // search, so a later object with the same tag can still match.
      if (o->tag != tag) continue;
      Object* target = childPath_.empty() ? o : o->FindChild(childPath_);
      if (!target) continue;
      if (kind_ != Kind::ComponentMember || target->FindComponent(component_)) {
        found = target;
        break;
      }
    }
    if (!found) {
      error = kind_ == Kind::ComponentMember
                  ? "no object tagged '" + std::string(tag) + "' carries " + component_
                  : "no object tagged '" + std::string(tag) + "'";
    }
    return found;
  }
  // A plain name gets one candidate: if that object lacks the child, no other object of the same
  // name is tried.
  found = world.FindAny(object_);
  if (found && !childPath_.empty()) found = found->FindChild(childPath_);
  if (!found) {
    error = "no object named '" + object_ + (childPath_.empty() ? "" : "/" + childPath_) + "'";
  }
  return found;
}

Component* ScenePath::ResolveComponent(World& world, std::string& error) const {
  Object* object = ResolveObject(world, error);
  if (!object) return nullptr;
  Component* component = object->FindComponent(component_);
  if (!component) {
    error = "object '" + object->name + "' has no component " + component_;
    // Tells a misspelt component type from a known type that this object does not carry.
    if (!ComponentTypes::Find(component_)) error += " (no component type of that name)";
  }
  return component;
}

std::optional<Reflector> ScenePath::Members(World& world, std::string& error) const {
  Component* component = ResolveComponent(world, error);
  if (!component) return std::nullopt;
  return Describe(*component);
}

const Property* ScenePath::Field(const Reflector& members, std::string& error) const {
  const Property* property = members.FindProperty(member_);
  if (!property) error = component_ + " has no field " + member_;
  return property;
}

bool ScenePath::Read(World& world, Value& out, std::string& error) const {
  if (kind_ == Kind::StateChecksum) {
    out = StateChecksumText(world);
    return true;
  }
  if (kind_ == Kind::StoreKey) {
    // Each key reads in the kind it was written; an absent key reads as the integer 0.
    const Store& store = world.store();
    out = store.HoldsFloat(member_) ? Value(store.GetFloat(member_)) : Value(store.GetInt(member_));
    return true;
  }
  if (kind_ == Kind::ComponentMember) {
    // The property comes out of this Reflector, so the Reflector is held in a local for as long as
    // the property is used. When Members fails, error already has its reason and Field is skipped.
    const auto members = Members(world, error);
    const Property* property = members ? Field(*members, error) : nullptr;
    if (!property) return false;
    out = property->get();
    return true;
  }
  Object* object = ResolveObject(world, error);
  if (!object) return false;
  if (member_ == "position") {
    out = object->transform.Position();
  } else if (member_ == "euler") {
    out = object->transform.EulerAngles();
  } else if (member_ == "active") {
    out = object->ActiveSelf();
  } else if (member_ == "layer") {
    out = object->Layer();
  } else {
    // Velocity is what remains, and it belongs to the rigid body, so an object without one fails.
    RigidBody* body = object->GetComponent<RigidBody>();
    if (!body) {
      error = "object '" + object->name + "' has no rigid body";
      return false;
    }
    out = body->Velocity();
  }
  return true;
}

// Values are matched by exact type, with no conversion here: an int is refused for "active", and a
// float for "layer".
bool ScenePath::Write(World& world, const Value& value, std::string& error) const {
  if (kind_ == Kind::StateChecksum) {
    error = "state:checksum is read only";
    return false;
  }
  if (kind_ == Kind::StoreKey) {
    // The value's type becomes the key's kind, which Read later asks the store for through
    // HoldsFloat. A bool is refused.
    if (const auto* i = std::get_if<int>(&value)) {
      world.store().SetInt(member_, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
      world.store().SetFloat(member_, *f);
    } else {
      error = "a store key holds a number";
      return false;
    }
    return true;
  }
  if (kind_ == Kind::ComponentMember) {
    const auto members = Members(world, error);
    const Property* property = members ? Field(*members, error) : nullptr;
    if (!property) return false;
    if (!property->set(value, error)) {
      error = text_ + ": " + error;
      return false;
    }
    return true;
  }
  Object* object = ResolveObject(world, error);
  if (!object) return false;
  Vec3 v;
  // The three vector attributes share this check, made before anything is changed; "active" and
  // "layer" test their values in their own branches.
  if (member_ == "position" || member_ == "euler" || member_ == "velocity") {
    if (!ReadVec3(value, v, error)) return false;
  }
  if (member_ == "position") {
    object->transform.SetPosition(v);
  } else if (member_ == "euler") {
    object->transform.SetEulerAngles(v);
  } else if (member_ == "active") {
    const auto* b = std::get_if<bool>(&value);
    if (!b) {
      error = "expected true or false";
      return false;
    }
    object->SetActive(*b);
  } else if (member_ == "layer") {
    const auto* i = std::get_if<int>(&value);
    // Both ends are allowed: 0 and 31 pass, -1 and 32 fail.
    if (!i || *i < 0 || *i > 31) {
      error = "expected a layer number 0..31";
      return false;
    }
    object->SetLayer(*i);
  } else {
    RigidBody* body = object->GetComponent<RigidBody>();
    if (!body) {
      error = "object '" + object->name + "' has no rigid body";
      return false;
    }
    body->SetVelocity(v);
  }
  return true;
}

// Only a component member can name an operation. Operations take no arguments and hand nothing
// back, so true means that the operation was found and called.
bool ScenePath::Call(World& world, std::string& error) const {
  if (kind_ != Kind::ComponentMember) {
    error = "expected OBJECT/Component.Operation";
    return false;
  }
  const auto members = Members(world, error);
  if (!members) return false;
  const Operation* operation = members->FindOperation(member_);
  if (!operation) {
    error = component_ + " has no operation " + member_;
    return false;
  }
  operation->call();
  return true;
}

}  // namespace roam::platform
