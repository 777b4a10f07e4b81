/*
 * Keeps the key names in one fixed table, so a key's index is its position there; KeyNames exposes
 * the table as a view and KeyIndex searches it from the front.
 */
#include "platform/input/key_names.h"

#include <array>

namespace roam::platform {
namespace {

// "A" is 0, "0" is 26 and "Space" is 36. A list shorter than kKeyCount would still compile,
// leaving empty names at the end that an empty string would match.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "A",          "B",         "C",          "D",           "E",
    "F",          "G",         "H",          "I",           "J",
    "K",          "L",         "M",          "N",           "O",
    "P",          "Q",         "R",          "S",           "T",
    "U",          "V",         "W",          "X",           "Y",
    "Z",          "0",         "1",          "2",           "3",
    "4",          "5",         "6",          "7",           "8",
    "9",          "Space",     "Escape",     "Return",      "Tab",
    "Backspace",  "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt",    "RightAlt",  "UpArrow",    "DownArrow",   "LeftArrow",
    "RightArrow", "F1",        "F2",         "F3",          "F4",
    "F5",         "F6",        "F7",         "F8",          "F9",
    "F10",        "F11",       "F12",
};

}  // namespace

std::span<const std::string_view> KeyNames() {
  return kNames;
}

int KeyIndex(std::string_view name) {
  for (int i = 0; i < kKeyCount; ++i) {
    if (kNames[i] == name) return i;
  }
  return -1;
}

}  // namespace roam::platform
