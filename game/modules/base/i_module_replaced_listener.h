#pragma once

namespace engine {
class Object;
}  // namespace engine

namespace game {

/// A part of a bomb that keeps modules of its own (a crate watching its switches): told when
/// the bomb swapped one of its modules for a rule variant while it was assembled, after
/// every reference to the old module on the bomb has been pointed at the new one, so that
/// it can subscribe again. The old module is destroyed at the end of the frame.
class IModuleReplacedListener {
 public:
  virtual ~IModuleReplacedListener() = default;
  virtual void OnModuleReplaced(engine::Object& replaced, engine::Object& replacement) = 0;
};

}  // namespace game
