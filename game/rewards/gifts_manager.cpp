/*
 * Runs the gift window as a loop of timed steps. Show resets the state and offers a button; a
 * click, directly or through a rewarded video, leads to OpenBox and, after the opening delay, to
 * OnGiftOpened, which grants and displays the gift. CheckNextAfter then offers another gift or
 * hides the window. The flags m_open and m_opening decide whether clicks and ad callbacks still
 * count, and the routine handles let a later step cancel a pending delay. Inject or Use must come
 * before Show, since they supply the configuration, catalogue and store.
 */
#include "game/rewards/gifts_manager.h"

#include <fmt/format.h>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/app/profile/i_storage.h"
#include "game/app/profile/save_user_command.h"
#include "game/app/profile/user.h"
#include "game/app/ui/localization_table.h"
#include "game/rewards/character_gift_background_image.h"
#include "game/rewards/coins_gift_config.h"
#include "game/rewards/fly_items_spawner.h"
#include "game/rewards/gift_item.h"
#include "game/rewards/gifts_resources.h"
#include "game/services/ads/ombrix_ads_manager.h"
#include "game/services/ads/ombrix_ads_manager_proxy.h"
#include "game/services/analytics/ombrix_ads_analytics.h"

namespace game {

DEFUSE_COMPONENT_TYPE(GiftsManager)

namespace {

void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
  if (engine::Button* b = button.get()) b->object().SetActive(shown);
}
// The owner is the key by which Unbind later removes the action.
void Bind(const engine::Ref<engine::Button>& button, const void* owner, std::function<void()> action) {
  if (engine::Button* b = button.get()) b->onClick.AddUnique(owner, std::move(action));
}
void Unbind(const engine::Ref<engine::Button>& button, const void* owner) {
  if (engine::Button* b = button.get()) b->onClick.RemoveOwner(owner);
}
void SetBool(const engine::Ref<engine::Animator>& animator, const char* name, bool value) {
  if (engine::Animator* a = animator.get()) a->SetBool(name, value);
}
void Trigger(engine::Animator* animator, const char* name) {
  if (animator) animator->SetTrigger(name);
}
void Trigger(const engine::Ref<engine::Animator>& animator, const char* name) {
  Trigger(animator.get(), name);
}
std::string WholeNumber(double value) {
  return fmt::format("{:.0f}", value);
}

}  // namespace

void GiftsManager::Inject(engine::Container& container) {
  if (auto* config = container.TryResolve<GiftsConfig>()) {
    // The deleter does nothing because this component does not own the resolved object, which must
    // therefore outlive its use here.
    m_GiftsConfig = std::shared_ptr<GiftsConfig>(config, [](GiftsConfig*) {});
  }
  if (auto* resources = container.TryResolve<GiftsResources>()) {
    m_GiftsResources = std::shared_ptr<GiftsResources>(resources, [](GiftsResources*) {});
  }
  User* user = container.TryResolve<User>();
  std::shared_ptr<SaveUserCommand> save;
  // The save command needs both a storage binding and a user; without either, the store is bound
  // with a null command.
  if (container.HasBinding<IStorage>() && user) save = SaveUserCommand::Factory(container).Create();
  m_store.Bind(container.TryResolve<engine::PlayerPrefs>(), user, std::move(save));
  m_ads = container.Lookup<OmbrixAdsManager>();
  m_analytics = container.Lookup<OmbrixAdsAnalytics>();
  m_localization = container.TryResolve<LocalizationTable>();
}

void GiftsManager::Use(std::shared_ptr<GiftsConfig> config, std::shared_ptr<GiftsResources> resources,
                       GiftCycleStore store) {
  m_GiftsConfig = std::move(config);
  m_GiftsResources = std::move(resources);
  m_store = std::move(store);
}

bool GiftsManager::CanShowGiftWindow(int completedLevelIndex, const std::vector<std::string>& otherGifts) const {
  // The catalogue is required too: without it NextGift finds nothing to give, even when bombs
  // carried gifts.
  return m_GiftsConfig && m_GiftsResources && m_GiftsConfig->CanShowGiftWindow(completedLevelIndex, otherGifts.size());
}

