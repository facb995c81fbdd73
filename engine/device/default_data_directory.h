#pragma once

#include <string>

namespace engine {

/// The per-user directory where the game keeps its preferences and other files (SDL's
/// preference path for "defuse"), created when missing. Empty when the platform has none;
/// the reason is logged.
std::string DefaultDataDirectory();

}  // namespace engine
