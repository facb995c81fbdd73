#pragma once

#include "engine/core/serialize.h"

namespace engine {

/// Easing curves: how a tween's progress maps to the fraction of the way travelled.
/// "In" curves start slowly, "Out" curves end slowly. Back and Elastic overshoot the target
/// before settling on it.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  OutBack,
  InBack,
  OutBounce,
  OutElastic,
};

/// The eased fraction for progress `t`, clamped to [0, 1]. Every curve gives exactly 0 at
/// t = 0 and exactly 1 at t = 1, so a finished tween lands on its end value.
float Evaluate(Ease ease, float t);

}  // namespace engine

DEFUSE_ENUM_NAMES(engine::Ease, {"Linear", engine::Ease::Linear}, {"InSine", engine::Ease::InSine},
                  {"OutSine", engine::Ease::OutSine}, {"InOutSine", engine::Ease::InOutSine},
                  {"InQuad", engine::Ease::InQuad}, {"OutQuad", engine::Ease::OutQuad},
                  {"InOutQuad", engine::Ease::InOutQuad}, {"InCubic", engine::Ease::InCubic},
                  {"OutCubic", engine::Ease::OutCubic}, {"InOutCubic", engine::Ease::InOutCubic},
                  {"OutBack", engine::Ease::OutBack}, {"InBack", engine::Ease::InBack},
                  {"OutBounce", engine::Ease::OutBounce}, {"OutElastic", engine::Ease::OutElastic});
