/*
 * Turns a vertex and a fragment source into a linked GL program and remembers its uniform
 * locations by name. Build sends both sources through Compile, which reports failure as 0, then
 * links the results; errors go to the log. Use and Uniform work on the program a successful Build
 * left in `m_program`.
 */
#include "engine/render/gl_program.h"

#include <epoxy/gl.h>

#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace {

unsigned Compile(GLenum stage, std::string_view name, std::string_view source, std::string_view prelude) {
  // The version line must stay first; the prelude goes right after it.
  const size_t eol = source.find('\n');
  // For "#version 300 es\n..." `eol` is 15, so the first 16 characters, newline included, precede
  // the prelude. Without a newline `eol` is npos and `eol + 1` wraps to 0, which puts the prelude
  // before the whole source.
  const std::string text =
      std::string(source.substr(0, eol + 1)) + std::string(prelude) + std::string(source.substr(eol + 1));
  const GLuint shader = glCreateShader(stage);
  const char* src = text.c_str();
  glShaderSource(shader, 1, &src, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so `info.data()` is a valid C string even when the driver has no
    // log.
    std::vector<char> info(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(info.size()), nullptr, info.data());
    log::Error("Renderer: {0} {1} shader does not compile: {2}", name,
               stage == GL_VERTEX_SHADER ? "vertex" : "fragment", info.data());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (m_program) glDeleteProgram(m_program);
}

bool GlProgram::Build(std::string_view name, std::string_view vertex, std::string_view fragment,
                      std::string_view prelude) {
  const unsigned vs = Compile(GL_VERTEX_SHADER, name, vertex, prelude);
  const unsigned fs = Compile(GL_FRAGMENT_SHADER, name, fragment, prelude);
  // Both stages are compiled before this check, so one run logs the errors of both.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  m_program = glCreateProgram();
  glAttachShader(m_program, vs);
  glAttachShader(m_program, fs);
  glLinkProgram(m_program);
  // GL only flags an attached shader for deletion; it goes away together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char info[2048] = {};
    glGetProgramInfoLog(m_program, sizeof info, nullptr, info);
    log::Error("Renderer: {0} program does not link: {1}", name, info);
    glDeleteProgram(m_program);
    // Zero means no program, which keeps the destructor from deleting it again.
    m_program = 0;
    return false;
  }
  return true;
}

void GlProgram::Use() const {
  glUseProgram(m_program);
}

int GlProgram::Uniform(const char* name) {
  auto it = m_uniforms.find(name);
  if (it != m_uniforms.end()) return it->second;
  const int location = glGetUniformLocation(m_program, name);
  // A location of -1 is stored too, so an unused name is asked of GL only once.
  m_uniforms.emplace(name, location);
  return location;
}

}  // namespace engine
