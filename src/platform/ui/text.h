#pragma once

#include <string>
#include <vector>

#include "platform/render/color.h"
#include "platform/scene/component.h"
#include "platform/ui/rich_text.h"

namespace roam::platform {

class Reflector;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// A text label drawn in its object's rectangle. With supportRichText the text may carry
// <b>, <i>, <size=N> and <color=…> tags (see rich_text.h), which style the drawing and do
// not show.
class Text : public Component {
  ROAM_COMPONENT(Text)
 public:
  std::string text;
  Color color{0.196f, 0.196f, 0.196f, 1};
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool supportRichText = true;

  // The text as it reads on screen: tags removed when rich text is on.
  std::string DisplayText() const;
  // The styled runs to draw: one run in the label's colour when rich text is off.
  std::vector<TextRun> Runs() const;

  void Reflect(Reflector& reflector) override;
};

// The first Text on the object or below it, inactive ones included (the label that a
// slider or an image carries among its children). Null when there is none.
Text* FindTextInChildren(const Object& object);

}  // namespace roam::platform
