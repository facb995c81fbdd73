/*
 * Turns first-touch or left-button drags into rotations of the bomb about the world axes. Step
 * reads the frame's pointer through ReadFirstPointer, converts its movement with TurnFor and
 * applies it with Turn. The reading is cached per frame number, and mouse movement comes from the
 * position kept from the previous reading.
 */
#include "game/levels/input/bomb_turning.h"

#include <cmath>

#include "engine/core/input.h"
#include "engine/core/transform.h"

namespace game {

engine::Vec3 BombTurning::TurnFor(engine::Vec2 deltaPixels, bool inverted, float sensitivity) {
  engine::Vec3 turn(deltaPixels.y, -deltaPixels.x, 0.0F);
  const float aboutHorizontal = std::abs(turn.x);
  const float aboutVertical = std::abs(turn.y);
  // Both comparisons are strict so that a tie keeps both axes. A drag of (10, 4) gives (4, -10,
  // 0), loses x, and at sensitivity 0.5 becomes (0, -5, 0).
  if (aboutHorizontal < aboutVertical) {
    turn.x = 0.0F;
  } else if (aboutVertical < aboutHorizontal) {
    turn.y = 0.0F;
  }
  if (inverted) turn = -turn;
  return turn * sensitivity;
}

void BombTurning::Turn(engine::Transform& bomb, engine::Vec3 eulerDegrees) {
  if (eulerDegrees == engine::Vec3(0.0F)) return;
  bomb.Rotate(eulerDegrees, engine::Space::World);
}

std::optional<engine::Vec2> BombTurning::FirstTouchDelta(const engine::Input& input) {
  if (input.touchCount() == 0) return std::nullopt;
  const engine::Touch& touch = input.GetTouch(0);
  if (touch.phase != engine::TouchPhase::Moved || touch.deltaPosition == engine::Vec2(0.0F)) return std::nullopt;
  return touch.deltaPosition;
}

bool BombTurning::FirstTouchBegan(const engine::Input& input) {
  return input.touchCount() > 0 && input.GetTouch(0).phase == engine::TouchPhase::Began;
}

BombTurning::Pointer BombTurning::ReadFirstPointer(const engine::Input& input, uint64_t frameCount) {
  // A repeated read must return here, before m_lastMouse is overwritten, or the mouse would seem
  // not to have moved. m_read tells a first read in frame 0 from a repeat.
  if (m_read && frameCount == m_lastFrame) return m_last;
  const bool readLastFrame = m_read && frameCount == m_lastFrame + 1;
  m_read = true;
  m_lastFrame = frameCount;

  const engine::Vec2 mouse = input.mousePosition();
  const bool mouseHeld = input.GetMouseButton(0);
  const bool mouseDown = input.GetMouseButtonDown(0);
  // The press frame never counts as movement, so the pointer's travel before the press cannot turn
  // the bomb.
  const bool mouseMoved = readLastFrame && m_mouseWasHeld && mouseHeld && !mouseDown && mouse != m_lastMouse;
  const engine::Vec2 mouseDelta = mouse - m_lastMouse;
  m_lastMouse = mouse;
  m_mouseWasHeld = mouseHeld;

  Pointer p;
  // A touch takes precedence over the mouse, whose state above is still recorded.
  if (input.touchCount() > 0) {
    p.present = true;
    p.began = FirstTouchBegan(input);
    p.delta = FirstTouchDelta(input);
  } else if (mouseHeld || mouseDown) {
    p.present = true;
    p.began = mouseDown;
    if (mouseMoved) p.delta = mouseDelta;
  }
  m_last = p;
  return p;
}

BombTurning::Pointer BombTurning::Step(engine::Transform& bomb, const engine::Input& input, uint64_t frameCount,
                                       bool inverted, float sensitivity) {
  // This has to be taken before the read, which sets m_lastFrame to this frame and would make it
  // true every time. An earlier ReadFirstPointer in the same frame therefore also suppresses the
  // turn.
  const bool alreadyRead = m_read && frameCount == m_lastFrame;
  const Pointer p = ReadFirstPointer(input, frameCount);
  if (p.delta && !alreadyRead) Turn(bomb, TurnFor(*p.delta, inverted, sensitivity));
  return p;
}

}  // namespace game
