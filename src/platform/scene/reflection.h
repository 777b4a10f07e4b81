#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/math/vec3.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace roam::platform {

class World;

// A value as scenarios, traces and tools see it. References read as the target object's
// name (empty for none).
using Value = std::variant<bool, int, float, Vec3, std::string>;
enum class ValueKind { Bool, Int, Float, Vec3, Text, Reference };

std::string ValueToText(const Value& value);

struct Property {
  std::string name;
  ValueKind kind;
  std::function<Value()> get;
  // Returns false with a reason when the value has the wrong type or cannot be resolved.
  std::function<bool(const Value&, std::string& error)> set;
};

struct Operation {
  std::string name;
  std::function<void()> call;
};

// Collects the public fields and argument-free operations a component offers under their
// own names. Components list them in `Reflect`; the world asks for them by name.
class Reflector {
 public:
  explicit Reflector(World* world) : world_(world) {}

  void Field(std::string_view name, bool& field);
  void Field(std::string_view name, int& field);
  void Field(std::string_view name, float& field);
  void Field(std::string_view name, Vec3& field);
  void Field(std::string_view name, std::string& field);
  template <class T>
  void Field(std::string_view name, Ref<T>& field);
  // A field whose owner is told after each write through the reflector.
  template <class T>
  void Field(std::string_view name, T& field, std::function<void()> changed) {
    Field(name, field);
    auto set = std::move(properties_.back().set);
    properties_.back().set = [set = std::move(set), changed = std::move(changed)](
                                 const Value& value, std::string& error) {
      if (!set(value, error)) return false;
      changed();
      return true;
    };
  }
  // A value behind a getter and setter, for state that needs work on change.
  void Computed(std::string_view name, ValueKind kind, std::function<Value()> get,
                std::function<bool(const Value&, std::string&)> set);
  // A number behind a getter and setter; an integer is taken as the same number.
  void Number(std::string_view name, std::function<float()> get, std::function<void(float)> set);
  // An enumeration as its number, 0 .. count - 1 (others are clamped into that range).
  template <class E>
  void Enum(std::string_view name, E& field, int count);
  void ReadOnly(std::string_view name, ValueKind kind, std::function<Value()> get);
  // A field scenarios read but never write, in one line: `r.ReadOnly("Speed", speed)`.
  template <class T>
  requires(std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
           std::is_same_v<T, Vec3> ||
           std::is_same_v<T, std::string>) void ReadOnly(std::string_view name, const T& field) {
    ReadOnly(name, KindOf<T>(), [&field]() -> Value { return field; });
  }
  void Call(std::string_view name, std::function<void()> operation);

  const std::vector<Property>& Properties() const { return properties_; }
  const std::vector<Operation>& Operations() const { return operations_; }
  const Property* FindProperty(std::string_view name) const;
  const Operation* FindOperation(std::string_view name) const;

 private:
  template <class T>
  static constexpr ValueKind KindOf() {
    if constexpr (std::is_same_v<T, bool>) return ValueKind::Bool;
    if constexpr (std::is_same_v<T, int>) return ValueKind::Int;
    if constexpr (std::is_same_v<T, float>) return ValueKind::Float;
    if constexpr (std::is_same_v<T, Vec3>) return ValueKind::Vec3;
    return ValueKind::Text;
  }
  Object* ResolveObject(const std::string& name, std::string& error) const;

  World* world_;
  std::vector<Property> properties_;
  std::vector<Operation> operations_;
};

// Everything a component offers by name: its "enabled" flag, then what it reflects.
Reflector Describe(Component& component);

template <class T>
void Reflector::Field(std::string_view name, Ref<T>& field) {
  Computed(
      name, ValueKind::Reference,
      [&field]() -> Value {
        T* target = field.Get();
        if (!target) return std::string();
        if constexpr (std::is_same_v<T, Object>) {
          return target->name;
        } else {
          return target->object().name;
        }
      },
      [this, &field](const Value& value, std::string& error) {
        const auto* text = std::get_if<std::string>(&value);
        if (!text) {
          error = "expected an object name";
          return false;
        }
        if (text->empty()) {
          field.Reset();
          return true;
        }
        Object* object = ResolveObject(*text, error);
        if (!object) return false;
        if constexpr (std::is_same_v<T, Object>) {
          field = object;
        } else {
          T* component = object->GetComponent<T>();
          if (!component) {
            error = "object '" + *text + "' has no such component";
            return false;
          }
          field = component;
        }
        return true;
      });
}

template <class E>
void Reflector::Enum(std::string_view name, E& field, int count) {
  Number(
      name, [&field] { return static_cast<float>(field); },
      [&field, count](float v) {
        field = static_cast<E>(std::clamp(static_cast<int>(v), 0, count - 1));
      });
}

}  // namespace roam::platform
