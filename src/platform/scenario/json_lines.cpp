/*
 * Scans JSON text once, character by character, and records the line for each pointer it meets. A
 * stack of open objects and arrays supplies the current key or index, and the pointer grows on an
 * opening bracket and shrinks on the closing one. Lookups later walk up from a pointer to the
 * closest recorded parent.
 */
#include "platform/scenario/json_lines.h"

#include <vector>

namespace roam::platform {

JsonLines::JsonLines(std::string_view text) {
  struct Level {
    bool isArray;
    int index = 0;
    std::string key;  // the last key read in an object
    bool expectKey = true;
  };
  std::vector<Level> stack;
  std::string pointer;
  std::vector<std::size_t> pointerLengths;
  int line = 1;

  auto currentChildPointer = [&]() {
    if (stack.empty()) return std::string();
    const Level& top = stack.back();
    return pointer + "/" + (top.isArray ? std::to_string(top.index) : Escape(top.key));
  };
  // A string in key position is not a value, so it is left to the key branch, which records the
  // line itself.
  auto noteValueStart = [&]() {
    if (!stack.empty() && !stack.back().isArray && stack.back().expectKey) return;
    lines_.emplace(currentChildPointer(), line);
  };

  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      continue;
    }
    if (c == '"') {
      std::string value;
      const int startLine = line;
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
          value += text[++i];
        } else {
          if (text[i] == '\n') ++line;
          value += text[i];
        }
      }
      if (!stack.empty() && !stack.back().isArray && stack.back().expectKey) {
        stack.back().key = value;
        stack.back().expectKey = false;
        // The entry is made at the key. When the value follows, its own emplace finds the pointer
        // taken and changes nothing, so a value written below its key reports the key's line.
        lines_.emplace(currentChildPointer(), startLine);
      } else {
        noteValueStart();
      }
      continue;
    }
    if (c == '{' || c == '[') {
      noteValueStart();
      if (!stack.empty()) {
        // The old length is enough to undo the append: inside "/steps/3" a closing bracket cuts
        // the pointer back to "/steps".
        pointerLengths.push_back(pointer.size());
        pointer = currentChildPointer();
      } else {
        pointerLengths.push_back(0);
      }
      stack.push_back({c == '[', 0, {}, c == '{'});
      continue;
    }
    if (c == '}' || c == ']') {
      if (!stack.empty()) stack.pop_back();
      if (!pointerLengths.empty()) {
        pointer.resize(pointerLengths.back());
        pointerLengths.pop_back();
      }
      continue;
    }
    if (c == ',') {
      if (!stack.empty()) {
        if (stack.back().isArray) {
          ++stack.back().index;
        } else {
          stack.back().expectKey = true;
        }
      }
      continue;
    }
    if (c == '-' || (c >= '0' && c <= '9') || c == 't' || c == 'f' || c == 'n') {
      noteValueStart();
      // Stops just before the delimiter so the main loop still sees it. In "12}" the brace must
      // close its level, and a newline must be counted.
      while (i + 1 < text.size() && text[i + 1] != ',' && text[i + 1] != '}' &&
             text[i + 1] != ']' && text[i + 1] != '\n') {
        ++i;
      }
    }
  }
}

int JsonLines::LineOf(std::string pointer) const {
  // With "/steps/3/at" unknown this tries "/steps/3", then "/steps", then the empty root pointer,
  // and gives 1 if that is unknown too.
  for (;;) {
    if (auto it = lines_.find(pointer); it != lines_.end()) return it->second;
    const auto slash = pointer.rfind('/');
    if (slash == std::string::npos || pointer.empty()) return 1;
    pointer.resize(slash);
  }
}

int JsonLines::LineOfOffset(std::string_view text, std::size_t offset) {
  int line = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') ++line;
  }
  return line;
}

std::string JsonLines::Escape(std::string_view key) {
  std::string escaped;
  for (char c : key) {
    // The tilde needs its own escape because it introduces both: "a/b~c" becomes "a~1b~0c".
    if (c == '~') {
      escaped += "~0";
    } else if (c == '/') {
      escaped += "~1";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace roam::platform
