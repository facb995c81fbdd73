#pragma once

#include <string>

namespace game {

class ICommand;

/// The class name of a command's runtime type without its namespaces, for log texts
/// ("SaveUserCommand").
[[nodiscard]] std::string CommandTypeName(const ICommand& command);

}  // namespace game
