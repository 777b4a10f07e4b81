#include "app/window/ui_renderer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/core/device.h"
#include "platform/input/input.h"
#include "platform/render/color.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/gui_labels.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"

namespace roam {

using namespace roam::platform;

namespace {

ImU32 ToImGui(Color c) {
  auto channel = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
  return IM_COL32(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

// Widget rectangles have their origin at the bottom-left; ImGui's is at the top-left.
struct ScreenBox {
  ImVec2 min, max;
};
ScreenBox ToBox(const Rect& r, int height) {
  const float h = static_cast<float>(height);
  return {ImVec2(r.x, h - r.yMax()), ImVec2(r.xMax(), h - r.y)};
}

void DrawText(ImDrawList& list, const ScreenBox& box, const Text& text, float scale) {
  const float size = std::max(8.0f, static_cast<float>(text.fontSize) * scale);
  ImFont* font = ImGui::GetFont();
  const std::string shown = text.DisplayText();
  const ImVec2 extent = font->CalcTextSizeA(size, box.max.x - box.min.x, 0, shown.c_str());
  const int column = static_cast<int>(text.alignment) % 3;
  const int row = static_cast<int>(text.alignment) / 3;
  const float x = column == 0   ? box.min.x
                  : column == 1 ? (box.min.x + box.max.x - extent.x) * 0.5f
                                : box.max.x - extent.x;
  const float y = row == 0   ? box.min.y
                  : row == 1 ? (box.min.y + box.max.y - extent.y) * 0.5f
                             : box.max.y - extent.y;
  const float wrap = box.max.x - box.min.x + 1;
  // A light text gets a dark shadow, so it reads over the sky and over white hulls alike.
  if (text.color.r + text.color.g + text.color.b > 1.5f) {
    list.AddText(font, size, ImVec2(x + 1.5f, y + 1.5f),
                 ToImGui(Color(0, 0, 0, text.color.a * 0.7f)), shown.c_str(), nullptr, wrap);
  }
  list.AddText(font, size, ImVec2(x, y), ToImGui(text.color), shown.c_str(), nullptr, wrap);
}

// A radial fill: the part of the box swept clockwise from twelve o'clock, as a fan of
// slices narrow enough to stay convex, cut to the box.
void DrawRadialFill(ImDrawList& list, const ScreenBox& box, float amount, ImU32 colour) {
  if (amount <= 0) return;
  const ImVec2 centre((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f);
  const float radius = std::hypot(box.max.x - box.min.x, box.max.y - box.min.y) * 0.5f;
  constexpr float kQuarter = 1.5707964f;
  const float start = -kQuarter;
  const float end = start + 4 * kQuarter * std::min(amount, 1.0f);
  list.PushClipRect(box.min, box.max, true);
  for (float from = start; from < end; from += kQuarter) {
    list.PathLineTo(centre);
    list.PathArcTo(centre, radius, from, std::min(from + kQuarter, end), 12);
    list.PathFillConvex(colour);
  }
  list.PopClipRect();
}

void DrawImage(ImDrawList& list, const ScreenBox& box, const Image& image) {
  ScreenBox filled = box;
  if (image.type == ImageType::Filled) {
    const float amount = image.FillAmount();
    if (amount <= 0) return;  // an empty meter shows nothing, not a sliver
    if (image.fillMethod == FillMethod::Radial360) {
      DrawRadialFill(list, box, amount, ToImGui(image.color));
      return;
    }
    if (image.fillMethod == FillMethod::Vertical) {
      filled.min.y = box.max.y - (box.max.y - box.min.y) * amount;
    } else {
      filled.max.x = box.min.x + (box.max.x - box.min.x) * amount;
    }
  }
  list.AddRectFilled(filled.min, filled.max, ToImGui(image.color), 4);
}

// A slider the player can drag is a track with a knob; one that only shows a value (a
// health bar) is a bar filled that far. Either runs along the slider's direction.
void DrawSlider(ImDrawList& list, const ScreenBox& box, const Slider& slider) {
  const float t = slider.NormalizedValue();
  const bool vertical = slider.direction == SliderDirection::BottomToTop ||
                        slider.direction == SliderDirection::TopToBottom;
  const bool reversed = slider.direction == SliderDirection::RightToLeft ||
                        slider.direction == SliderDirection::BottomToTop;
  // The track: the whole box for a bar, a thin line through its middle for a knob.
  const float half = slider.interactable ? 4.0f : 1e9f;
  const ImVec2 mid((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f);
  ScreenBox track = box;
  if (vertical) {
    track.min.x = std::max(box.min.x, mid.x - half);
    track.max.x = std::min(box.max.x, mid.x + half);
  } else {
    track.min.y = std::max(box.min.y, mid.y - half);
    track.max.y = std::min(box.max.y, mid.y + half);
  }
  list.AddRectFilled(track.min, track.max, ToImGui(Color(0.2f, 0.2f, 0.2f, 0.8f)), 4);
  ScreenBox fill = track;
  if (vertical) {
    const float at = track.min.y + (track.max.y - track.min.y) * (reversed ? 1 - t : t);
    (reversed ? fill.min.y : fill.max.y) = at;
  } else {
    const float at = track.min.x + (track.max.x - track.min.x) * (reversed ? 1 - t : t);
    (reversed ? fill.min.x : fill.max.x) = at;
  }
  list.AddRectFilled(fill.min, fill.max, ToImGui(Color(0.3f, 0.7f, 1.0f, 0.9f)), 4);
  if (!slider.interactable) return;
  const ImVec2 knob = vertical ? ImVec2(mid.x, reversed ? fill.min.y : fill.max.y)
                               : ImVec2(reversed ? fill.min.x : fill.max.x, mid.y);
  list.AddCircleFilled(knob, 9, ToImGui(Color::White()));
}

}  // namespace

void UiRenderer::Draw(World& world, int width, int height) {
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  for (Object* object : world.Objects()) {
    if (!IsShownOnScreen(*object)) continue;
    const auto rect = ScreenRectOf(*object);
    if (!rect) continue;
    const ScreenBox box = ToBox(*rect, height);
    const float scale = UiScaleOf(*object);
    if (const auto* image = object->GetComponent<Image>(); image && image->IsLive()) {
      // A stick's base and its knob are round.
      const Object* parent = object->transform.Parent();
      const bool round =
          object->GetComponent<Joystick>() || (parent && parent->GetComponent<Joystick>());
      if (round) {
        const ImVec2 centre((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f);
        const float radius = std::min(box.max.x - box.min.x, box.max.y - box.min.y) * 0.5f;
        list.AddCircleFilled(centre, radius, ToImGui(image->color), 40);
        // A dark rim keeps the light stick readable over a white hull or a bright sky.
        list.AddCircle(centre, radius, ToImGui(Color(0, 0, 0, 0.35f)), 40, 2);
      } else {
        DrawImage(list, box, *image);
      }
    }
    if (const auto* button = object->GetComponent<Button>(); button && button->IsLive()) {
      const Color edge =
          button->interactable ? Color(1, 1, 1, 0.8f) : Color(0.6f, 0.6f, 0.6f, 0.5f);
      if (!object->GetComponent<Image>()) {
        list.AddRectFilled(box.min, box.max, ToImGui(Color(0.1f, 0.1f, 0.12f, 0.55f)), 6);
      }
      list.AddRect(box.min, box.max, ToImGui(edge), 6, 0, button->IsPressed() ? 3.0f : 1.5f);
    }
    if (const auto* slider = object->GetComponent<Slider>(); slider && slider->IsLive()) {
      DrawSlider(list, box, *slider);
    }
    if (const auto* stick = object->GetComponent<Joystick>();
        stick && stick->IsLive() && !object->GetComponent<Image>()) {
      // A bare stick with nothing drawn for it: a ring and a knob at its deflection.
      const ImVec2 centre((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f);
      const float radius = std::min(box.max.x - box.min.x, box.max.y - box.min.y) * 0.5f;
      list.AddCircle(centre, radius, ToImGui(Color(1, 1, 1, 0.6f)), 32, 2);
      const ImVec2 knob(centre.x + stick->Horizontal() * radius * 0.7f,
                        centre.y - stick->Vertical() * radius * 0.7f);
      list.AddCircleFilled(knob, radius * 0.35f, ToImGui(Color(1, 1, 1, 0.75f)), 24);
    }
    if (const auto* text = object->GetComponent<Text>(); text && text->IsLive()) {
      DrawText(list, box, *text, scale);
    }
  }
  // Played as on a phone, each finger on the screen shows where it presses.
  if (world.device().type == DeviceType::Handheld) {
    for (const Touch& touch : world.input().Touches()) {
      const ImVec2 at(touch.position.x, static_cast<float>(height) - touch.position.y);
      list.AddCircleFilled(at, 22, ToImGui(Color(1, 1, 1, 0.35f)), 24);
      list.AddCircle(at, 22, ToImGui(Color(0, 0, 0, 0.6f)), 24, 2);
    }
  }
  for (const GuiLabel& label : world.GetService<GuiLabels>().Collect()) {
    // Immediate-mode labels already count from the top-left.
    list.AddText(ImGui::GetFont(), static_cast<float>(std::max(8, label.fontSize)),
                 ImVec2(label.rect.x, label.rect.y), ToImGui(label.color), label.text.c_str());
  }
  (void)width;
}

}  // namespace roam
