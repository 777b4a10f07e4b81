#pragma once

// OpenGL with the extension prototypes; the stack has no loader (Mesa exports them).
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
