#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/render/color.h"

namespace roam::platform {

// A piece of text drawn in one style.
struct TextRun {
  std::string text;
  Color color;
  bool bold = false;
  bool italic = false;
  int size = 0;  // 0 = the label's own font size

  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits rich text into runs. Understood tags: <b>…</b>, <i>…</i>, <size=N>…</size> and
// <color=#rrggbb>, <color=#rrggbbaa> or <color=name> … </color>, nested. A tag that is not
// one of these, or is malformed, is kept as plain text, as is a closing tag with no
// matching opening one. Runs with the same style next to each other are merged; empty
// text gives no runs.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor = Color::White());
// The text without its tags, as it reads on screen.
std::string StripRichText(std::string_view text);

}  // namespace roam::platform
