/*
 * Copies the preference path SDL allocates into a std::string, so that SDL's buffer can be freed
 * before returning.
 */
#include "engine/device/default_data_directory.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace engine {

std::string DefaultDataDirectory() {
  char* path = SDL_GetPrefPath("defuse", "defuse");
  if (!path) {
    log::Error("No data directory: {0}", SDL_GetError());
    return {};
  }
  std::string result = path;
  SDL_free(path);
  return result;
}

}  // namespace engine
