#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/world.h"

namespace roam {

// The shared pool of rounds (on the object tagged "BulletPool"): copies of one template
// made when it starts, handed out while inactive and taken back by deactivating them, so
// sustained fire makes nothing new. When every copy is flying it may grow by one.
class ObjectPoolScript : public platform::Component {
  ROAM_COMPONENT(ObjectPoolScript)
 public:
  platform::Prefab pooledObject;
  int pooledAmount = 20;
  bool willGrow = true;
  std::vector<platform::Ref<platform::Object>> pooledObjects;  // in creation order

  // A free copy (one that was removed is made again in its place), a new active copy
  // when all are busy and the pool may grow, else nothing.
  platform::Object* GetPooledObject();

  void OnStart() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  platform::Object& MakeCopy();
};

}  // namespace roam
