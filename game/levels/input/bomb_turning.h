#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/math.h"

namespace engine {
class Input;
class Transform;
}  // namespace engine

namespace game {

/// Turning the bomb by dragging across the screen.
///
/// A vertical drag tips the bomb about the world's horizontal axis and a horizontal drag
/// spins it about the world's vertical axis; a drag is read as one or the other, whichever
/// it mostly is, so that a slightly slanted swipe does not wobble the bomb on both axes.
///
/// The first touch drives the turn. On desktop, where there are no touches, the held left
/// mouse button stands in for it; the mouse reports no movement of its own, so the
/// position of the previous frame is remembered here. The controller keeps one of these and
/// calls Step (or ReadFirstPointer) once per frame in which the bomb may turn.
class BombTurning {
 public:
  /// The first pointer (first touch, else the held left mouse button) in this frame.
  struct Pointer {
    /// A finger touches the screen or the left button is held.
    bool present = false;
    /// It went down this frame.
    bool began = false;
    /// Its movement this frame in pixels, when it moved.
    std::optional<engine::Vec2> delta;
  };

  /// Euler degrees about the world axes for a drag of `deltaPixels`: (dy, -dx, 0) with the
  /// smaller of the two components dropped (both kept when they are equal), negated when
  /// `inverted`, times `sensitivity` degrees per pixel.
  [[nodiscard]] static engine::Vec3 TurnFor(engine::Vec2 deltaPixels, bool inverted, float sensitivity);
  /// Turns `bomb` about the world axes (not its own) by `eulerDegrees`.
  static void Turn(engine::Transform& bomb, engine::Vec3 eulerDegrees);

  /// The first touch's movement this frame, when there is a touch and it moved.
  [[nodiscard]] static std::optional<engine::Vec2> FirstTouchDelta(const engine::Input& input);
  /// True when the first touch went down this frame.
  [[nodiscard]] static bool FirstTouchBegan(const engine::Input& input);

  /// Reads the first pointer of the frame `frameCount` (world.time().frameCount). Reading
  /// the same frame again gives the same answer. The mouse only counts as moved when it
  /// was also read in the previous frame, so a pause in the reading (a module holding the
  /// input) never turns into one large jump.
  Pointer ReadFirstPointer(const engine::Input& input, uint64_t frameCount);

  /// One turning step: reads the first pointer and, when it moved, turns `bomb` by
  /// TurnFor(delta). A second step in the same frame reads the same pointer but does not
  /// turn again. Returns what was read, so that the caller can keep its hint timer.
  Pointer Step(engine::Transform& bomb, const engine::Input& input, uint64_t frameCount, bool inverted,
               float sensitivity);

 private:
  Pointer m_last;
  uint64_t m_lastFrame = 0;
  bool m_read = false;
  engine::Vec2 m_lastMouse{0.0F};
  bool m_mouseWasHeld = false;
};

}  // namespace game
