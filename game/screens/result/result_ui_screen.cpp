/*
 * Runs the result screen after a level. Setup stores the outcome, clears what the previous level
 * left and then shows the lose panel or starts the reward chain, in which a gift window may come
 * before the victory panel. Taps on the panels are passed on as the screen's own events, mostly
 * through handlers that remove themselves when they fire and are added again the next time the
 * panel is shown. AnimateApplyProfit flies the won coins and keeps copies of its callbacks, which
 * OnApplicationPause runs when the game resumes.
 */
#include "game/screens/result/result_ui_screen.h"

#include "engine/camera/camera.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/rewards/fly_items_spawner.h"
#include "game/rewards/gifts_manager.h"
#include "game/screens/result/result_lose_ui_manager.h"
#include "game/screens/result/result_victory_ui_manager.h"
#include "game/services/ads/ad_manager.h"

namespace game {

DEFUSE_COMPONENT_TYPE(ResultUIScreen)

ResultUIScreen::ResultUIScreen() = default;

ResultUIScreen::~ResultUIScreen() = default;

void ResultUIScreen::Inject(engine::Container& container) {
  m_ads = container.Lookup<AdManager>();
}

void ResultUIScreen::Setup(int completedLevel, bool isVictory, double softMoneyProfit, int softMoneyMultiplier,
                           bool isSuperMultiplier, bool canShowFortuneWheel, const std::vector<int>& bombsGifts) {
  m_bombsGifts = bombsGifts;
  m_completedLevel = completedLevel;
  m_softMoneyMultiplier = softMoneyMultiplier;
  m_isSuperMultiplier = isSuperMultiplier;
  // The wheel's levels are the wheel's own configuration's to say.
  const ResultVictoryUIManager* panel = m_ResultVictoryUIManager.get();
  const FortuneWheelManager* wheel = panel ? panel->m_FortuneWheelManager.get() : nullptr;
  // The caller can force the wheel on; otherwise only a victory asks the wheel's configuration,
  // and for the level after the completed index. With completedLevel 11 it asks about 12.
  m_canShowFortuneWheel = canShowFortuneWheel || (isVictory && wheel && wheel->HasWheelForLevel(completedLevel + 1));
  if (AdManager* ads = m_ads.get()) ads->HideBanner();
  // Callbacks held for the previous level are dropped, so a resume on this screen cannot credit
  // that level again.
  OnHideFirstItemFinished = nullptr;
  OnHideLastItemFinished = nullptr;
  m_IsVictory = isVictory;
  m_SoftMoneyProfit = softMoneyProfit;
  object().SetActive(true);

  ResultVictoryUIManager* victory = m_ResultVictoryUIManager.get();
  ResultLoseUIManager* lose = m_ResultLoseUIManager.get();
  // Both panels and the gift window are hidden first, because the screen is reused and the last
  // result may have shown the other one.
  if (victory) victory->Hide();
  if (lose) lose->Hide();
  if (GiftsManager* gifts = m_GiftsManager.get()) gifts->Hide(false);

  if (isVictory) {
    RunRewardChain();
    return;
  }
  // Without a lose panel the screen stays active but shows no result and raises no events.
  if (!lose) return;
  lose->Show(completedLevel);
  // Owner-keyed subscriptions: a screen reused for many levels never doubles its handlers.
  lose->OnToReplayButtonClickedEvent.AddUnique(this, [this, lose] {
    // Removing the subscription first makes the event fire once per Setup: a second tap finds no
    // handler.
    lose->OnToReplayButtonClickedEvent.RemoveOwner(this);
    OnToReplayButtonClickedEvent.Invoke();
  });
  lose->OnToMenuButtonClickedEvent.AddUnique(this, [this] {
    UnsubscribeMenus();
    OnToMenuButtonClickedEvent.Invoke();
  });
}

void ResultUIScreen::RunRewardChain() {
  GiftsManager* gifts = m_GiftsManager.get();
  // Without a gifts manager the list is empty and the chain goes straight to the victory panel.
  const std::vector<std::string> bombGifts = gifts ? gifts->BombGifts(m_bombsGifts) : std::vector<std::string>{};
  if (gifts && gifts->CanShowGiftWindow(m_completedLevel, bombGifts)) {
    // No video for a paid gift: the window has told the player; its buttons come back.
    gifts->OnCantClaimEvent.AddUnique(this, [gifts] { gifts->ShowButtons(gifts->ShowButtonsIsAgain(), false); });
    // The gift window may finish after this screen was destroyed or hidden, so the callback holds
    // a Ref, not a raw pointer, and continues only if the screen still exists and is active.
    engine::Ref<ResultUIScreen> self(this);
    gifts->Show(bombGifts, m_completedLevel, nullptr, [self] {
      if (ResultUIScreen* screen = self.get(); screen && screen->object().activeInHierarchy()) {
        screen->ShowVictoryPanel();
      }
    });
    // The victory panel must wait here; the callback above shows it once the gift window is done.
    return;
  }
  ShowVictoryPanel();
}

// Works only from the values Setup stored, since it may run long after Setup returned.
void ResultUIScreen::ShowVictoryPanel() {
  ResultVictoryUIManager* victory = m_ResultVictoryUIManager.get();
  if (!victory) return;
  victory->Show(m_completedLevel, m_SoftMoneyProfit, m_softMoneyMultiplier, m_isSuperMultiplier, m_canShowFortuneWheel);
  // The multiplier is forwarded without unsubscribing: the level controller unsubscribes and
  // re-subscribes around the video itself.
  victory->OnMultiplierAdClickedEvent.AddUnique(this, [this] { OnMultiplierAdClickedEvent.Invoke(); });
  victory->OnMultiplierAdNoThanksClickedEvent.AddUnique(this, [this, victory] {
    // One answer is enough: the handler goes before the event is passed on, and ShowVictoryPanel
    // adds it again for the next victory.
    victory->OnMultiplierAdNoThanksClickedEvent.RemoveOwner(this);
    OnMultiplierAdNoThanksClickedEvent.Invoke();
  });
  victory->OnToMenuButtonClickedEvent.AddUnique(this, [this] {
    UnsubscribeMenus();
    OnToMenuButtonClickedEvent.Invoke();
  });
}

// Clears the menu handler of both panels, so whichever was tapped, the screen asks for the menu
// only once.
void ResultUIScreen::UnsubscribeMenus() {
  if (ResultVictoryUIManager* victory = m_ResultVictoryUIManager.get()) {
    victory->OnToMenuButtonClickedEvent.RemoveOwner(this);
  }
  if (ResultLoseUIManager* lose = m_ResultLoseUIManager.get()) lose->OnToMenuButtonClickedEvent.RemoveOwner(this);
}

void ResultUIScreen::AnimateApplyProfit(Action onFirstItemFinished, Action onLastItemFinished) {
  // Copies are stored before the originals are moved away below. They stay held after a normal
  // finish too, so a later resume can run them a second time, and callers must pass callbacks that
  // bear that.
  OnHideFirstItemFinished = onFirstItemFinished;
  OnHideLastItemFinished = onLastItemFinished;
  ResultVictoryUIManager* victory = m_ResultVictoryUIManager.get();
  if (m_IsVictory && m_SoftMoneyProfit > 0.0 && victory) {
    // When set, playFlight takes the place of the spawner and becomes responsible for running both
    // callbacks.
    if (playFlight) {
      playFlight(victory->m_ProfitSoftMoneyText.get(), std::move(onFirstItemFinished), std::move(onLastItemFinished));
      return;
    }
    if (FlyItemsSpawner* spawner = m_FlyItemsSpawner.get()) {
      spawner->eFlyItemStartPositionType = EFlyItemStartPositionType::transformAnchor;
      // The coins start from the profit counter. Without that text the spawner keeps the anchor it
      // already had.
      if (engine::Text* counter = victory->m_ProfitSoftMoneyText.get()) {
        spawner->m_StartPositionTransformAnchor = engine::Ref<engine::Object>(&counter->object());
      }
      spawner->eFlyItemFinishPositionType = EFlyItemFinishPositionType::coinsCounter;
      if (engine::Camera* main = engine::Camera::main(world())) {
        // The main camera only fills gaps; cameras already assigned to the spawner are kept.
        if (!spawner->m_StartCamera) spawner->m_StartCamera = engine::Ref<engine::Camera>(main);
        if (!spawner->m_FinishCamera) spawner->m_FinishCamera = engine::Ref<engine::Camera>(main);
      }
      // The spawner runs both callbacks even when the flight cannot start.
      spawner->Play(std::move(onFirstItemFinished), std::move(onLastItemFinished));
      return;
    }
  }
  // Reached when there is nothing to fly or nothing to fly it with: a loss, a profit of 0, no
  // victory panel or no spawner. Both callbacks run at once, in the usual order, so the caller is
  // not left waiting.
  if (onFirstItemFinished) onFirstItemFinished();
  if (onLastItemFinished) onLastItemFinished();
}

void ResultUIScreen::OnApplicationPause(bool paused) {
  // A pause clears a flight in progress; on resume the held callbacks run (again) so the
  // caller always gets its credit and its return to the menu.
  if (paused || !object().activeInHierarchy()) return;
  // The members are emptied before either callback runs, so a callback that starts another flight
  // can store new ones without having them wiped here.
  Action first = std::move(OnHideFirstItemFinished);
  Action last = std::move(OnHideLastItemFinished);
  OnHideFirstItemFinished = nullptr;
  OnHideLastItemFinished = nullptr;
  if (first) first();
  if (last) last();
}

void ResultUIScreen::HideButtons() {
  // Both panels are told, whichever is showing. The lose panel hides only replay and menu and
  // leaves its bonus button.
  if (ResultVictoryUIManager* victory = m_ResultVictoryUIManager.get()) victory->HideButtons();
  if (ResultLoseUIManager* lose = m_ResultLoseUIManager.get()) lose->HideButtons();
}

void ResultUIScreen::Hide() {
  // Only deactivates the object. Subscriptions and held callbacks stay until the next Setup or
  // OnDestroy deals with them.
  object().SetActive(false);
}

void ResultUIScreen::SwitchButtonsToDefaultState() {
  if (ResultVictoryUIManager* victory = m_ResultVictoryUIManager.get()) victory->SwitchButtonsToDefaultState();
}

void ResultUIScreen::ShowProfitSoftCounter(double softMoneyProfit) {
  if (ResultVictoryUIManager* victory = m_ResultVictoryUIManager.get()) victory->ShowProfitSoftCounter(softMoneyProfit);
}

void ResultUIScreen::OnDestroy() {
  // The handlers capture a raw `this`, so each one must be gone before the screen is, in case a
  // panel or the gifts manager outlives it.
  if (GiftsManager* gifts = m_GiftsManager.get()) gifts->OnCantClaimEvent.RemoveOwner(this);
  if (ResultVictoryUIManager* victory = m_ResultVictoryUIManager.get()) {
    victory->OnMultiplierAdClickedEvent.RemoveOwner(this);
    victory->OnMultiplierAdNoThanksClickedEvent.RemoveOwner(this);
    victory->OnToMenuButtonClickedEvent.RemoveOwner(this);
  }
  if (ResultLoseUIManager* lose = m_ResultLoseUIManager.get()) {
    lose->OnToReplayButtonClickedEvent.RemoveOwner(this);
    lose->OnToMenuButtonClickedEvent.RemoveOwner(this);
  }
}

}  // namespace game
