/*
 * Builds a row of icons for a level's bombs and animates it as they are defused. SetupRankBar
 * comes first: it clears the old row, clones the new one, sets the starting fill and selects the
 * first bomb. SetSegmentColor then shrinks the finished icon, grows the next and moves the fill
 * on, each in a routine whose handle lets a later call stop it. Indexes and fill targets are taken
 * from the shared icon list, not from the container's children.
 */
#include "game/screens/hud/progression_bar_ui_helper.h"

#include <string>

#include "engine/core/world.h"
#include "engine/ui/layout_rebuilder.h"
#include "game/screens/hud/progression_bar_segment.h"

namespace game {

DEFUSE_COMPONENT_TYPE(ProgressionBarUIHelper)

void ProgressionBarUIHelper::SetupRankBar(int nSegments, int pRank) {
  numberOfSegments = nSegments + 1;
  Clear();
  Create();
  // `pRank` counts from zero: rank 4 shows 5 as the current level and 6 as the next.
  if (engine::Text* text = currentLevelText.get()) text->text = std::to_string(pRank + 1);
  if (engine::Text* complete = m_nextLevelCompleteText.get()) {
    complete->text = std::to_string(pRank + 2);
    if (engine::Text* next = nextLevelText.get()) next->text = std::to_string(pRank + 2);
  }
  m_LastProgress = 1.0F / static_cast<float>(numberOfSegments);
  SetSlider(m_LastProgress);
  // On an active bar this replaces the selection that Create started on hidden icon 0. With no
  // bombs there is no icon 1, and the call does nothing.
  SelectSegment(1, kAnimationDuration);
}

void ProgressionBarUIHelper::Clear() {
  if (engine::Object* marker = m_completeLevelDummy.get()) marker->SetActive(false);
  StopFilling();
  if (engine::RectTransform* parent = segmentsParent.get()) {
    // Outside a frame a destroyed child leaves the container at once: collect them first.
    std::vector<engine::Object*> icons;
    engine::Object& container = parent->object();
    for (size_t i = 0; i < container.childCount(); ++i) {
      engine::Object* child = container.GetChild(i);
      // A template kept inside the container must survive the rebuild.
      if (child != segmentIcon.get()) icons.push_back(child);
    }
    for (engine::Object* icon : icons) world().Destroy(icon);
  }
  // Destroyed icons may stay in the container until the frame ends; emptying the list now keeps
  // them out of later lookups and counts.
  m_SublevelsRectTransforms.clear();
  m_LastProgress = 0.0F;
  SetSlider(0.0F);
}

void ProgressionBarUIHelper::Create() {
  engine::Object* slider = SliderObject();
  // Zero bombs give one segment: the bar is hidden and the icon list stays empty, which the other
  // methods accept.
  if (numberOfSegments < 2) {
    if (slider) slider->SetActive(false);
    return;
  }
  if (slider) slider->SetActive(true);
  engine::RectTransform* parent = segmentsParent.get();
  engine::Object* icon = segmentIcon.get();
  if (!parent || !icon) return;
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*parent);
  const auto* templateRect = icon->GetComponent<engine::RectTransform>();
  const engine::Vec2 size = templateRect ? templateRect->sizeDelta : engine::Vec2(100.0F);
  for (int i = 0; i <= numberOfSegments; ++i) {
    engine::Object* clone = world().Instantiate(*icon, &parent->object());
    clone->name = "Segment" + std::to_string(i);
    // The template is usually inactive, so each clone's state is set outright: shown, except for
    // the two ends.
    clone->SetActive(i != 0 && i != numberOfSegments);
    if (auto* segment = clone->GetComponent<ProgressionBarSegment>()) segment->SetLevel(i + 1);
    auto* rect = clone->GetComponent<engine::RectTransform>();
    if (!rect) rect = clone->AddComponent<engine::RectTransform>();
    const float along = static_cast<float>(i) / static_cast<float>(numberOfSegments);
    rect->anchorMin.x = along;
    rect->anchorMax.x = along;
    rect->anchoredPosition.x = 0.0F;
    rect->sizeDelta = size;
    m_SublevelsRectTransforms.emplace_back(rect);
  }
  SelectSegment(0, kAnimationDuration);
}

// `progress` is the number of the bomb just defused, counted from one. With three bombs there are
// five icons: progress 1 fills to 2 / 4 = 0.5, progress 3 to 4 / 4 = 1, and 5 == 3 + 2 makes it
// the last. Selecting the next icon also stops a growth still running on the defused one, which
// would otherwise end by marking it active again.
void ProgressionBarUIHelper::SetSegmentColor(int progress) {
  UnselectSegment(progress, kAnimationDuration);
  SelectSegment(progress + 1, kAnimationDuration);
  StopFilling();
  if (!isActiveAndEnabled()) return;
  const int icons = static_cast<int>(m_SublevelsRectTransforms.size());
  if (icons < 2) return;
  const float to = static_cast<float>(progress + 1) / static_cast<float>(icons - 1);
  // Starting from m_LastProgress lets a fill that was cut short carry on from where it stopped.
  m_filling = StartRoutine(FillRoutine(m_LastProgress, to, kAnimationDuration, icons == progress + 2));
}

