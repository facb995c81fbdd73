#include "game/app/commands/command_type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "game/app/commands/i_command.h"

namespace game {

std::string CommandTypeName(const ICommand& command) {
  const char* mangled = typeid(command).name();
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                        &std::free);
  const std::string full = status == 0 && demangled ? demangled.get() : mangled;
  // Drop the namespaces (and anonymous namespaces) in front of the class, but leave any
  // template arguments, which may contain "::" themselves, as they are.
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < full.size(); ++i) {
    const char c = full[i];
    if (c == '<' || c == '(') ++depth;
    if (c == '>' || c == ')') --depth;
    if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
      start = i + 2;
      ++i;
    }
  }
  return full.substr(start);
}

}  // namespace game
