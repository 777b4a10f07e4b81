/*
 * Checks how a component's fields and actions are exposed by name, so that they can be read,
 * written and called without knowing its type. A component lists its members in Reflect, Describe
 * turns that into a Reflector, and the tests look entries up there and use their get, set and call
 * functions. These work on the live component, so a write shows in the member at once and a later
 * change to the member shows in the next read. A refused write returns false and puts its reason
 * in the caller's error string.
 */
#include "platform/scene/reflection.h"

#include <gtest/gtest.h>

#include "platform/scene/world.h"

namespace roam::platform {
namespace {

// One field of each kind that can be written, plus a reference to an object and one to a
// component. The count in presses is left out of Reflect, so it shows that Press really ran.
class Car : public Component {
  ROAM_COMPONENT(Car)
 public:
  bool InVehicle = false;
  int Health = 1000;
  float Speed = 0;
  Vec3 Offset;
  std::string Label;
  Ref<Object> TheTarget;
  Ref<Car> TheOther;
  int presses = 0;

  void Press() { ++presses; }
  void Reflect(Reflector& r) override {
    r.Field("InVehicle", InVehicle);
    r.Field("Health", Health);
    r.Field("Speed", Speed);
    r.Field("Offset", Offset);
    r.Field("Label", Label);
    r.Field("TheTarget", TheTarget);
    r.Field("TheOther", TheOther);
    // The lambda holds this, so the operation may be called only while the component exists.
    r.Call("Press", [this] { Press(); });
  }
};

TEST(ReflectionTest, FieldsReadAndWriteUnderTheirOwnNames) {
  World world;
  Car& car = world.CreateObject("DemoCar").AddComponent<Car>();
  Car& other = world.CreateObject("Other").AddComponent<Car>();
  Reflector r = Describe(car);
  std::string error;

  EXPECT_TRUE(r.FindProperty("Health")->set(Value(750), error));
  EXPECT_EQ(car.Health, 750);
  EXPECT_TRUE(r.FindProperty("Speed")->set(Value(3), error));  // an integer fits a float
  EXPECT_FLOAT_EQ(car.Speed, 3);
  EXPECT_TRUE(r.FindProperty("Offset")->set(Value(Vec3(1, 2, 3)), error));
  EXPECT_EQ(car.Offset, Vec3(1, 2, 3));
  // A reference is written as text: the name picks the object, and the Car on it becomes the
  // target. Reading gives the object's name back.
  EXPECT_TRUE(r.FindProperty("TheOther")->set(Value(std::string("Other")), error));
  EXPECT_EQ(car.TheOther.Get(), &other);
  EXPECT_EQ(std::get<std::string>(r.FindProperty("TheOther")->get()), "Other");
  // Car::Reflect never lists "enabled", yet Describe offers it for the component.
  EXPECT_TRUE(r.FindProperty("enabled")->set(Value(false), error));
  EXPECT_FALSE(car.Enabled());
  r.FindOperation("Press")->call();
  EXPECT_EQ(car.presses, 1);
  EXPECT_EQ(r.FindProperty("Nope"), nullptr);
}

// Read-only fields in one line each: they read what the field holds now, of the field's
// own kind, and refuse writes.
class Gauge : public Component {
  ROAM_COMPONENT(Gauge)
 public:
  bool IsRunning = false;
  int Gear = 1;
  float BodySpeed = 0;
  Vec3 Velocity;
  std::string Status = "idle";
  void Reflect(Reflector& r) override {
    r.ReadOnly("IsRunning", IsRunning);
    r.ReadOnly("Gear", Gear);
    r.ReadOnly("BodySpeed", BodySpeed);
    r.ReadOnly("Velocity", Velocity);
    r.ReadOnly("Status", Status);
  }
};

TEST(ReflectionTest, ReadOnlyFieldsInOneLine) {
  World world;
  Gauge& gauge = world.CreateObject("Gauge").AddComponent<Gauge>();
  // Described before the fields change, so the reads below pass only if they fetch current values,
  // such as Gear 3 rather than its initial 1.
  const Reflector r = Describe(gauge);
  gauge.IsRunning = true;
  gauge.Gear = 3;
  gauge.BodySpeed = 12.5f;
  gauge.Velocity = Vec3(0, 0, 12.5f);
  gauge.Status = "racing";
  struct Case {
    const char* name;
    ValueKind kind;
    Value value;
  };
  for (const Case& c : {Case{"IsRunning", ValueKind::Bool, true}, Case{"Gear", ValueKind::Int, 3},
                        Case{"BodySpeed", ValueKind::Float, 12.5f},
                        Case{"Velocity", ValueKind::Vec3, Vec3(0, 0, 12.5f)},
                        Case{"Status", ValueKind::Text, std::string("racing")}}) {
    const Property* p = r.FindProperty(c.name);
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_EQ(p->kind, c.kind) << c.name;
    EXPECT_EQ(p->get(), c.value) << c.name;
    // Fresh for each case, so the text checked below cannot be left over from an earlier refusal.
    std::string error;
    EXPECT_FALSE(p->set(c.value, error)) << c.name;
    EXPECT_EQ(error, "read-only");
  }
}

TEST(ReflectionTest, WrongTypesAndUnknownTargetsAreRefusedWithAReason) {
  World world;
  Car& car = world.CreateObject("DemoCar").AddComponent<Car>();
  world.CreateObject("Plain");
  Reflector r = Describe(car);
  struct Case {
    const char* field;
    Value value;
    const char* reason;
  };
  // Nothing is converted to fit: 2.5 is not cut to 2, and 1 does not count as true. The last two
  // differ in that no object is called Missing, while Plain exists but carries no Car.
  const Case cases[] = {
      {"Health", Value(std::string("lots")), "expected an integer"},
      {"Health", Value(2.5f), "expected an integer"},
      {"InVehicle", Value(1), "expected true or false"},
      {"TheTarget", Value(std::string("Missing")), "no object named 'Missing'"},
      {"TheOther", Value(std::string("Plain")), "object 'Plain' has no such component"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(r.FindProperty(c.field)->set(c.value, error)) << c.field;
    EXPECT_EQ(error, c.reason) << c.field;
  }
  EXPECT_EQ(car.Health, 1000);
}

TEST(ReflectionTest, NumbersBehindASetterTakeIntegersAndRefuseTheRest) {
  float stored = 0;
  int sets = 0;
  // Filled by hand instead of through Describe. Its callbacks capture stored and sets by
  // reference, so both are declared before it.
  Reflector r(nullptr);
  r.Number(
      "speed", [&] { return stored; },
      [&](float v) {
        stored = v;
        ++sets;
      });
  const Property* speed = r.FindProperty("speed");
  ASSERT_NE(speed, nullptr);
  EXPECT_EQ(speed->kind, ValueKind::Float);
  std::string error;
  EXPECT_TRUE(speed->set(Value(2.5f), error));
  EXPECT_EQ(std::get<float>(speed->get()), 2.5f);
  EXPECT_TRUE(speed->set(Value(3), error));
  EXPECT_EQ(stored, 3.0f);
  // C++ would turn true into 1.0 without complaint, so the bool has to be refused by its kind.
  EXPECT_FALSE(speed->set(Value(true), error));
  EXPECT_EQ(error, "expected a number");
  EXPECT_FALSE(speed->set(Value(std::string("fast")), error));
  EXPECT_EQ(sets, 2) << "a refused value does not reach the setter";
  EXPECT_EQ(stored, 3.0f);
}

TEST(ReflectionTest, ReferencesReadAsNoneOnceTheTargetIsRemoved) {
  World world;
  Car& car = world.CreateObject("DemoCar").AddComponent<Car>();
  Object& target = world.CreateObject("Target");
  car.TheTarget = &target;
  Reflector r = Describe(car);
  EXPECT_EQ(std::get<std::string>(r.FindProperty("TheTarget")->get()), "Target");
  world.Remove(target);
  // Removal waits for the end of a frame; until then the reference would still find the object.
  world.Frame(0.01f);
  EXPECT_EQ(std::get<std::string>(r.FindProperty("TheTarget")->get()), "");
}

TEST(ReflectionTest, ComponentTypesAreFoundByName) {
  World world;
  world.CreateObject("x").AddComponent<Car>();
  const auto* factory = ComponentTypes::Find("Car");
  ASSERT_NE(factory, nullptr);
  Object& fresh = world.CreateObject("fresh");
  // The factory attaches a new component to the object it is given and returns it as the base
  // type, so the type name is what identifies it.
  Component& added = (*factory)(fresh);
  EXPECT_EQ(added.TypeName(), "Car");
  EXPECT_EQ(ComponentTypes::Find("NoSuchType"), nullptr);
}

}  // namespace
}  // namespace roam::platform
