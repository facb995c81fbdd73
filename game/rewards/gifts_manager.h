#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/di/container.h"
#include "game/rewards/gift_cycle_store.h"
#include "game/rewards/gifts_config.h"

#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/rewards/character_gift_background_image.h"
#include "game/rewards/fly_items_spawner.h"
#include "game/rewards/gift_item.h"

namespace game {

class GiftConfig;
class GiftsResources;
class LocalizationTable;
class OmbrixAdsAnalytics;
class OmbrixAdsManager;

/// The post-level gift window of the victory's reward chain: a gift box the player opens
/// for free or behind the "gift" video. The gifts carried by the level's bombs come first,
/// always free; then regular gifts from the stored cycle, as many as the level's entry
/// allows. Every gift is granted and stored, with the next position in the cycle, at the
/// moment it is revealed.
class GiftsManager : public engine::Component {
  DEFUSE_COMPONENT(GiftsManager)

 public:
  using Action = std::function<void()>;
  static constexpr const char* kPlacement = "gift";
  static constexpr const char* kSaveFailedText = "Your gift could not be saved. Please try again.";

  engine::Event<> OnCantClaimEvent;

  float m_HideWindowDelay = 0.75F;
  float m_CloseBtnShowDelay = 1.0F;
  float m_showGiftDelay = 1.0F;
  engine::Ref<engine::Animator> m_GiftRewardAnimator;
  engine::Ref<GiftItem> m_firstGift;
  engine::Ref<GiftItem> m_secondGift;
  engine::Ref<engine::Button> m_OpenButton;
  engine::Ref<engine::Animator> m_OpenButtonAnimator;
  engine::Ref<engine::Button> m_OpenAgainButton;
  engine::Ref<engine::Animator> m_OpenAgainButtonAnimator;
  engine::Ref<engine::Button> m_OpenFreeButton;
  engine::Ref<engine::Animator> m_OpenFreeButtonAnimator;
  engine::Ref<engine::Text> m_OpenFreeButtonText;
  engine::Ref<engine::Button> m_CloseButton;
  engine::Ref<engine::Animator> m_CloseButtonAnimator;
  engine::Ref<FlyItemsSpawner> m_FlyItemsSpawner;
  engine::Ref<engine::Object> m_FlyItemsSpawnerStartRectTransform;
  engine::Ref<CharacterGiftBackgroundImage> m_characterGiftBackgroundImage;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_HideWindowDelay", &GiftsManager::m_HideWindowDelay)("m_CloseBtnShowDelay", &GiftsManager::m_CloseBtnShowDelay)(
        "m_showGiftDelay", &GiftsManager::m_showGiftDelay)("m_GiftRewardAnimator", &GiftsManager::m_GiftRewardAnimator)(
        "m_firstGift", &GiftsManager::m_firstGift)("m_secondGift", &GiftsManager::m_secondGift)(
        "m_OpenButton", &GiftsManager::m_OpenButton)("m_OpenButtonAnimator", &GiftsManager::m_OpenButtonAnimator)(
        "m_OpenAgainButton", &GiftsManager::m_OpenAgainButton)("m_OpenAgainButtonAnimator",
                                                               &GiftsManager::m_OpenAgainButtonAnimator)(
        "m_OpenFreeButton", &GiftsManager::m_OpenFreeButton)("m_OpenFreeButtonAnimator",
                                                             &GiftsManager::m_OpenFreeButtonAnimator)(
        "m_OpenFreeButtonText", &GiftsManager::m_OpenFreeButtonText)("m_CloseButton", &GiftsManager::m_CloseButton)(
        "m_CloseButtonAnimator", &GiftsManager::m_CloseButtonAnimator)(
        "m_FlyItemsSpawner", &GiftsManager::m_FlyItemsSpawner)("m_FlyItemsSpawnerStartRectTransform",
                                                               &GiftsManager::m_FlyItemsSpawnerStartRectTransform)(
        "m_characterGiftBackgroundImage", &GiftsManager::m_characterGiftBackgroundImage);
  }

  void Inject(engine::Container& container) override;
  /// Tests: the configuration, catalogue and storage to use instead of the container's.
  void Use(std::shared_ptr<GiftsConfig> config, std::shared_ptr<GiftsResources> resources, GiftCycleStore store);

  /// Whether the victory of 0-based level `completedLevelIndex` opens the window; `otherGifts`
  /// are the catalogue names of the gifts the level's bombs carried.
  [[nodiscard]] bool CanShowGiftWindow(int completedLevelIndex, const std::vector<std::string>& otherGifts) const;
  void Show(const std::vector<std::string>& otherGifts, int completedLevel, Action onGiftOpened,
            Action onGiftWindowClosed);
  void ShowButtons(bool isAgain, bool withShowCloseBtnDelay);
  void Hide(bool isAnimate);

  void OnOpenFreeBtnClicked();
  void OnOpenBtnClicked();
  void OnCloseButtonClicked() { Hide(true); }

  [[nodiscard]] bool ShowButtonsIsAgain() const { return m_showButtonsIsAgain; }
  [[nodiscard]] bool IsOpen() const { return m_open; }
  [[nodiscard]] int OpenedGiftsCount() const { return m_OpenedGiftsCount; }
  /// The gift on display since its box opened (empty between gifts).
  [[nodiscard]] const std::string& RevealedGift() const { return m_revealed; }
  [[nodiscard]] bool IsOpening() const { return m_opening; }
  /// The box on screen now.
  [[nodiscard]] const GiftItem* CurrentBox() const { return m_currentGift; }

  /// The gift catalogue names a level's bombs carry, by bomb number.
  [[nodiscard]] std::vector<std::string> BombGifts(const std::vector<int>& bombNumbers) const;

 private:
  void OpenBox();
  void OnGiftOpened();
  [[nodiscard]] std::shared_ptr<GiftConfig> NextGift(bool& fromBomb);
  void CheckNext(float delay);
  engine::Routine CheckNextAfter(float delay);
  engine::Routine ShowCloseButton(float delay);
  engine::Routine HideAfter(float delay);
  engine::Routine OpenAfter(float delay);
  void HideOpenButtons();
  [[nodiscard]] std::optional<PostLevelGifts> Entry() const { return m_entry; }
  [[nodiscard]] std::string Localized(const std::string& key) const;
  void TellTryAgain();
  void TellStorageFailed();
  void SendEvent(const char* name, int index, const std::string* value, double amount);

  std::shared_ptr<GiftsConfig> m_GiftsConfig;
  std::shared_ptr<GiftsResources> m_GiftsResources;
  GiftCycleStore m_store;
  engine::ServiceRef<OmbrixAdsManager> m_ads;
  engine::ServiceRef<OmbrixAdsAnalytics> m_analytics;
  LocalizationTable* m_localization = nullptr;

  Action OnOpenGiftEvent;
  Action OnDisapearanceEvent;
  int m_CompletedLevel = 0;
  int m_OpenedGiftsCount = 0;
  int m_otherGiftsCount = 0;
  /// Bomb gifts opened in this window: they do not count against the entry's gift count.
  int m_otherGiftsCountOpened = 0;
  /// The cycle position of the regular gift being opened.
  int m_cycleIndex = 0;
  std::vector<std::string> m_otherGifts;
  std::string m_currentOtherGift;
  std::optional<PostLevelGifts> m_entry;
  GiftItem* m_currentGift = nullptr;
  bool m_withShowCloseBtnDelay = false;
  bool m_showButtonsIsAgain = false;
  bool m_open = false;
  bool m_opening = false;
  std::string m_revealed;
  engine::RoutineHandle m_checkNextRoutine;
  engine::RoutineHandle m_closeButtonRoutine;
  engine::RoutineHandle m_hideRoutine;
  engine::RoutineHandle m_openRoutine;
};

}  // namespace game
