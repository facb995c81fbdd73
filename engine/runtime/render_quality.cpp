/*
 * Averages work time over a window of frames, then moves the level by at most one step and starts
 * a new window.
 */
#include "engine/runtime/render_quality.h"

#include <algorithm>

namespace engine {

namespace {
constexpr int kWorstLevel = static_cast<int>(kRenderQualityLevels.size()) - 1;
}

RenderQualityGovernor::RenderQualityGovernor(int startLevel, Settings settings)
    : m_settings(settings), m_level(std::clamp(startLevel, 0, kWorstLevel)) {}

// The negated comparisons also reject NaN, which would otherwise spoil the running sums.
std::optional<int> RenderQualityGovernor::AddFrame(double workSeconds, double frameSeconds) {
  // A stall (a window drag, a debugger) says nothing about drawing: it is not counted.
  if (!(frameSeconds > 0.0) || frameSeconds > 0.25 || !(workSeconds >= 0.0)) return std::nullopt;
  m_windowTime += frameSeconds;
  m_windowWork += std::min(workSeconds, frameSeconds);
  ++m_windowFrames;
  if (m_windowTime < m_settings.window) return std::nullopt;

  const double average = m_windowWork / m_windowFrames;
  m_windowTime = m_windowWork = 0.0;
  m_windowFrames = 0;
  // With the default settings, slow is above 20 ms and fast below about 13.3 ms.
  const double slow = m_settings.frameBudget * (1.0 + m_settings.tolerance);
  const double fast = m_settings.frameBudget * (1.0 - m_settings.tolerance);
  if (average > slow && m_level < kWorstLevel) {
    // Too slow at level 1 sets this to 2, so later fast windows cannot climb past level 2.
    m_bestAllowed = std::max(m_bestAllowed, m_level + 1);
    return ++m_level;
  }
  if (average < fast && m_level > m_bestAllowed) return --m_level;
  return std::nullopt;
}

}  // namespace engine
