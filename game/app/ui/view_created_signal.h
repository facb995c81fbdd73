#pragma once

namespace game {

class AbstractView;

/// Fired on the signal bus by every view when it starts; UIManager adopts it then.
struct ViewCreatedSignal {
  AbstractView* View = nullptr;
};

}  // namespace game
