#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/levels/controller/i_progress_bar.h"

namespace game {

class ProgressionBarSegment;

/// The sub-level progress bar: one icon per bomb between a hidden start and end icon, a
/// fill that advances after each defused bomb, the current and next level numbers, and a
/// marker once the last bomb is done.
///
/// For a level of n bombs the bar has `numberOfSegments` = n + 1 segments and n + 2 icons,
/// icon i anchored at i / numberOfSegments along the container; icon 0 and the last icon
/// are the hidden ends, so icon k (1 … n) stands for bomb k. The fill starts at
/// 1 / numberOfSegments and reaches 1 when the last bomb is defused.
///
/// The fill is the `m_sliderFill` image's fill amount; `m_segmentsSlider` is the object
/// shown or hidden with it (the fill's own object when not set).
class ProgressionBarUIHelper : public engine::Component, public IProgressBar {
  DEFUSE_COMPONENT(ProgressionBarUIHelper)
 public:
  /// Seconds of each select, unselect and fill animation.
  static constexpr float kAnimationDuration = 0.5F;

  engine::Ref<engine::RectTransform> segmentsParent;
  engine::Ref<engine::Text> currentLevelText;
  engine::Ref<engine::Text> nextLevelText;
  int numberOfSegments = 0;
  /// The icon cloned for every segment (usually an inactive child of the bar).
  engine::Ref<engine::Object> segmentIcon;
  engine::Vec3 m_segmentDefaultScale{1.0F};
  engine::Vec3 m_segmentSelectedScale{1.3F, 1.3F, 1.0F};
  /// Scene data kept for content; the bar's colours come from its images.
  engine::Color progressionColor = engine::Color::White();
  bool casualHUD = true;
  std::string barFilledSprite;
  engine::Ref<engine::Object> m_segmentsSlider;
  engine::Ref<engine::Image> m_sliderFill;
  engine::Ref<engine::Object> m_completeLevelDummy;
  engine::Ref<engine::Text> m_nextLevelCompleteText;

  template <typename T>
  static void DescribeFields(T& t) {
    t("segmentsParent", &ProgressionBarUIHelper::segmentsParent)("currentLevelText",
                                                                 &ProgressionBarUIHelper::currentLevelText)(
        "nextLevelText", &ProgressionBarUIHelper::nextLevelText)("numberOfSegments",
                                                                 &ProgressionBarUIHelper::numberOfSegments)(
        "segmentIcon", &ProgressionBarUIHelper::segmentIcon)("m_segmentDefaultScale",
                                                             &ProgressionBarUIHelper::m_segmentDefaultScale)(
        "m_segmentSelectedScale", &ProgressionBarUIHelper::m_segmentSelectedScale)(
        "progressionColor", &ProgressionBarUIHelper::progressionColor)("casualHUD", &ProgressionBarUIHelper::casualHUD)(
        "barFilledSprite", &ProgressionBarUIHelper::barFilledSprite)("m_segmentsSlider",
                                                                     &ProgressionBarUIHelper::m_segmentsSlider)(
        "m_sliderFill", &ProgressionBarUIHelper::m_sliderFill)("m_completeLevelDummy",
                                                               &ProgressionBarUIHelper::m_completeLevelDummy)(
        "m_nextLevelCompleteText", &ProgressionBarUIHelper::m_nextLevelCompleteText);
  }

  // IProgressBar
  void SetupRankBar(int nSegments, int pRank) override;
  void SetSegmentColor(int progress) override;
  void ResetAllSublevels() override;
  void SetSlider(float value) override;
  [[nodiscard]] float Slider() const override;

  /// Shows only the icons after `passedSubLevel`, spread evenly over the container from its
  /// left edge, and empties the fill.
  void RepositioningRects(int passedSubLevel);

  [[nodiscard]] engine::Image* SegmentsSlider() const { return m_sliderFill.get(); }
  /// The icons of the current level, in order (ends included).
  [[nodiscard]] const std::vector<engine::Ref<engine::RectTransform>>& SublevelRects() const {
    return m_SublevelsRectTransforms;
  }
  [[nodiscard]] ProgressionBarSegment* Segment(int index) const;
  [[nodiscard]] bool IsFilling() const { return m_filling.running(); }
  [[nodiscard]] float LastProgress() const { return m_LastProgress; }

 private:
  void Clear();
  void Create();
  void SelectSegment(int index, float duration);
  void UnselectSegment(int index, float duration);
  void StopFilling();
  [[nodiscard]] engine::Object* SliderObject() const;
  /// The icon at `index` of the current level, or null when there is none.
  [[nodiscard]] engine::RectTransform* IconAt(int index) const;

  /// Scales `icon` from `from` to `to` over `duration`; a selection (`markActive`) then gives
  /// the icon the mark of the current bomb.
  engine::Routine ScaleRoutine(engine::Ref<engine::RectTransform> icon, engine::Vec3 from, engine::Vec3 to,
                               float duration, bool markActive);
  engine::Routine FillRoutine(float from, float to, float duration, bool isLast);

  std::vector<engine::Ref<engine::RectTransform>> m_SublevelsRectTransforms;
  engine::RoutineHandle m_selecting;
  engine::RoutineHandle m_unselecting;
  engine::RoutineHandle m_filling;
  float m_LastProgress = 0.0F;
  /// The fill shown, also without a fill image (kept for Slider()).
  float m_sliderValue = 0.0F;
};

}  // namespace game
