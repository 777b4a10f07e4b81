/*
 * Opens SDL's video, a window and its GL context in that order, and closes them in reverse. A step
 * that fails records its message and returns rather than throwing, so the destructor still runs
 * and releases just what was opened. The members it tests double as the record of how far
 * construction got.
 */
#include "app/window/gl_window.h"

#include "app/window/gl.h"

namespace roam {

GlWindow::GlWindow(const char* title, int width, int height, bool visible) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    error_ = std::string("cannot open a window (") + SDL_GetError() + ")";
    return;
  }
  sdl_ = true;
  // Core profile only, so nothing fixed-function creeps in and the same drawing can run on
  // OpenGL ES 3 later.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  // SDL reads these attributes when it makes the window and the context, so they are set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  const Uint32 flags =
      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
  window_ =
      SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window_) {
    error_ = std::string("cannot open a window (") + SDL_GetError() + ")";
    return;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error_ = std::string("no OpenGL 3.3 context (") + SDL_GetError() + ")";
    return;
  }
  SDL_GL_SetSwapInterval(1);
}

GlWindow::~GlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdl_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER);
}

std::string GlWindow::Description() const {
  // glGetString can give null, for one when no context is current; std::string cannot take that,
  // so "?" stands in.
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return std::string("OpenGL ") + (version ? version : "?") + " [" + (renderer ? renderer : "?") +
         "]";
}

}  // namespace roam
