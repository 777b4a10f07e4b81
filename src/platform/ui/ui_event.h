#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/ref.h"

namespace roam::platform {

class Object;

// What a widget calls when it is used: a list of listeners, each either a function or an
// argument-free operation named "ComponentType.Operation" (as components list them in
// Reflect), e.g. "GameManager.AcceDown". A named operation is looked for on the
// listener's target object; with no target, on the widget's own object and then on each
// parent up to the root (where the screen interface's owner usually sits).
class UiEvent {
 public:
  struct Listener {
    std::function<void()> function;
    std::string operation;  // "ComponentType.Operation"
    Ref<Object> target;
    bool targeted = false;  // a listener whose target was removed calls nothing
  };

  void AddListener(std::function<void()> function);
  void AddListener(std::string operation, Object* target = nullptr);
  void RemoveAllListeners() { listeners_.clear(); }
  const std::vector<Listener>& Listeners() const { return listeners_; }
  bool Empty() const { return listeners_.empty(); }

  // The named operations, joined by ';' (for tools and scenarios).
  std::string OperationNames() const;
  // Replaces the named listeners (functions stay) with the ';'-separated names, bound
  // without a target.
  void SetOperationNames(std::string_view names);

  // Calls every listener in order. Returns how many were found and called; a named
  // operation whose component or operation cannot be found is skipped.
  int Invoke(Object& widget) const;

  // Calls "ComponentType.Operation" on the first object from `start` up through its
  // parents whose component of that type offers the operation. False when none does.
  static bool CallOperation(Object& start, std::string_view operation, bool searchParents);
  // The named operations that no listener would find now (a removed target's included).
  std::vector<std::string> MissingOperations(Object& widget) const;

 private:
  // The operation CallOperation would call, or an empty function.
  static std::function<void()> FindOperation(Object& start, std::string_view operation,
                                             bool searchParents);
  std::vector<Listener> listeners_;
};

}  // namespace roam::platform