// The result follows the order of bombNumbers, and a number that occurs twice yields its gift
// twice. Names the catalogue does not know are dropped here, so they neither open the window nor
// take up an opening.
std::vector<std::string> GiftsManager::BombGifts(const std::vector<int>& bombNumbers) const {
  std::vector<std::string> gifts;
  if (!m_GiftsConfig) return gifts;
  for (int number : bombNumbers) {
    for (const BombGift& carried : m_GiftsConfig->m_bombGifts) {
      if (carried.bomb == number && m_GiftsResources && m_GiftsResources->GetGiftConfig(carried.gift)) {
        gifts.push_back(carried.gift);
      }
    }
  }
  return gifts;
}

std::string GiftsManager::Localized(const std::string& key) const {
  return m_localization ? m_localization->Translate(key) : key;
}

void GiftsManager::TellTryAgain() {
  if (OmbrixAdsManager* ads = m_ads.get()) ads->ShowNotification(OmbrixAdsManager::kTryAgainKey);
}

void GiftsManager::TellStorageFailed() {
  if (OmbrixAdsManager* ads = m_ads.get()) ads->ShowNotification(kSaveFailedText);
}

// The "value" parameter is the text if one is given, otherwise the amount if it is not negative;
// callers pass -1 to leave it out. The index counts gifts from 1.
void GiftsManager::SendEvent(const char* name, int index, const std::string* value, double amount) {
  OmbrixAdsAnalytics* analytics = m_analytics.get();
  if (!analytics) return;
  AnalyticsParameters parameters;
  parameters["index"] = index;
  if (value) {
    parameters["value"] = *value;
  } else if (amount >= 0) {
    parameters["value"] = amount;
  }
  analytics->CustomEvent(name, parameters, AnalyticsType::AppMetrica);
}

void GiftsManager::Show(const std::vector<std::string>& otherGifts, int completedLevel, Action onGiftOpened,
                        Action onGiftWindowClosed) {
  // A copy of its own is needed because ShowButtons takes names off the front of this list.
  m_otherGifts = otherGifts;
  m_otherGiftsCount = static_cast<int>(otherGifts.size());
  OnOpenGiftEvent = std::move(onGiftOpened);
  OnDisapearanceEvent = std::move(onGiftWindowClosed);
  m_CompletedLevel = completedLevel;
  // The level's entry is drawn once per window: past the configured levels it is a random
  // paid one, and drawing it anew at each check could change the count under the player.
  m_entry = m_GiftsConfig ? m_GiftsConfig->LevelEntry(completedLevel, world().random()) : std::nullopt;
  for (const engine::Ref<GiftItem>* box : {&m_firstGift, &m_secondGift}) {
    if (GiftItem* b = box->get()) {
      Trigger(b->animator, "reset");
      b->object().SetActive(box == &m_firstGift);
      if (engine::Text* caption = b->rewardText.get()) caption->object().SetActive(false);
    }
  }
  m_OpenedGiftsCount = 0;
  m_otherGiftsCountOpened = 0;
  m_currentGift = m_firstGift.get();
  m_revealed.clear();
  m_opening = false;
  m_open = true;
  object().SetActive(true);
  // All buttons start hidden and without this window's handlers; ShowButtons then binds and shows
  // just those the current offer needs.
  for (const engine::Ref<engine::Button>* b : {&m_OpenButton, &m_OpenAgainButton, &m_OpenFreeButton, &m_CloseButton}) {
    SetShown(*b, false);
    Unbind(*b, this);
  }
  if (m_currentGift) Trigger(m_currentGift->animator, "forceIdle");
  Trigger(m_GiftRewardAnimator, "reset");
  ShowButtons(false, true);
  SendEvent("gift_show", m_OpenedGiftsCount + 1, nullptr, -1);
}

