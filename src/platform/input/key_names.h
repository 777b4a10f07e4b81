#pragma once

#include <span>
#include <string_view>

namespace roam::platform {

// The keyboard keys the game knows, by their exact, case-sensitive names:
// "A".."Z", "0".."9", "Space", "Escape", "Return", "Tab", "Backspace", "LeftShift",
// "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt", "UpArrow",
// "DownArrow", "LeftArrow", "RightArrow", "F1".."F12".
std::span<const std::string_view> KeyNames();

// Index of a key name in KeyNames(), or -1 when the name is not a key.
int KeyIndex(std::string_view name);

// Number of known keys (the size of KeyNames()).
inline constexpr int kKeyCount = 26 + 10 + 15 + 12;

}  // namespace roam::platform
