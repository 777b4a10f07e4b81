#pragma once

#include "platform/math/vec3.h"
#include "platform/render/rect.h"
#include "platform/scene/component.h"

namespace roam::platform {

class Reflector;

// Where a widget sits inside its parent's rectangle, in canvas units (pixels divided by
// the canvas scale factor), y up.
//
// The anchors are fractions of the parent's rectangle (0,0 bottom-left, 1,1 top-right).
// The widget's size is the anchors' span plus `sizeDelta`; its pivot (a fraction of its
// own rectangle) sits at the anchor point chosen by the pivot plus `anchoredPosition`.
// With both anchors at one point, `sizeDelta` is the size and `anchoredPosition` the
// offset from that point; with anchors 0,0 and 1,1 and zero delta it fills the parent.
//
// Under a screen canvas it places its object: the object's transform position is the pivot's
// point on the screen in pixels (z 0), the place the widget is drawn, and moving the
// transform shifts `anchoredPosition` by the same distance in canvas units.
class RectTransform : public Component, public TransformPlacement {
  ROAM_COMPONENT(RectTransform)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};

  // Anchors at one point of the parent, with a size and an offset from that point.
  void Place(Vec2 anchor, Vec2 size, Vec2 offset = {});
  // Fills the parent, inset by `margin` on every side.
  void Stretch(float margin = 0);

  // This widget's rectangle given its parent's.
  Rect RectIn(const Rect& parent) const;

  std::optional<Vec3> PlacedPosition() const override;
  bool PlaceAt(Vec3 position) override;

  void Reflect(Reflector& reflector) override;
};

}  // namespace roam::platform