// Offers the next gift through one of three open buttons: the free one for a bomb gift or a free
// entry, otherwise one of the two video buttons. A waiting bomb gift leaves the list here, at the
// offer and not at the opening, so each call made while some are waiting uses one up. Its name in
// m_currentOtherGift tells NextGift where the gift comes from.
void GiftsManager::ShowButtons(bool isAgain, bool withShowCloseBtnDelay) {
  m_showButtonsIsAgain = isAgain;
  m_withShowCloseBtnDelay = withShowCloseBtnDelay;
  SetShown(m_OpenFreeButton, false);
  SetShown(m_OpenAgainButton, false);
  SetShown(m_OpenButton, false);
  auto showFree = [&] {
    if (engine::Text* label = m_OpenFreeButtonText.get()) label->text = Localized(isAgain ? "ONE MORE!" : "OPEN!");
    Bind(m_OpenFreeButton, this, [this] { OnOpenFreeBtnClicked(); });
    SetShown(m_OpenFreeButton, true);
    Trigger(m_OpenFreeButtonAnimator, "reset");
    SetBool(m_OpenFreeButtonAnimator, "active", true);
  };
  if (!m_otherGifts.empty()) {
    m_currentOtherGift = m_otherGifts.front();
    m_otherGifts.erase(m_otherGifts.begin());
    showFree();
  } else if (m_entry && m_entry->is_free) {
    showFree();
  } else {
    const engine::Ref<engine::Button>& button = isAgain ? m_OpenAgainButton : m_OpenButton;
    const engine::Ref<engine::Animator>& animator = isAgain ? m_OpenAgainButtonAnimator : m_OpenButtonAnimator;
    Bind(button, this, [this] { OnOpenBtnClicked(); });
    SetShown(button, true);
    Trigger(animator, "reset");
    SetBool(animator, "active", true);
  }
  // An older delay is stopped first, so only the latest offer decides when the close button
  // appears.
  StopRoutine(m_closeButtonRoutine);
  Bind(m_CloseButton, this, [this] { OnCloseButtonClicked(); });
  m_closeButtonRoutine = StartRoutine(ShowCloseButton(withShowCloseBtnDelay ? m_CloseBtnShowDelay : 0.0F));
}

engine::Routine GiftsManager::ShowCloseButton(float delay) {
  if (delay > 0.0F) co_await engine::WaitSeconds{delay};
  if (engine::Button* close = m_CloseButton.get()) {
    close->object().SetActive(true);
    // OnOpenBtnClicked switches this off before it asks for a video, so showing the button alone
    // would leave it dead.
    close->interactable = true;
  }
  SetBool(m_CloseButtonAnimator, "isUp", true);
  Trigger(m_CloseButtonAnimator, "reset");
}

void GiftsManager::HideOpenButtons() {
  SetBool(m_OpenButtonAnimator, "active", false);
  SetBool(m_OpenAgainButtonAnimator, "active", false);
  SetBool(m_OpenFreeButtonAnimator, "active", false);
  for (const engine::Ref<engine::Button>* b : {&m_OpenButton, &m_OpenAgainButton, &m_OpenFreeButton})
    SetShown(*b, false);
}

void GiftsManager::OpenBox() {
  HideOpenButtons();
  if (m_currentGift) Trigger(m_currentGift->animator, "open");
  // Set before the routine starts, because OnGiftOpened clears it at the end of the delay. Until
  // then it blocks a second click and a late ad callback from opening the box again.
  m_opening = true;
  StopRoutine(m_openRoutine);
  m_openRoutine = StartRoutine(OpenAfter(m_currentGift ? m_currentGift->openDuration : 0.0F));
  if (OnOpenGiftEvent) OnOpenGiftEvent();
}

engine::Routine GiftsManager::OpenAfter(float delay) {
  if (delay > 0.0F) co_await engine::WaitSeconds{delay};
  OnGiftOpened();
}

void GiftsManager::OnOpenFreeBtnClicked() {
  if (m_opening || !m_open) return;
  // A close button still waiting for its delay must not appear in the middle of the opening.
  StopRoutine(m_closeButtonRoutine);
  OpenBox();
}

void GiftsManager::OnOpenBtnClicked() {
  if (m_opening || !m_open) return;
  StopRoutine(m_closeButtonRoutine);
  if (engine::Button* close = m_CloseButton.get()) {
    close->interactable = false;
    close->object().SetActive(false);
  }
  OmbrixAdsManager* ads = m_ads.get();
  if (!ads || !ads->IsRewardedVideoAvailable()) {
    TellTryAgain();
    OnCantClaimEvent.Invoke();
    return;
  }
  HideOpenButtons();
  // Remembered now so that the error callback can restore the same kind of offer.
  const bool again = m_showButtonsIsAgain;
  // The callbacks may run much later, so they hold a Ref and look the component up again. They
  // also recheck m_open, since the window may have closed in the meantime.
  engine::Ref<GiftsManager> self(this);
  OmbrixAdsManagerProxy::TryShowRewardedVideo(
      [self] {
        // If the box is already opening, the close button stays away; otherwise it returns without
        // a delay.
        if (GiftsManager* m = self.get(); m && m->m_open && !m->m_opening) {
          m->m_closeButtonRoutine = m->StartRoutine(m->ShowCloseButton(0.0F));
        }
      },
      nullptr,
      [self] {
        if (GiftsManager* m = self.get(); m && m->m_open && !m->m_opening) m->OpenBox();
      },
      [self, again](const AdsError&) {
        GiftsManager* m = self.get();
        if (!m || !m->m_open) return;
        m->TellTryAgain();
        // The video button is offered only when no bomb gift is waiting, so this repeated offer
        // does not use one up.
        m->ShowButtons(again, false);
      },
      kPlacement);
}

