#pragma once
// Test helper: runs the built `defuse-content` tool (DEFUSE_CONTENT_TOOL) and collects its
// exit status and its output lines.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace game::testing {

struct ToolRun {
  int status = -1;
  std::vector<std::string> lines;
};

inline ToolRun RunTool(const std::string& arguments) {
  ToolRun run;
  const std::string command = std::string(DEFUSE_CONTENT_TOOL) + " " + arguments + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::string out;
  std::array<char, 4096> buffer{};
  size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
  return run;
}

}  // namespace game::testing
