#pragma once

#include <string>

#include "platform/render/bounds.h"
#include "platform/render/color.h"
#include "platform/scene/component.h"

namespace roam::platform {

class Reflector;

// The look of a surface: a colour and a texture by name.
struct Material {
  std::string name = "Default";
  Color color = Color::White();
  std::string texture;  // "" = untextured
};

// Draws the object's MeshFilter mesh with a material. Disabled = not drawn.
class MeshRenderer : public Component {
  ROAM_COMPONENT(MeshRenderer)
 public:
  Material material;
  bool castShadows = true;

  // The world-space box around the drawn mesh (the object's position, zero size, when it
  // has no mesh).
  Bounds WorldBounds() const;

  void Reflect(Reflector& reflector) override;
};

}  // namespace roam::platform
