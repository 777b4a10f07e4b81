#pragma once

#include <string>
#include <vector>

#include "platform/render/color.h"
#include "platform/render/rect.h"
#include "platform/scene/service.h"

namespace roam::platform {

class World;

// One immediate-mode label. Its rectangle is in pixels from the top-left corner of the
// screen, y down, as immediate-mode GUIs place things.
struct GuiLabel {
  Rect rect;
  std::string text;
  int fontSize = 14;
  Color color = Color::White();
};

// The labels components put on screen from OnGui in the current GUI pass. The window runs
// the pass while drawing and draws what was collected; tests run it with Collect().
class GuiLabels : public Service {
 public:
  explicit GuiLabels(World& world) : world_(&world) {}

  // Runs the GUI pass (OnGui of every live component) and returns its labels.
  const std::vector<GuiLabel>& Collect();
  // The labels of the latest pass.
  const std::vector<GuiLabel>& Labels() const { return labels_; }
  // The first label whose text contains the fragment, or null.
  const GuiLabel* Find(std::string_view fragment) const;

  void Add(GuiLabel label);

 private:
  World* world_;
  std::vector<GuiLabel> labels_;
  long long frame_ = -1;  // frame of the labels held
};

namespace Gui {
// Puts a label on screen for this GUI pass; called from OnGui.
void Label(World& world, Rect rect, std::string text, int fontSize = 14,
           Color color = Color::White());
}  // namespace Gui

}  // namespace roam::platform
