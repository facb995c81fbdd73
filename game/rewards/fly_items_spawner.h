#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/serialize.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
}  // namespace engine

namespace game {

class FlyItemToUI;

enum class EFlyItemStartPositionType { fixedPosition = 0, transformAnchor = 1, spawnerPosition = 2 };
enum class EFlyItemFinishPositionType { rectAnchor = 0, coinsCounter = 1, finishPosition = 2 };

/// The reward flight: spawns a burst of items around a start point in the start camera's
/// world and flies each to the spot under a UI target (the coins counter, a rectangle or
/// a fixed point). The caller hears when item 0, the first one spawned, lands (the moment
/// rewards are usually credited) and when the last one of the flight has landed.
///
/// Every flight ends with both callbacks, each run once: on arrival, when the flight is
/// cleared or replaced before arriving, and at once when the flight cannot start at all
/// (no items, no cameras, or a target that does not project onto the spawn plane), so a
/// caller waiting for the last arrival never waits forever.
class FlyItemsSpawner : public engine::Component {
  DEFUSE_COMPONENT(FlyItemsSpawner)

 public:
  using Callback = std::function<void()>;

  engine::Ref<engine::Camera> m_StartCamera;
  engine::Ref<engine::Camera> m_FinishCamera;
  engine::Ref<engine::Object> m_FlyItemTemplate;
  engine::Ref<engine::Canvas> m_Canvas;
  EFlyItemStartPositionType eFlyItemStartPositionType = EFlyItemStartPositionType::fixedPosition;
  engine::Vec3 m_StartPosition{0.0F};
  engine::Ref<engine::Object> m_StartPositionTransformAnchor;
  float m_SpawnMaxOffset = 0.0F;
  int m_SpawnItemsCount = 0;
  engine::Vec3 m_Scale{2.508708F, 0.550318F, 2.508708F};
  float m_AppearanceDelay = 0.2F;
  float m_AppearanceDuration = 0.5F;
  engine::Vec2 m_FlyDelay{0.2F, 0.28F};
  engine::Vec2 m_FlyDuration{0.35F, 0.7F};
  engine::Vec4 m_FlyOffsetPositions{0.0F};
  EFlyItemFinishPositionType eFlyItemFinishPositionType = EFlyItemFinishPositionType::rectAnchor;
  engine::Ref<engine::RectTransform> m_UITargetElement;
  engine::Vec3 m_FinishFixedPosition{0.0F};

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_StartCamera", &FlyItemsSpawner::m_StartCamera)("m_FinishCamera", &FlyItemsSpawner::m_FinishCamera)(
        "m_FlyItemTemplate", &FlyItemsSpawner::m_FlyItemTemplate)("m_Canvas", &FlyItemsSpawner::m_Canvas)(
        "eFlyItemStartPositionType", &FlyItemsSpawner::eFlyItemStartPositionType)(
        "m_StartPosition", &FlyItemsSpawner::m_StartPosition)("m_StartPositionTransformAnchor",
                                                              &FlyItemsSpawner::m_StartPositionTransformAnchor)(
        "m_SpawnMaxOffset", &FlyItemsSpawner::m_SpawnMaxOffset)(
        "m_SpawnItemsCount", &FlyItemsSpawner::m_SpawnItemsCount)("m_Scale", &FlyItemsSpawner::m_Scale)(
        "m_AppearanceDelay", &FlyItemsSpawner::m_AppearanceDelay)(
        "m_AppearanceDuration", &FlyItemsSpawner::m_AppearanceDuration)("m_FlyDelay", &FlyItemsSpawner::m_FlyDelay)(
        "m_FlyDuration", &FlyItemsSpawner::m_FlyDuration)(
        "m_FlyOffsetPositions", &FlyItemsSpawner::m_FlyOffsetPositions)("eFlyItemFinishPositionType",
                                                                        &FlyItemsSpawner::eFlyItemFinishPositionType)(
        "m_UITargetElement", &FlyItemsSpawner::m_UITargetElement)("m_FinishFixedPosition",
                                                                  &FlyItemsSpawner::m_FinishFixedPosition);
  }

  /// Starts a new flight, clearing the previous one first. With `notUseRay` the items fly
  /// to the finish point as it is instead of the spot under it on the spawn plane; with
  /// `notChangeLayer` they keep the template's render layer instead of moving to "UI".
  void Play(Callback onPlayFirstElementFinished = {}, Callback onPlayLastElementFinished = {}, bool notUseRay = false,
            bool notChangeLayer = false);
  /// Deactivates and destroys every item of the current flight; their pending finish
  /// callbacks run, so a cleared flight still reports its first and last arrivals.
  void Clear();
  [[nodiscard]] bool IsPlaying() const { return m_IsPlaying; }
  [[nodiscard]] const std::vector<FlyItemToUI*>& FlyItems() const { return m_FlyItemToUI; }

  void OnEnable() override;
  void OnApplicationPause(bool paused) override;

 private:
  /// One flight's callbacks and the count of its items still in the air.
  struct Flight {
    Callback onFirst;
    Callback onLast;
    int pending = 0;
    /// When item 0 landed, and how long the coins counter takes to count its credit.
    double firstLandedAt = 0.0;
    double countSeconds = 0.0;
    engine::RoutineHandle waitForCount;
  };

  [[nodiscard]] engine::Vec3 StartPoint(const engine::Camera& startCamera) const;
  /// The finish point and whether it is in screen pixels (true) or in world space.
  [[nodiscard]] std::pair<engine::Vec3, bool> FinishPoint() const;
  void OnItemFinished(const std::shared_ptr<Flight>& flight, bool first, FlyItemToUI& item);
  engine::Routine FinishAfter(std::shared_ptr<Flight> flight, double seconds);
  void FinishFlight(const std::shared_ptr<Flight>& flight);
  static void RunOnce(Callback& callback);

  std::vector<FlyItemToUI*> m_FlyItemToUI;
  std::shared_ptr<Flight> m_flight;
  bool m_IsPlaying = false;
};

}  // namespace game

DEFUSE_ENUM_NAMES(game::EFlyItemStartPositionType, {"fixedPosition", game::EFlyItemStartPositionType::fixedPosition},
                  {"transformAnchor", game::EFlyItemStartPositionType::transformAnchor},
                  {"spawnerPosition", game::EFlyItemStartPositionType::spawnerPosition});
DEFUSE_ENUM_NAMES(game::EFlyItemFinishPositionType, {"rectAnchor", game::EFlyItemFinishPositionType::rectAnchor},
                  {"coinsCounter", game::EFlyItemFinishPositionType::coinsCounter},
                  {"finishPosition", game::EFlyItemFinishPositionType::finishPosition});
