#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

/// A linked GLSL ES program with its uniform locations looked up once and remembered.
/// Needs a current GL context for every call.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles both stages with `prelude` inserted after the version line: "#define X\n"
  /// lines, then any code both stages share. Returns false with the compiler's log written
  /// to the engine log.
  bool Build(std::string_view name, std::string_view vertex, std::string_view fragment, std::string_view prelude = {});
  void Use() const;
  /// -1 for a uniform the program does not use (GL ignores writes to -1).
  int Uniform(const char* name);
  [[nodiscard]] unsigned id() const { return m_program; }

 private:
  unsigned m_program = 0;
  std::unordered_map<std::string, int> m_uniforms;
};

}  // namespace engine
