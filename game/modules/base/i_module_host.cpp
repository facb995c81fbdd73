/*
 * Keeps one process-wide host pointer, null until set and not owned here.
 */
#include "game/modules/base/i_module_host.h"

namespace game {

namespace {
IModuleHost* g_host = nullptr;
}  // namespace

IModuleHost* IModuleHost::instance() {
  return g_host;
}

void IModuleHost::SetInstance(IModuleHost* host) {
  g_host = host;
}

}  // namespace game
