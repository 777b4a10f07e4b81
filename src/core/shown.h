#pragma once

#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace roam {

// Shows or hides a scene object the interface refers to; one the scene left out is
// skipped.
inline void SetShown(const platform::Ref<platform::Object>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace roam
