/*
 * Turns a label's raw string into what is read and what is drawn. Both views follow
 * supportRichText and leave the tags to the rich text parser, so the stored text keeps its markup.
 * Reflection exposes the fields for writing and the tag-free text for reading.
 */
#include "platform/ui/text.h"

#include "platform/scene/reflection.h"

namespace roam::platform {

std::string Text::DisplayText() const {
  return supportRichText ? StripRichText(text) : text;
}

std::vector<TextRun> Text::Runs() const {
  if (supportRichText) return ParseRichText(text, color);
  // Matches the parser, which also gives no runs for empty text.
  if (text.empty()) return {};
  // The run's size stays 0, which stands for the label's own font size.
  TextRun run;
  run.text = text;
  run.color = color;
  return {run};
}

void Text::Reflect(Reflector& reflector) {
  reflector.Field("text", text);
  ReflectColor(reflector, "color", color);
  reflector.Field("fontSize", fontSize);
  reflector.Computed(
      "alignment", ValueKind::Int, [this]() -> Value { return static_cast<int>(alignment); },
      [this](const Value& value, std::string& error) {
        const auto* i = std::get_if<int>(&value);
        // The range is checked before the cast, so alignment cannot receive a number without an
        // enumerator; 9 is refused and the old alignment stays.
        if (!i || *i < 0 || *i > static_cast<int>(TextAnchor::LowerRight)) {
          error = "expected an alignment 0..8";
          return false;
        }
        alignment = static_cast<TextAnchor>(*i);
        return true;
      });
  reflector.Field("supportRichText", supportRichText);
  reflector.ReadOnly("displayText", ValueKind::Text, [this]() -> Value { return DisplayText(); });
}

Text* FindTextInChildren(const Object& object) {
  return object.GetComponentInChildren<Text>(true);
}

}  // namespace roam::platform
