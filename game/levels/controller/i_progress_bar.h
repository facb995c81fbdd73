#pragma once

namespace game {

/// The bar with one icon per bomb of the level, shown on the HUD (and on the menu).
class IProgressBar {
 public:
  virtual ~IProgressBar() = default;
  /// Rebuilds the bar for a level of `nSegments` bombs with 0-based index `pRank`.
  virtual void SetupRankBar(int nSegments, int pRank) = 0;
  /// Marks `progress` bombs as defused and fills the bar towards the next one.
  virtual void SetSegmentColor(int progress) = 0;
  /// Gives every icon its plain look (the menu shows the level about to be played).
  virtual void ResetAllSublevels() = 0;
  /// Sets the fill (0 … 1) at once.
  virtual void SetSlider(float value) = 0;
  [[nodiscard]] virtual float Slider() const = 0;
};

}  // namespace game
