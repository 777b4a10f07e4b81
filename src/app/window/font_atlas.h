#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string_view>

#include "app/window/gl.h"

struct ImFont;
struct ImFontAtlas;

namespace roam {

// Dear ImGui's built-in font as a GL texture of our own, for text drawn in the scene
// (world-space canvases) rather than over it.
class FontAtlas {
 public:
  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  struct Glyph {
    glm::vec2 min, max;  // corners from the pen, pixels at the base size, y down
    glm::vec2 uvMin, uvMax;
    float advance = 0;
  };

  GLuint Texture() const { return texture_; }
  // The size the glyphs are measured at, in pixels.
  float BaseSize() const;
  // A place in the texture that is plain white, for untextured quads.
  glm::vec2 WhiteUv() const;
  // The glyph for a code point (the font's fallback for ones it lacks).
  Glyph GlyphOf(unsigned int codePoint) const;
  // The next code point of UTF-8 text, advancing `text`; 0 at the end.
  static unsigned int NextCodePoint(std::string_view& text);

 private:
  std::unique_ptr<ImFontAtlas> atlas_;
  ImFont* font_ = nullptr;
  GLuint texture_ = 0;
};

}  // namespace roam
