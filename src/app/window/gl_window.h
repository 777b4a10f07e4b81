#pragma once

#include <SDL.h>

#include <string>

namespace roam {

// An SDL window with an OpenGL 3.3 core context, current on this thread while it lives.
// With no display SDL draws it offscreen, which serves screenshots and tests alike.
class GlWindow {
 public:
  // Check Ok() after constructing; Error() says what failed.
  GlWindow(const char* title, int width, int height, bool visible);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  bool Ok() const { return context_ != nullptr; }
  const std::string& Error() const { return error_; }
  SDL_Window* Window() const { return window_; }
  SDL_GLContext Context() const { return context_; }
  // "OpenGL <version> [<renderer>]".
  std::string Description() const;
  void Swap() const { SDL_GL_SwapWindow(window_); }

 private:
  bool sdl_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::string error_;
};

}  // namespace roam
