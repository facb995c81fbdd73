#pragma once

#include <string>
#include <typeindex>

namespace engine {

/// The readable (demangled) name of a type, for messages.
std::string ReadableTypeName(std::type_index type);

}  // namespace engine
