#pragma once

#include <glm/glm.hpp>
#include <string>
#include <unordered_map>

#include "app/window/gl.h"

namespace roam {

// One linked GLSL program and its uniforms by name. The sources are whole shaders
// ("#version 330 core" and on); a compile or link failure throws std::runtime_error with
// the driver's log, since a program that does not build is a fault of this code.
class GlProgram {
 public:
  GlProgram(const std::string& vertexSource, const std::string& fragmentSource);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void Use() const { glUseProgram(program_); }
  // Uniforms of the program in use; names the program does not have are ignored.
  void Set(const char* name, int value);
  void Set(const char* name, float value);
  void Set(const char* name, const glm::vec3& value);
  void Set(const char* name, const glm::vec4& value);
  void Set(const char* name, const glm::mat3& value);
  void Set(const char* name, const glm::mat4& value);

 private:
  GLint Location(const char* name);

  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace roam