// Finds the gift for the current opening without granting it. A bomb gift is looked up by name; a
// regular one comes from the stored cycle position. The result is null without a catalogue or with
// an empty cycle, and OnGiftOpened must handle that.
std::shared_ptr<GiftConfig> GiftsManager::NextGift(bool& fromBomb) {
  fromBomb = !m_currentOtherGift.empty();
  if (!m_GiftsResources) return nullptr;
  if (fromBomb) return m_GiftsResources->GetGiftConfig(m_currentOtherGift);
  if (!m_GiftsConfig || m_GiftsConfig->m_gifts.empty()) return nullptr;
  int index = m_store.Load();
  // The cycle starts again after its last gift.
  if (index >= static_cast<int>(m_GiftsConfig->m_gifts.size())) index = 0;
  // The wrapped position is kept, not the stored one. With three gifts and a stored 3, gift 0 is
  // given and OnGiftOpened passes 1 to the store as the next position.
  m_cycleIndex = index;
  return m_GiftsResources->GetGiftConfig(m_GiftsConfig->m_gifts[static_cast<size_t>(index)]);
}

void GiftsManager::OnGiftOpened() {
  m_opening = false;
  bool fromBomb = false;
  std::shared_ptr<GiftConfig> gift = NextGift(fromBomb);
  const int next = (fromBomb ? m_store.Load() : m_cycleIndex) + 1;
  // Taken before the count rises, so "gift_collect" carries the same index as the "gift_show" of
  // this gift.
  const int previous = m_OpenedGiftsCount;
  if (!gift) {
    engine::log::Error("GiftsManager: no gift to give (bomb gift \"{0}\", cycle of {1})", m_currentOtherGift,
                       m_GiftsConfig ? m_GiftsConfig->m_gifts.size() : 0);
    Hide(true);
    return;
  }
  // The grant is stored at once, with the next position of the cycle: the gift is the
  // player's from the moment it shows, whatever happens to the run afterwards.
  if (!m_store.Grant(*gift, next)) {
    // Counts, effects and caption are still untouched at this point, so a gift that was not stored
    // is never displayed.
    TellStorageFailed();
    ShowButtons(m_showButtonsIsAgain, false);
    return;
  }
  ++m_OpenedGiftsCount;
  if (fromBomb) ++m_otherGiftsCountOpened;
  if (m_currentGift) {
    if (engine::ParticleSystem* fx = m_currentGift->openGiftParticleSystem.get()) fx->Play();
  }
  // Null for any other kind of gift. The result picks the caption, the effect and the event value:
  // 25 coins read "+25", while another gift shows its m_id.
  auto* coins = dynamic_cast<CoinsGiftConfig*>(gift.get());
  m_revealed = gift->name;
  if (m_currentGift) {
    if (engine::Text* caption = m_currentGift->rewardText.get()) {
      caption->text = coins ? "+" + WholeNumber(coins->m_value) : gift->m_id;
      caption->object().SetActive(true);
    }
  }
  if (engine::Animator* reward = m_GiftRewardAnimator.get()) {
    // A "hide" left pending from the previous gift is cleared first, so that it cannot act after
    // "show".
    reward->ResetTrigger("hide");
    reward->SetTrigger("show");
  }
  if (coins) {
    // The coins are credited already; the flight only shows where they went.
    if (FlyItemsSpawner* spawner = m_FlyItemsSpawner.get()) {
      spawner->eFlyItemStartPositionType = EFlyItemStartPositionType::transformAnchor;
      spawner->m_StartPositionTransformAnchor = m_FlyItemsSpawnerStartRectTransform;
      spawner->eFlyItemFinishPositionType = EFlyItemFinishPositionType::coinsCounter;
      spawner->Play();
    }
    SendEvent("gift_collect", previous + 1, nullptr, coins->m_value);
  } else {
    if (CharacterGiftBackgroundImage* backdrop = m_characterGiftBackgroundImage.get()) backdrop->Show(-1);
    SendEvent("gift_collect", previous + 1, &gift->m_id, -1);
  }
  // Cleared after use, or the next regular opening would be taken for this bomb gift again.
  m_currentOtherGift.clear();
  CheckNext(m_showGiftDelay);
}

