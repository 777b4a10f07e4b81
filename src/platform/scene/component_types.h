#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace roam::platform {

class Component;
class Object;

// Every component type by name, with a way to add one to an object. Types enter the
// list through ROAM_COMPONENT when their code is linked in.
class ComponentTypes {
 public:
  using Factory = std::function<Component&(Object&)>;
  static bool Register(std::string_view name, Factory factory);
  // Null for an unknown name; the factory itself is empty for types that cannot be made
  // without arguments.
  static const Factory* Find(std::string_view name);
  static std::vector<std::string> Names();
};

// Defined in object.h, where objects are complete.
template <class T>
Component& AddComponentOfType(Object& object);

template <class T>
ComponentTypes::Factory FactoryOf() {
  // Types that need constructor arguments are known by name but not made by name.
  if constexpr (std::is_default_constructible_v<T>) {
    return &AddComponentOfType<T>;
  } else {
    return nullptr;
  }
}

template <class T>
struct ComponentTypeRegistration {
  static inline const bool registered = ComponentTypes::Register(T::kTypeName, FactoryOf<T>());
};

}  // namespace roam::platform
