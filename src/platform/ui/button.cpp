/*
 * Turns presses into the button's events and keeps the button registered with UiSystem while it is
 * enabled. pressed_ pairs PointerDown with PointerUp, so a repeated call of either does nothing.
 */
#include "platform/ui/button.h"

#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_system.h"

namespace roam::platform {
namespace {

// Both lambdas hold the event by reference, so it must outlive the reflector's use of them. A
// value that is not text is refused and leaves the event unchanged.
void ReflectEvent(Reflector& reflector, std::string_view name, UiEvent& event) {
  reflector.Computed(
      name, ValueKind::Text, [&event]() -> Value { return event.OperationNames(); },
      [&event](const Value& value, std::string& error) {
        const auto* text = std::get_if<std::string>(&value);
        if (!text) {
          error = "expected \"ComponentType.Operation\" names";
          return false;
        }
        event.SetOperationNames(*text);
        return true;
      });
}

}  // namespace

void Button::Click() {
  if (interactable && IsLive()) onClick.Invoke(object());
}

void Button::PointerDown() {
  if (pressed_) return;
  // Set before the handlers run, so that one which disables the button still gets its onPointerUp
  // through OnDisable.
  pressed_ = true;
  onPointerDown.Invoke(object());
  Click();
}

void Button::PointerUp() {
  if (!pressed_) return;
  // Cleared first, so a handler that ends up back in PointerUp does not invoke the event again.
  pressed_ = false;
  onPointerUp.Invoke(object());
}

void Button::OnEnable() {
  world().GetService<UiSystem>().Add(*this);
}

void Button::OnDisable() {
  if (auto* ui = world().FindService<UiSystem>()) ui->Remove(*this);
  // A button hidden while held is released, so a held flag never sticks.
  PointerUp();
}

void Button::Reflect(Reflector& reflector) {
  reflector.Field("interactable", interactable);
  ReflectEvent(reflector, "onClick", onClick);
  ReflectEvent(reflector, "onPointerDown", onPointerDown);
  ReflectEvent(reflector, "onPointerUp", onPointerUp);
  reflector.ReadOnly("isPressed", ValueKind::Bool, [this]() -> Value { return pressed_; });
  reflector.Call("Click", [this] { Click(); });
}

}  // namespace roam::platform
