/*
 * Builds a GL program from two shader sources and sets its uniforms by name. The constructor
 * compiles both shaders through Compile, links them, and has Check throw when a stage fails. Set
 * looks its name up in a cache, then writes to whichever program is in use, so Use() must come
 * first.
 */
#include "app/window/gl_program.h"

#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>

namespace roam {

namespace {

// Throws with the driver's log when a shader or program did not build, deleting it first.
void Check(GLuint object, GLenum status, void (*getInt)(GLuint, GLenum, GLint*),
           void (*getLog)(GLuint, GLsizei, GLsizei*, GLchar*), void (*remove)(GLuint),
           const char* what) {
  GLint ok = 0;
  getInt(object, status, &ok);
  if (ok) return;
  char log[2048] = {};
  getLog(object, sizeof log, nullptr, log);
  remove(object);
  throw std::runtime_error(std::string(what) + ": " + log);
}

GLuint Compile(GLenum kind, const std::string& source) {
  const GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  Check(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader,
        kind == GL_VERTEX_SHADER ? "vertex shader" : "fragment shader");
  return shader;
}

}  // namespace

GlProgram::GlProgram(const std::string& vertexSource, const std::string& fragmentSource) {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
  // If the second compile throws, Check has freed the fragment shader but not the vertex one,
  // hence the catch.
  GLuint fragment = 0;
  try {
    fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
  } catch (...) {
    glDeleteShader(vertex);
    throw;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glLinkProgram(program_);
  // Attached shaders are merely marked here and go when the program does, so a failed link leaks
  // neither.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  // A throwing constructor skips the destructor, so Check has to delete program_ itself.
  Check(program_, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram,
        "shader link");
}

GlProgram::~GlProgram() {
  glDeleteProgram(program_);
}

// A name GL does not know is cached as -1 too, which the glUniform calls ignore.
GLint GlProgram::Location(const char* name) {
  auto it = locations_.find(name);
  if (it == locations_.end())
    it = locations_.emplace(name, glGetUniformLocation(program_, name)).first;
  return it->second;
}

void GlProgram::Set(const char* name, int value) {
  glUniform1i(Location(name), value);
}
void GlProgram::Set(const char* name, float value) {
  glUniform1f(Location(name), value);
}
void GlProgram::Set(const char* name, const glm::vec3& value) {
  glUniform3fv(Location(name), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, const glm::vec4& value) {
  glUniform4fv(Location(name), 1, glm::value_ptr(value));
}
// GL_FALSE because glm stores matrices column by column, as GL expects.
void GlProgram::Set(const char* name, const glm::mat3& value) {
  glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, const glm::mat4& value) {
  glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace roam
