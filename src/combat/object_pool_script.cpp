/*
 * A copy's active flag is the only record of whether it is free, so a caller must activate what it
 * gets before asking again, or it receives the same copy.
 */
#include "combat/object_pool_script.h"

#include "platform/scene/reflection.h"

namespace roam {

using namespace roam::platform;

void ObjectPoolScript::OnStart() {
  if (!pooledObject) return;
  for (int i = 0; i < pooledAmount; ++i) {
    Object& copy = MakeCopy();
    copy.SetActive(false);
    pooledObjects.push_back(&copy);
  }
}

Object& ObjectPoolScript::MakeCopy() {
  return world().Spawn(pooledObject, transform().Position(), transform().Rotation());
}

Object* ObjectPoolScript::GetPooledObject() {
  if (!pooledObject) return nullptr;
  for (Ref<Object>& entry : pooledObjects) {
    // The reference is empty once its copy has been removed; refilling the entry keeps the list
    // from growing.
    if (!entry) {
      Object& copy = MakeCopy();
      copy.SetActive(false);
      entry = &copy;
      return &copy;
    }
    if (!entry->ActiveInHierarchy()) return entry.Get();
  }
  // With 20 copies all active, a growing pool makes a 21st and keeps it for reuse.
  if (!willGrow) return nullptr;
  Object& copy = MakeCopy();
  pooledObjects.push_back(&copy);
  return &copy;
}

void ObjectPoolScript::Reflect(Reflector& r) {
  r.Field("pooledAmount", pooledAmount);
  r.Field("willGrow", willGrow);
  r.ReadOnly("pooledCount", ValueKind::Int,
             [this] { return Value(static_cast<int>(pooledObjects.size())); });
}

}  // namespace roam
