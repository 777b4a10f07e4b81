/*
 * Turns a component's fields and operations into named entries that tools can read, write and call
 * without knowing its type. Describe builds a reflector, adds the enabled flag and lets the
 * component list the rest; the value forms of Field, Number and ReadOnly all end in Computed,
 * which stores a getter and a setter. The closures refer to the component's live fields, so a
 * reflector must not be used after its component is gone. Setters report a wrong type through
 * their return value and an error text.
 */
#include "platform/scene/reflection.h"

#include <cmath>

#include "platform/math/number_format.h"
#include "platform/scene/world.h"

namespace roam::platform {
namespace {

// Takes the value only if it holds exactly a T, without conversion: the integer 1 is refused for a
// bool. On failure `out` keeps its old value.
template <class T>
bool Expect(const Value& value, T& out, std::string& error, std::string_view kind) {
  if (const auto* v = std::get_if<T>(&value)) {
    out = *v;
    return true;
  }
  error = "expected " + std::string(kind);
  return false;
}

}  // namespace

std::string ValueToText(const Value& value) {
  struct Visitor {
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(int v) const { return FormatInt(v); }
    std::string operator()(float v) const { return FormatGeneral(v); }
    std::string operator()(Vec3 v) const {
      return "[" + FormatGeneral(v.x) + ", " + FormatGeneral(v.y) + ", " + FormatGeneral(v.z) + "]";
    }
    // The quotes tell the text "5" from the number 5.
    std::string operator()(const std::string& v) const { return "\"" + v + "\""; }
  };
  return std::visit(Visitor{}, value);
}

void Reflector::Field(std::string_view name, bool& field) {
  // The field is captured by reference, so each read gives its current value.
  Computed(
      name, ValueKind::Bool, [&field]() -> Value { return field; },
      [&field](const Value& v, std::string& error) {
        return Expect(v, field, error, "true or false");
      });
}

void Reflector::Field(std::string_view name, int& field) {
  Computed(
      name, ValueKind::Int, [&field]() -> Value { return field; },
      [&field](const Value& v, std::string& error) {
        // A whole float is accepted for an integer field, as people write 5.0 for 5.
        if (const auto* f = std::get_if<float>(&v); f && std::floor(*f) == *f) {
          field = static_cast<int>(*f);
          return true;
        }
        return Expect(v, field, error, "an integer");
      });
}

void Reflector::Field(std::string_view name, float& field) {
  Computed(
      name, ValueKind::Float, [&field]() -> Value { return field; },
      [&field](const Value& v, std::string& error) {
        // Integers need this step because Expect does not convert: 5 would otherwise be refused
        // for a float field.
        if (const auto* i = std::get_if<int>(&v)) {
          field = static_cast<float>(*i);
          return true;
        }
        return Expect(v, field, error, "a number");
      });
}

void Reflector::Field(std::string_view name, Vec3& field) {
  Computed(
      name, ValueKind::Vec3, [&field]() -> Value { return field; },
      [&field](const Value& v, std::string& error) {
        return Expect(v, field, error, "[x, y, z]");
      });
}

void Reflector::Field(std::string_view name, std::string& field) {
  Computed(
      name, ValueKind::Text, [&field]() -> Value { return field; },
      [&field](const Value& v, std::string& error) { return Expect(v, field, error, "text"); });
}

void Reflector::Computed(std::string_view name, ValueKind kind, std::function<Value()> get,
                         std::function<bool(const Value&, std::string&)> set) {
  // Names are not checked for duplicates; a lookup finds the earliest entry.
  properties_.push_back({std::string(name), kind, std::move(get), std::move(set)});
}

// The setter given here cannot refuse a number; only a value of another type fails. Limits such as
// Enum's clamping belong inside `set`.
void Reflector::Number(std::string_view name, std::function<float()> get,
                       std::function<void(float)> set) {
  Computed(
      name, ValueKind::Float, [get = std::move(get)]() -> Value { return get(); },
      [set = std::move(set)](const Value& value, std::string& error) {
        if (const auto* f = std::get_if<float>(&value)) {
          set(*f);
          return true;
        }
        if (const auto* i = std::get_if<int>(&value)) {
          set(static_cast<float>(*i));
          return true;
        }
        error = "expected a number";
        return false;
      });
}

void Reflector::ReadOnly(std::string_view name, ValueKind kind, std::function<Value()> get) {
  // Refuses a write of any type and leaves the state alone.
  Computed(name, kind, std::move(get), [](const Value&, std::string& error) {
    error = "read-only";
    return false;
  });
}

void Reflector::Call(std::string_view name, std::function<void()> operation) {
  operations_.push_back({std::string(name), std::move(operation)});
}

// The pointer leads into the list of properties, so adding another property may invalidate it.
const Property* Reflector::FindProperty(std::string_view name) const {
  for (const auto& p : properties_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

const Operation* Reflector::FindOperation(std::string_view name) const {
  for (const auto& o : operations_) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

Object* Reflector::ResolveObject(const std::string& name, std::string& error) const {
  // Without a world no name can be resolved, and the caller gets the same error as for an unknown
  // name.
  Object* object = world_ ? world_->FindAny(name) : nullptr;
  if (!object) error = "no object named '" + name + "'";
  return object;
}

Reflector Describe(Component& component) {
  Reflector reflector(&component.world());
  // Added before the component's own entries, so FindProperty("enabled") gives this one even if
  // the component lists the same name.
  reflector.Computed(
      "enabled", ValueKind::Bool, [&component]() -> Value { return component.Enabled(); },
      [&component](const Value& v, std::string& error) {
        // Read into a local first, so that the change goes through SetEnabled rather than straight
        // into a flag.
        bool enabled = false;
        if (!Expect(v, enabled, error, "true or false")) return false;
        component.SetEnabled(enabled);
        return true;
      });
  component.Reflect(reflector);
  return reflector;
}

}  // namespace roam::platform
