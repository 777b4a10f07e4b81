/*
 * Splits marked-up text into runs of one style each. ParseRichText walks the text and has ParseTag
 * read each candidate and Apply change the Style, whose current state is stamped on the plain
 * pieces in between. A candidate that either of them refuses stays in the text as written. Tags
 * may overlap or stay open, since each kind keeps its own state.
 */
#include "platform/ui/rich_text.h"

#include <charconv>
#include <optional>

namespace roam::platform {
namespace {

enum class TagKind { Bold, Italic, Size, Color };

// size and color are filled in only for an opening tag of that kind.
struct Tag {
  TagKind kind = TagKind::Bold;
  bool closing = false;
  int size = 0;
  Color color;
};

std::string_view Unquote(std::string_view value) {
  // Only a matching pair is removed; the length test keeps a lone quote from counting as both
  // ends.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// The tag between '<' and '>', or nothing when it is not one we understand.
std::optional<Tag> ParseTag(std::string_view body) {
  Tag tag;
  tag.kind = TagKind::Bold;
  if (!body.empty() && body.front() == '/') {
    tag.closing = true;
    body.remove_prefix(1);
  }
  const auto equals = body.find('=');
  // Without an equals sign the position is npos, and substr then takes all that is left as the
  // name.
  const std::string_view name = body.substr(0, equals);
  const std::string_view value =
      equals == std::string_view::npos ? std::string_view() : Unquote(body.substr(equals + 1));
  if (name == "b" || name == "i") {
    // Bold and italic take no value, so one written with an equals sign is refused.
    if (equals != std::string_view::npos) return std::nullopt;
    tag.kind = name == "b" ? TagKind::Bold : TagKind::Italic;
    return tag;
  }
  if (name == "size") {
    tag.kind = TagKind::Size;
    if (tag.closing)
      return equals == std::string_view::npos ? std::optional<Tag>(tag) : std::nullopt;
    int size = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
    // from_chars stops at the first character it cannot use, so the end test refuses 12px. The
    // error test covers an empty value and overflow, and 0 is refused because a run uses it for no
    // size set.
    if (ec != std::errc() || end != value.data() + value.size() || size <= 0) return std::nullopt;
    tag.size = size;
    return tag;
  }
  if (name == "color") {
    tag.kind = TagKind::Color;
    if (tag.closing)
      return equals == std::string_view::npos ? std::optional<Tag>(tag) : std::nullopt;
    const auto color = ParseHtmlColor(value);
    if (!color) return std::nullopt;
    tag.color = *color;
    return tag;
  }
  return std::nullopt;
}

// Colours and sizes are stacks, so closing one returns to the value around it. Bold and italic
// need only a depth, and two opened need two closed.
struct Style {
  std::vector<Color> colors;
  std::vector<int> sizes;
  int bold = 0;
  int italic = 0;
};

// Applies a tag to the style; false when a closing tag has nothing to close.
bool Apply(const Tag& tag, Style& style) {
  switch (tag.kind) {
    case TagKind::Bold:
      if (tag.closing) {
        if (style.bold == 0) return false;
        --style.bold;
      } else {
        ++style.bold;
      }
      return true;
    case TagKind::Italic:
      if (tag.closing) {
        if (style.italic == 0) return false;
        --style.italic;
      } else {
        ++style.italic;
      }
      return true;
    case TagKind::Size:
      if (tag.closing) {
        if (style.sizes.empty()) return false;
        style.sizes.pop_back();
      } else {
        style.sizes.push_back(tag.size);
      }
      return true;
    case TagKind::Color:
      if (tag.closing) {
        if (style.colors.empty()) return false;
        style.colors.pop_back();
      } else {
        style.colors.push_back(tag.color);
      }
      return true;
  }
  return false;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor) {
  std::vector<TextRun> runs;
  Style style;
  auto append = [&](std::string_view piece) {
    if (piece.empty()) return;
    TextRun run;
    run.color = style.colors.empty() ? baseColor : style.colors.back();
    run.bold = style.bold > 0;
    run.italic = style.italic > 0;
    run.size = style.sizes.empty() ? 0 : style.sizes.back();
    // A piece in the same style joins the run before it, so a '<' kept as text does not split a
    // run.
    if (!runs.empty() && runs.back().color == run.color && runs.back().bold == run.bold &&
        runs.back().italic == run.italic && runs.back().size == run.size) {
      runs.back().text += piece;
      return;
    }
    run.text = std::string(piece);
    runs.push_back(std::move(run));
  };

  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const auto close = text.find('>', i + 1);
      if (close != std::string_view::npos) {
        const auto tag = ParseTag(text.substr(i + 1, close - i - 1));
        if (tag && Apply(*tag, style)) {
          i = close + 1;
          continue;
        }
      }
      // Only the '<' itself is kept as text and scanning resumes right after it, so a real tag
      // that begins before the same '>' is still found.
      append(text.substr(i, 1));
      ++i;
      continue;
    }
    const auto next = text.find('<', i);
    const auto end = next == std::string_view::npos ? text.size() : next;
    append(text.substr(i, end - i));
    i = end;
  }
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string plain;
  // Going through the parser removes just the tags it accepts and keeps refused ones as text.
  for (const auto& run : ParseRichText(text)) plain += run.text;
  return plain;
}

}  // namespace roam::platform
