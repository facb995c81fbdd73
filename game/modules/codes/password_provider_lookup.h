#pragma once

#include "engine/core/object.h"
#include "game/modules/base/i_password_provider.h"

namespace game {

/// The code provider on `holder`: the first of its components that implements
/// IPasswordProvider, whatever its kind (the slot machine, a test provider), or nullptr when
/// there is no holder, it is gone, or none of its components provides a code.
[[nodiscard]] inline IPasswordProvider* FindPasswordProvider(const engine::Ref<engine::Object>& holder) {
  const engine::Object* o = holder.get();
  return o ? o->GetComponent<IPasswordProvider>() : nullptr;
}

}  // namespace game
