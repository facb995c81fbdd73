#include "engine/core/log.h"

int main() {
  engine::log::Info("defuse: the window arrives with the renderer");
  return 0;
}
