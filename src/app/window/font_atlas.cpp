/*
 * Bakes Dear ImGui's default font into an atlas, uploads it as a GL texture and answers glyph and
 * text queries from it. The atlas stays alive beside the texture because font_ points into it and
 * the glyph measures are read from there. Construction and destruction both call OpenGL, so each
 * needs a current context.
 */
#include "app/window/font_atlas.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace roam {

FontAtlas::FontAtlas() : atlas_(std::make_unique<ImFontAtlas>()) {
  ImFontConfig config;
  config.SizePixels = 26;  // large enough to read on a board a few metres off
  font_ = atlas_->AddFontDefault(&config);
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  // The pixels belong to the atlas and must not be freed here; glTexImage2D takes its own copy.
  atlas_->GetTexDataAsRGBA32(&pixels, &width, &height);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glBindTexture(GL_TEXTURE_2D, 0);
}

FontAtlas::~FontAtlas() {
  glDeleteTextures(1, &texture_);
}

float FontAtlas::BaseSize() const {
  return font_->FontSize;
}

glm::vec2 FontAtlas::WhiteUv() const {
  return {atlas_->TexUvWhitePixel.x, atlas_->TexUvWhitePixel.y};
}

FontAtlas::Glyph FontAtlas::GlyphOf(unsigned int codePoint) const {
  const ImFontGlyph* g = font_->FindGlyph(static_cast<ImWchar>(codePoint));
  if (!g) return {};
  return {{g->X0, g->Y0}, {g->X1, g->Y1}, {g->U0, g->V0}, {g->U1, g->V1}, g->AdvanceX};
}

unsigned int FontAtlas::NextCodePoint(std::string_view& text) {
  if (text.empty()) return 0;
  unsigned int c = 0;
  const int used = ImTextCharFromUtf8(&c, text.data(), text.data() + text.size());
  // Drops at least one byte even if the decoder used none, so a loop over the text always ends. An
  // "é" takes two bytes.
  text.remove_prefix(static_cast<std::size_t>(std::max(1, used)));
  return c;
}

}  // namespace roam