void ProgressionBarUIHelper::SelectSegment(int index, float duration) {
  engine::RectTransform* icon = IconAt(index);
  if (!icon) return;
  auto* segment = icon->GetComponent<ProgressionBarSegment>();
  if (!segment || !isActiveAndEnabled()) {
    if (segment) segment->SetActive();
    icon->transform().SetLocalScale(m_segmentSelectedScale);
    return;
  }
  StopRoutine(m_selecting);
  m_selecting = StartRoutine(ScaleRoutine(icon, m_segmentDefaultScale, m_segmentSelectedScale, duration, true));
}

void ProgressionBarUIHelper::UnselectSegment(int index, float duration) {
  engine::RectTransform* icon = IconAt(index);
  if (!icon) return;
  StopRoutine(m_unselecting);
  // The defused mark shows at once, whereas an animated selection marks its icon only after
  // growing.
  if (auto* segment = icon->GetComponent<ProgressionBarSegment>()) segment->SetDefused();
  if (!isActiveAndEnabled()) {
    icon->transform().SetLocalScale(m_segmentDefaultScale);
    return;
  }
  m_unselecting = StartRoutine(ScaleRoutine(icon, m_segmentSelectedScale, m_segmentDefaultScale, duration, false));
}

// `icon` is a Ref because a rebuild can destroy the icon between frames, so it is checked after
// each wait. A zero duration skips the loop and lands on `to`.
engine::Routine ProgressionBarUIHelper::ScaleRoutine(engine::Ref<engine::RectTransform> icon, engine::Vec3 from,
                                                     engine::Vec3 to, float duration, bool markActive) {
  float elapsed = 0.0F;
  while (elapsed < duration) {
    if (icon) icon->transform().SetLocalScale(glm::mix(from, to, elapsed / duration));
    co_await engine::NextFrame{};
    elapsed += world().time().deltaTime;
  }
  if (!icon) co_return;
  icon->transform().SetLocalScale(to);
  if (!markActive) co_return;
  if (auto* segment = icon->GetComponent<ProgressionBarSegment>()) segment->SetActive();
}

engine::Routine ProgressionBarUIHelper::FillRoutine(float from, float to, float duration, bool isLast) {
  float elapsed = 0.0F;
  // The fill stops at its last interpolated value rather than snapping to `to`: within a
  // frame's step of it, which no one can tell apart on screen.
  while (elapsed < duration) {
    m_LastProgress = glm::mix(from, to, elapsed / duration);
    SetSlider(m_LastProgress);
    co_await engine::NextFrame{};
    elapsed += world().time().deltaTime;
  }
  // Reached only when the loop runs out: a fill stopped earlier never shows the marker.
  if (isLast) {
    if (engine::Object* marker = m_completeLevelDummy.get()) marker->SetActive(true);
  }
}

void ProgressionBarUIHelper::StopFilling() {
  StopRoutine(m_filling);
  m_filling = {};
}

void ProgressionBarUIHelper::ResetAllSublevels() {
  StopRoutine(m_selecting);
  m_selecting = {};
  for (const auto& ref : m_SublevelsRectTransforms) {
    engine::RectTransform* icon = ref.get();
    if (!icon) continue;
    if (auto* segment = icon->GetComponent<ProgressionBarSegment>()) segment->SetActive();
    icon->transform().SetLocalScale(m_segmentDefaultScale);
  }
}

void ProgressionBarUIHelper::RepositioningRects(int passedSubLevel) {
  // `shown` counts gaps, not icons: with three bombs and `passedSubLevel` 1 it is 4 - 1 - 1 = 2,
  // so icons 2, 3 and 4 land at zero, half and full width, the normally hidden end icon included.
  // Returning at zero also avoids a division by zero.
  const int shown = numberOfSegments - passedSubLevel - 1;
  if (shown <= 0) return;
  const float width = segmentsParent ? segmentsParent->rect().width : 0.0F;
  int placed = 0;
  for (size_t i = 0; i < m_SublevelsRectTransforms.size(); ++i) {
    engine::RectTransform* icon = m_SublevelsRectTransforms[i].get();
    if (!icon) continue;
    const bool after = static_cast<int>(i) > passedSubLevel;
    icon->object().SetActive(after);
    if (!after) continue;
    icon->anchorMin.x = 0.0F;
    icon->anchorMax.x = 0.0F;
    icon->anchoredPosition.x = width / static_cast<float>(shown) * static_cast<float>(placed);
    ++placed;
  }
  SetSlider(0.0F);
}

// m_LastProgress is left alone, so the next animated fill starts from its own last value, not from
// one set here.
void ProgressionBarUIHelper::SetSlider(float value) {
  if (engine::Image* fill = m_sliderFill.get()) fill->fillAmount = value;
  m_sliderValue = value;
}

float ProgressionBarUIHelper::Slider() const {
  return m_sliderValue;
}

ProgressionBarSegment* ProgressionBarUIHelper::Segment(int index) const {
  engine::RectTransform* icon = IconAt(index);
  return icon ? icon->GetComponent<ProgressionBarSegment>() : nullptr;
}

engine::RectTransform* ProgressionBarUIHelper::IconAt(int index) const {
  if (index < 0 || index >= static_cast<int>(m_SublevelsRectTransforms.size())) return nullptr;
  return m_SublevelsRectTransforms[static_cast<size_t>(index)].get();
}

engine::Object* ProgressionBarUIHelper::SliderObject() const {
  if (engine::Object* slider = m_segmentsSlider.get()) return slider;
  return m_sliderFill ? &m_sliderFill->object() : nullptr;
}

}  // namespace game
