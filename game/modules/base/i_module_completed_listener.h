#pragma once

namespace game {

/// A decoration that shows whether a module is done (a lamp beside it and the like). Content
/// lists the objects carrying such components in the module's `m_eventCompleted`; every
/// listener on them hears each completion-state notification.
class IModuleCompletedListener {
 public:
  virtual ~IModuleCompletedListener() = default;
  virtual void OnModuleCompletedState(bool completed) = 0;
};

}  // namespace game
