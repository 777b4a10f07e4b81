#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/reflection.h"

namespace roam::platform {

class World;

// A path names something a scenario can read, write or call:
//   OBJECT/Component.Field     a reflected field (or operation) of a component
//   OBJECT.position|euler|velocity|active|layer   the object itself (velocity: its body)
//   store:KEY                  a store key (0 when absent)
//   state:checksum             the replay fingerprint of every body pose and the store
//                              (read only; see state_checksum.h)
// OBJECT is an object name, optionally followed by a child path ("Car/Body"), or "#tag":
// the first object with that tag that carries the named component.
class ScenePath {
 public:
  enum class Kind { ComponentMember, ObjectAttribute, StoreKey, StateChecksum };

  // Splits the text; false with a reason when it cannot be a path at all.
  static bool Parse(std::string_view text, ScenePath& out, std::string& error);

  bool Read(World& world, Value& out, std::string& error) const;
  // For store keys, `value` decides the kind: an int or a float.
  bool Write(World& world, const Value& value, std::string& error) const;
  bool Call(World& world, std::string& error) const;

  Kind kind() const { return kind_; }
  const std::string& text() const { return text_; }
  // The object the path starts from (for a #tag and a component member: the first tagged
  // object that carries the component).
  Object* ResolveObject(World& world, std::string& error) const;

 private:
  Component* ResolveComponent(World& world, std::string& error) const;
  // The named component's fields and operations, and the field the path names.
  std::optional<Reflector> Members(World& world, std::string& error) const;
  const Property* Field(const Reflector& members, std::string& error) const;

  Kind kind_ = Kind::StoreKey;
  std::string text_;
  std::string object_;     // name or #tag
  std::string childPath_;  // below the named object
  std::string component_;
  std::string member_;  // field, operation or attribute
};

}  // namespace roam::platform
