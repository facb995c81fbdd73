#include "engine/di/installer.h"

namespace engine {

Installer::~Installer() = default;

}  // namespace engine
