/*
 * Turns cards and gestures into elapsed game time through the tick hook. The finger position
 * carries over from one gesture to the next, so the order of the calls decides each distance.
 */
#include "apps/defuse-content/pace_model.h"

#include <cmath>

namespace game::balance {

PaceModel::PaceModel(const PaceConstants& constants, uint64_t seed, Hooks hooks)
    : m_constants(constants), m_random(seed), m_hooks(std::move(hooks)) {}

double PaceModel::MoveSeconds(double distance) const {
  // With the default constants a 270 pixel move costs 0.20 + 0.15 · log2(4) = 0.50 s.
  return m_constants.fittsA + m_constants.fittsB * std::log2(1.0 + distance / m_constants.targetWidthPixels);
}

void PaceModel::BeforeCard(const engine::Json& /*card*/) {
  m_hooks.tick(m_constants.findModuleSeconds);
  if (m_constants.mistakeRate > 0.0 && std::uniform_real_distribution<double>(0.0, 1.0)(m_random) < m_constants.mistakeRate) {
    if (m_hooks.decoy()) ++m_mistakes;
  }
}

void PaceModel::BeforeGesture(const player::Gesture& gesture) {
  if (gesture.kind == player::Gesture::Kind::Wait) return;  // the eyes follow, the finger rests
  // Starting at the finger makes a gesture with neither point nor object cost fittsA alone.
  std::array<double, 2> target = m_finger;
  if (gesture.at) {
    target = *gesture.at;
  } else if (!gesture.object.empty()) {
    m_hooks.screenPoint(gesture.object, target);
  }
  const double distance = std::hypot(target[0] - m_finger[0], target[1] - m_finger[1]);
  m_hooks.tick(MoveSeconds(distance));
  m_finger = target;
}

}  // namespace game::balance
