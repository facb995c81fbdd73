#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/di/container.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/rewards/gift_cycle_store.h"
#include "game/rewards/wheel_draw.h"
#include "game/rewards/wheel_gift_config.h"

namespace game {

class GiftsResources;
class OmbrixAdsAnalytics;
class OmbrixAdsManager;

/// The fortune wheel of the victory panel: the wheel for the level (its own, or one borrowed
/// from another level and then always paid), spun once for free or up to
/// `m_maxTurnWheelCount` times behind the "wheel_spin" video. Each spin turns the wheel
/// `m_fullCircles` times in `m_maxLerpRotationTime` seconds onto the drawn cell, whose gift is
/// granted and stored when it lands; the cell keeps its check and is never drawn again.
class FortuneWheelManager : public engine::Component {
  DEFUSE_COMPONENT(FortuneWheelManager)

 public:
  static constexpr const char* kPlacement = "wheel_spin";
  static constexpr const char* kWheelIdKey = "wheel_id";
  /// The stored wheel choice lies within 0…kMaxWheelId.
  static constexpr int kMaxWheelId = 1000;

  engine::Ref<engine::Button> m_CloseButton;
  float m_CloseButtonAppearanceDelay = 2.0F;
  engine::Ref<engine::Button> TurnButton;
  engine::Ref<engine::Text> m_spinButtonText;
  engine::Ref<engine::Object> TurnButtonAdIcon;
  engine::Ref<engine::Object> Circle;
  engine::Ref<engine::Object> m_pointer;
  /// The cell cloned for every gift: a child "Label" (Text) and a child "Check".
  engine::Ref<engine::Object> m_cellTemplate;
  int m_fullCircles = 5;
  float m_maxLerpRotationTime = 3.0F;
  float m_pointerMoveTime = 0.15F;
  float m_pointerMoveAngle = -30.0F;
  float m_showGiftDelay = 1.5F;

  template <typename T>
  static void DescribeFields(T& t) {
    using M = FortuneWheelManager;
    t("m_CloseButton", &M::m_CloseButton)("m_CloseButtonAppearanceDelay", &M::m_CloseButtonAppearanceDelay)(
        "TurnButton", &M::TurnButton)("m_spinButtonText", &M::m_spinButtonText)(
        "TurnButtonAdIcon", &M::TurnButtonAdIcon)("Circle", &M::Circle)("m_pointer", &M::m_pointer)(
        "m_cellTemplate", &M::m_cellTemplate)("m_fullCircles", &M::m_fullCircles)(
        "m_maxLerpRotationTime", &M::m_maxLerpRotationTime)("m_pointerMoveTime", &M::m_pointerMoveTime)(
        "m_pointerMoveAngle", &M::m_pointerMoveAngle)("m_showGiftDelay", &M::m_showGiftDelay);
  }

  engine::Event<> OnSpinnedEvent;
  engine::Event<> OnDisapearanceEvent;
  engine::Event<> OnCantClaimEvent;

  void Inject(engine::Container& container) override;
  /// Tests: the configuration and catalogue to use instead of the container's.
  void Use(std::shared_ptr<WheelGiftConfig> config, std::shared_ptr<GiftsResources> resources) {
    m_configs = {std::move(config)};
    m_resources = std::move(resources);
  }
  [[nodiscard]] bool HasWheelForLevel(int level) const { return m_configs.size() && Config().HasWheelForLevel(level); }
  [[nodiscard]] const WheelGiftConfig& Config() const;
  /// Whether a wheel configuration was given (the container's, or one in tests).
  [[nodiscard]] bool HasConfig() const { return !m_configs.empty(); }

  /// Builds the wheel of 1-based level `level` and shows it. A wheel that cannot be built
  /// (none to borrow, a gift the catalogue lacks) goes away at once.
  void Configure(int level);
  void TurnWheel();
  void OnHideButtonClicked() { Hide(); }
  void Update() override;

  // What a player sees.
  struct CellView {
    std::string gift;
    std::string text;
    bool check = false;
  };
  [[nodiscard]] bool IsOpen() const { return m_open; }
  [[nodiscard]] bool IsFree() const { return m_isFree; }
  [[nodiscard]] bool IsSpinning() const { return m_spinning; }
  [[nodiscard]] int Spins() const { return m_spins; }
  [[nodiscard]] std::vector<CellView> Cells() const;
  /// The gift the last spin landed on, once it landed (empty before).
  [[nodiscard]] const std::string& Won() const { return m_won; }
  [[nodiscard]] float Angle() const { return m_angle; }
  [[nodiscard]] int SpinLimit() const;

 private:
  void Spin();
  void Award();
  void Hide();
  void RefreshButtons();
  void ClearCells();
  [[nodiscard]] int StoredWheelId() const;

  std::vector<std::shared_ptr<WheelGiftConfig>> m_configs;
  std::shared_ptr<GiftsResources> m_resources;
  GiftCycleStore m_store;
  engine::PlayerPrefs* m_prefs = nullptr;
  engine::ServiceRef<OmbrixAdsManager> m_ads;
  engine::ServiceRef<OmbrixAdsAnalytics> m_analytics;

  size_t m_currentConfig = 0;
  std::optional<WheelDraw> m_draw;
  std::vector<engine::Ref<engine::Object>> m_cells;
  std::vector<float> m_keys;
  bool m_open = false;
  bool m_isFree = false;
  bool m_busy = false;
  bool m_spinning = false;
  int m_spins = 0;
  std::optional<size_t> m_target;
  float m_elapsed = 0.0F;
  float m_startAngle = 0.0F;
  float m_finalAngle = 0.0F;
  float m_angle = 0.0F;
  float m_closeTimer = 0.0F;
  float m_rewardTimer = -1.0F;
  std::string m_won;
};

}  // namespace game
