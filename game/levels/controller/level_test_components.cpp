// Registers the test-only components of level_test_world.h once per test binary.
#include "game/levels/controller/level_test_world.h"

namespace game::testing {
DEFUSE_COMPONENT_TYPE(TapToSolveModule)
DEFUSE_COMPONENT_TYPE(RecordingHud)
DEFUSE_COMPONENT_TYPE(RecordingRevive)
DEFUSE_COMPONENT_TYPE(RecordingResult)
DEFUSE_COMPONENT_TYPE(RecordingMap)
}  // namespace game::testing
