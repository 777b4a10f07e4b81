/*
 * Stores what a widget should call and resolves named operations at the moment of the call. Names
 * are looked up through reflection each time, so a binding may be made before its component
 * exists. Invoke and MissingOperations share one lookup, so the check reports what a call would
 * fail to find.
 */
#include "platform/ui/ui_event.h"

#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam::platform {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

void UiEvent::AddListener(std::function<void()> function) {
  if (!function) return;
  Listener listener;
  listener.function = std::move(function);
  listeners_.push_back(std::move(listener));
}

void UiEvent::AddListener(std::string operation, Object* target) {
  if (operation.empty()) return;
  Listener listener;
  listener.operation = std::move(operation);
  listener.target = target;
  // Remembers that a target was given. Once the target is removed its reference reads null, and
  // without this flag the listener would pass for an untargeted one and search from the widget.
  listener.targeted = target != nullptr;
  listeners_.push_back(std::move(listener));
}

// Targets are not written out, so feeding the result back to SetOperationNames turns targeted
// listeners into untargeted ones.
std::string UiEvent::OperationNames() const {
  std::string names;
  for (const auto& listener : listeners_) {
    if (listener.operation.empty()) continue;
    if (!names.empty()) names += ';';
    names += listener.operation;
  }
  return names;
}

// Blank entries are dropped: "A.X ; ;B.Y" binds A.X and B.Y. The new names go after the function
// listeners that stay, so they are also called after them.
void UiEvent::SetOperationNames(std::string_view names) {
  std::erase_if(listeners_, [](const Listener& l) { return !l.operation.empty(); });
  while (!names.empty()) {
    const auto semicolon = names.find(';');
    const std::string_view name = Trim(names.substr(0, semicolon));
    if (!name.empty()) AddListener(std::string(name));
    if (semicolon == std::string_view::npos) break;
    names.remove_prefix(semicolon + 1);
  }
}

int UiEvent::Invoke(Object& widget) const {
  // A copy: a handler may rebind the widget it was called from.
  const std::vector<Listener> listeners = listeners_;
  int called = 0;
  for (const auto& listener : listeners) {
    if (listener.function) {
      listener.function();
      ++called;
    } else if (listener.targeted) {
      if (Object* target = listener.target.Get()) {
        // A targeted operation is looked for on the target alone, never on its parents.
        if (CallOperation(*target, listener.operation, false)) ++called;
      }
    } else if (CallOperation(widget, listener.operation, true)) {
      ++called;
    }
  }
  return called;
}

bool UiEvent::CallOperation(Object& start, std::string_view operation, bool searchParents) {
  const std::function<void()> call = FindOperation(start, operation, searchParents);
  if (!call) return false;
  call();
  return true;
}

std::function<void()> UiEvent::FindOperation(Object& start, std::string_view operation,
                                             bool searchParents) {
  const auto dot = operation.find('.');
  // Both sides of the first dot must be non-empty: "GameManager", ".AcceDown" and "GameManager."
  // find nothing.
  if (dot == std::string_view::npos || dot == 0 || dot + 1 >= operation.size()) return {};
  const std::string_view typeName = operation.substr(0, dot);
  const std::string_view operationName = operation.substr(dot + 1);
  // An object whose component lacks the operation does not end the search; the climb goes on to
  // its parent.
  for (Object* o = &start; o; o = searchParents ? o->transform.Parent() : nullptr) {
    if (Component* component = o->FindComponent(typeName)) {
      const Reflector reflector = Describe(*component);
      // Returned by value, since the Reflector that holds the operation ends with this block.
      if (const Operation* found = reflector.FindOperation(operationName)) return found->call;
    }
  }
  return {};
}

std::vector<std::string> UiEvent::MissingOperations(Object& widget) const {
  std::vector<std::string> missing;
  for (const auto& listener : listeners_) {
    if (listener.operation.empty()) continue;
    // A removed target gives null here, so its operation is reported as missing.
    Object* start = listener.targeted ? listener.target.Get() : &widget;
    if (!start || !FindOperation(*start, listener.operation, !listener.targeted)) {
      missing.push_back(listener.operation);
    }
  }
  return missing;
}

}  // namespace roam::platform
