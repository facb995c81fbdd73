#include "game/app/ui/window_view.h"

namespace game {

DEFUSE_COMPONENT_TYPE(WindowView)

}  // namespace game
