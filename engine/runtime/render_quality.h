#pragma once
// The window's drawing quality, chosen automatically from measured frame times unless the
// player (or the command line) fixed it.
//
// Levels, best first: 0 full scale with lighting per pixel, 1 full scale with lighting per
// vertex (the default), 2 the 3D pass at three quarters of the window, 3 at half of it. The
// interface is always drawn at full size.
//
// `RenderQualityGovernor` watches the work time of each frame (everything but the wait for
// the next frame). It decides after the first two seconds, and afterwards changes the level
// only when the average of two seconds of frames stays more than 20 % off the frame's
// budget: slower steps down one level, faster steps up one — but never back up to a level
// that was found too slow in this run (so it cannot swing between two levels).
//
// Stored preferences (integers): "render_quality" 0…3, the level in use (written whenever
// the governor changes it, read at start); "render_quality_fixed" 0 or 1, 1 when the player
// chose the level (the governor then stays off). A stored value outside its range is
// reported once and ignored (the default is used and nothing is overwritten until the
// governor decides anew).

#include <array>
#include <optional>

namespace engine {

struct RenderQualityLevel {
  float renderScale = 1.0F;
  bool perPixelLighting = false;
};

inline constexpr std::array<RenderQualityLevel, 4> kRenderQualityLevels{{
    {1.0F, true},
    {1.0F, false},
    {0.75F, false},
    {0.5F, false},
}};
inline constexpr int kDefaultRenderQuality = 1;
inline constexpr const char* kRenderQualityKey = "render_quality";
inline constexpr const char* kRenderQualityFixedKey = "render_quality_fixed";

class RenderQualityGovernor {
 public:
  struct Settings {
    double frameBudget = 1.0 / 60.0;  // seconds
    double tolerance = 0.2;           // a fraction of the budget
    double window = 2.0;              // seconds of frames that one decision averages
  };

  RenderQualityGovernor(int startLevel, Settings settings);

  /// One frame: its work time and the real time it took (work and wait). Returns the new
  /// level when this frame changes it.
  std::optional<int> AddFrame(double workSeconds, double frameSeconds);

  [[nodiscard]] int level() const { return m_level; }
  /// The best level that was not found too slow so far.
  [[nodiscard]] int bestAllowed() const { return m_bestAllowed; }

 private:
  Settings m_settings;
  int m_level;
  int m_bestAllowed = 0;
  double m_windowTime = 0.0;
  double m_windowWork = 0.0;
  int m_windowFrames = 0;
};

}  // namespace engine