void GiftsManager::CheckNext(float delay) {
  StopRoutine(m_checkNextRoutine);
  m_checkNextRoutine = StartRoutine(CheckNextAfter(delay));
}

engine::Routine GiftsManager::CheckNextAfter(float delay) {
  if (delay > 0.0F) co_await engine::WaitSeconds{delay};
  if (CharacterGiftBackgroundImage* backdrop = m_characterGiftBackgroundImage.get()) backdrop->Hide(-1);
  // Bomb gifts count once, as the openings they took.
  const int regular = m_OpenedGiftsCount - m_otherGiftsCountOpened;
  const bool moreRegular =
      m_entry && regular < m_entry->max_gifts_count && m_GiftsConfig && !m_GiftsConfig->m_gifts.empty();
  // The window closes only when both sources are used up; a level without an entry ends with its
  // last bomb gift.
  if (!moreRegular && m_otherGifts.empty()) {
    Hide(true);
    co_return;
  }
  Trigger(m_GiftRewardAnimator, "hide");
  m_revealed.clear();
  if (m_currentGift) {
    if (engine::Text* caption = m_currentGift->rewardText.get()) caption->object().SetActive(false);
  }
  // A further gift comes in the second box.
  if (GiftItem* second = m_secondGift.get(); second && m_otherGifts.empty()) {
    if (m_currentGift && m_currentGift != second) m_currentGift->object().SetActive(false);
    m_currentGift = second;
    second->object().SetActive(true);
  }
  if (m_currentGift) Trigger(m_currentGift->animator, "forceIdle");
  ShowButtons(m_OpenedGiftsCount > 0, true);
  SendEvent("gift_show", m_OpenedGiftsCount + 1, nullptr, -1);
}

// Closes in two stages. With isAnimate the leaving animations start and HideAfter later calls this
// method again with false, which does the actual closing. Until then m_open stays true, and
// further animated calls do not restart the delay.
void GiftsManager::Hide(bool isAnimate) {
  SetBool(m_OpenButtonAnimator, "active", false);
  StopRoutine(m_closeButtonRoutine);
  // Without this, a pending check could offer another gift while the window is leaving.
  StopRoutine(m_checkNextRoutine);
  if (isAnimate) {
    SetBool(m_OpenAgainButtonAnimator, "active", false);
    SetBool(m_OpenFreeButtonAnimator, "active", false);
    Trigger(m_GiftRewardAnimator, "hide");
    if (!m_hideRoutine.running()) m_hideRoutine = StartRoutine(HideAfter(m_HideWindowDelay));
    return;
  }
  // An opening under way is stopped only in this stage, so a box can still finish opening and
  // grant its gift during the animated hide.
  StopRoutine(m_openRoutine);
  for (const engine::Ref<engine::Button>* b : {&m_OpenButton, &m_OpenAgainButton, &m_OpenFreeButton, &m_CloseButton}) {
    SetShown(*b, false);
    Unbind(*b, this);
  }
  const bool wasOpen = m_open;
  m_open = false;
  m_opening = false;
  m_revealed.clear();
  object().SetActive(false);
  // The callback is moved out and both members are cleared before it runs. It may therefore call
  // Show again without its new callbacks being wiped, and wasOpen keeps a second Hide from
  // reporting the same closing twice.
  Action closed = std::move(OnDisapearanceEvent);
  OnDisapearanceEvent = nullptr;
  OnOpenGiftEvent = nullptr;
  if (wasOpen && closed) closed();
}

engine::Routine GiftsManager::HideAfter(float delay) {
  if (delay > 0.0F) co_await engine::WaitSeconds{delay};
  // The handle is released before closing, because the closing callback may open the window again
  // and Hide starts a new delay only when none is running.
  m_hideRoutine = {};
  Hide(false);
}

}  // namespace game
