/*
 * Holds the labels of one frame's GUI pass, which Label passes to Add and Collect gathers.
 */
#include "platform/ui/gui_labels.h"

#include "platform/scene/world.h"

namespace roam::platform {

void GuiLabels::Add(GuiLabel label) {
  const long long frame = world_->clock().frameCount;
  // The first label of a new frame drops the old ones, so passes run without Collect do not pile
  // up.
  if (frame != frame_) {
    labels_.clear();
    frame_ = frame;
  }
  labels_.push_back(std::move(label));
}

const std::vector<GuiLabel>& GuiLabels::Collect() {
  labels_.clear();
  // Set before RunGui so that Add sees the same frame and does not clear again.
  frame_ = world_->clock().frameCount;
  world_->RunGui();
  return labels_;
}

const GuiLabel* GuiLabels::Find(std::string_view fragment) const {
  for (const auto& label : labels_) {
    // This points into labels_, so a later Add or Collect can leave it dangling.
    if (label.text.find(fragment) != std::string::npos) return &label;
  }
  return nullptr;
}

namespace Gui {

void Label(World& world, Rect rect, std::string text, int fontSize, Color color) {
  world.GetService<GuiLabels>().Add({rect, std::move(text), fontSize, color});
}

}  // namespace Gui

}  // namespace roam::platform
