#pragma once

#include "engine/core/component.h"

namespace engine {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

/// Resizes its own RectTransform to the size its layout group asks for (a scroll view's
/// content growing with its rows). Runs in the layout pass, before the group arranges the
/// children.
class ContentSizeFitter final : public Component {
  DEFUSE_COMPONENT(ContentSizeFitter)
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  template <typename T>
  static void DescribeFields(T& t) {
    t("horizontalFit", &ContentSizeFitter::horizontalFit)("verticalFit", &ContentSizeFitter::verticalFit);
  }

  void SetLayout();

  /// Change-detection key for the rebuilder. Not serialised.
  uint64_t layoutSignature = 0;
  /// Set by LayoutRebuilder::MarkLayoutForRebuild; cleared by the next rebuild.
  bool layoutDirty = false;
};

}  // namespace engine

DEFUSE_ENUM_NAMES(engine::FitMode, {"Unconstrained", engine::FitMode::Unconstrained},
                  {"MinSize", engine::FitMode::MinSize}, {"PreferredSize", engine::FitMode::PreferredSize});
