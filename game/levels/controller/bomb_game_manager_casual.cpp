#include "game/levels/controller/bomb_game_manager_casual.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/storage/player_prefs.h"
#include "game/app/profile/progress_counters.h"
#include "game/app/profile/save_user_command.h"
#include "game/app/profile/user.h"
#include "game/app/remote/firebase_manager.h"
#include "game/levels/config/config.h"
#include "game/levels/config/level_multipliers.h"
#include "game/levels/config/level_settings_config.h"
#include "game/levels/config/level_soft_money_profit.h"
#include "game/levels/config/levels_config.h"
#include "game/levels/controller/i_game_hud.h"
#include "game/levels/controller/i_level_result.h"
#include "game/levels/controller/i_progress_bar.h"
#include "game/modules/base/module_class.h"
#include "game/services/analytics/ombrix_ads_analytics.h"
#include "game/services/analytics/ua_events_controller.h"

namespace game {

void BombGameManagerCasual::Awake() {
  BombGameManager::Awake();
  LoadData();
  if (auto* analytics = OmbrixAdsAnalytics::Instance()) analytics->SetLevelNumber(playerOverallProgress + 1);
  if (FirebaseManager* remote = FirebaseManager::Instance()) {
    const std::string group = remote->GroupID();
    if (!group.empty()) SendEvent("ab_segment", {{"name", group}});
  }
}

void BombGameManagerCasual::Start() {
  BombGameManager::Start();
  // The game scene opens after the remote-configuration wait: a service that is not ready
  // by then ran on built-in values.
  if (FirebaseManager* remote = FirebaseManager::Instance(); remote && !remote->IsReady()) {
    SendEvent("firebase_init_failure", {{"reason", remote->DependencyStatus()}});
  }
  if (!startLevelOnStart) return;
  // A run that ended on the result screen left the level's coins pending: they are the
  // player's.
  CreditStoredReward();
  if (playerOverallProgress > 0) allInstructionsTogether = true;
  SetLobbyState(true, true);
  SubscribeBannerToLoading();
}

std::vector<Levels::LevelItem> BombGameManagerCasual::maxRankConfigLevelsBombPackage() const {
  std::vector<Levels::LevelItem> used;
  if (!m_LevelsConfig) return used;
  for (const Levels::LevelItem& item : m_allBombsInfo) {
    const bool listed =
        std::any_of(m_LevelsConfig->levels.begin(), m_LevelsConfig->levels.end(), [&](const auto& level) {
          return std::find(level.sub_levels.begin(), level.sub_levels.end(), item.m_id) != level.sub_levels.end();
        });
    if (listed) used.push_back(item);
  }
  return used;
}

void BombGameManagerCasual::SetupGame(int levelId, bool toWorkshop) {
  CurrentSettingType = m_LevelSettingsConfig ? m_LevelSettingsConfig->GetSettingType(levelId)
                                             : LevelSettingsConfig::SettingType::Default;
  currentLevel = levelId;
  SetCurrentLevelProgression(0);
  SetBombPackage(levelId);
  currentBombAmount = 0;
  if (IsPastConfiguredLevels(currentLevel)) m_isGameComplete = true;
  SetupNextBomb(0, toWorkshop, true);
  // Only a scene with a tutorial can release the module again; without one the first
  // level must stay playable.
  if (tutorial && levelId == 0 && CurrentLevelProgression() == 0 && m_prefs && m_prefs->GetInt("tutorial", 0) == 0) {
    // The tutorial releases the first module itself; until then rays pass through it.
    if (!bombModules().empty() && bombModules().front()) {
      bombModules().front()->object().Visit(true, [](const engine::Object& part) {
        const_cast<engine::Object&>(part).SetLayer(engine::layers::kIgnoreRaycast);  // NOLINT
        return true;
      });
    }
  }
}

std::vector<int> BombGameManagerCasual::ChooseBombNumbers(int levelId) const {
  if (!IsPastConfiguredLevels(levelId)) {
    if (const LevelsConfig::Level* level = m_LevelsConfig->FindLevel(levelId + 1)) return level->sub_levels;
    // No entry numbered like this level: any configured level, at random.
    const int pick = m_random.Range(0, static_cast<int>(m_LevelsConfig->levels.size()));
    return m_LevelsConfig->levels[static_cast<size_t>(pick)].sub_levels;
  }
  std::vector<Levels::LevelItem> source = (m_Config == nullptr || m_Config->useAllSubLevelsForRandomizing)
                                              ? m_allBombsInfo
                                              : maxRankConfigLevelsBombPackage();
  std::vector<int> candidates;
  std::vector<int> gifts;
  for (const Levels::LevelItem& item : source) (item.IsGift() ? gifts : candidates).push_back(item.m_id);
  const int wanted = std::min(m_Config ? m_Config->m_BombsCount : 3, static_cast<int>(candidates.size()));
  engine::Random seeded(static_cast<uint64_t>(levelId + kPackageSeedOffset));
  std::vector<int> numbers;
  while (static_cast<int>(numbers.size()) < wanted && !candidates.empty()) {
    const int pick = seeded.Range(0, static_cast<int>(candidates.size()));
    numbers.push_back(candidates[static_cast<size_t>(pick)]);
    candidates.erase(candidates.begin() + pick);
  }
  if (!gifts.empty() && !numbers.empty() && canShowGiftWindow && canShowGiftWindow(levelId)) {
    numbers.back() = gifts[static_cast<size_t>(seeded.Range(0, static_cast<int>(gifts.size())))];
  }
  return numbers;
}

void BombGameManagerCasual::SetBombPackage(int levelId) {
  secondChanceUsed = false;
  if (m_counters) {
    m_counters->SetReviveCounter(0);
  }
  if (m_prefs) m_prefs->SetInt("levelStartSessionCounter", m_prefs->GetInt("levelStartSessionCounter", 0) + 1);
  bombs.clear();
  m_packageNumbers = ChooseBombNumbers(levelId);
  for (int number : m_packageNumbers) {
    const bool gift = number >= Levels::kFirstGiftId;
    if (engine::Object* bomb =
            LoadBombTemplate(gift ? Levels::GiftBombPath(number) : Levels::GeneralBombPath(number))) {
      bombs.push_back(bomb);
    }
  }
  if (bombs.empty()) engine::log::Error("BombGameManagerCasual: level {} has no playable bomb", levelId);
}

void BombGameManagerCasual::StartGame(int levelId, bool isAnimate) {
  SendEvent("level_start", nlohmann::ordered_json::object());
  if (m_counters) m_counters->SetAttemptsCounter(m_counters->GetAttemptsCounter() + 1);
  const bool highlight = m_Config && m_Config->IsTimerHighlightLevel(levelId + 1);
  SetGameState(isAnimate, highlight);
  IGameHud* screen = hud();
  if (screen) {
    screen->SetInstructionStepsVisible(true);
    screen->SetMainGameWindowVisible(true);
    screen->SetClockVisible(true);
    screen->SetLevelMapVisible(true);
  }
  if (IProgressBar* bar = progressBar()) {
    bar->SetSlider(0.0F);
    bar->SetupRankBar(static_cast<int>(bombs.size()), levelId);
  }
  m_isFirstSublevel = true;
  StartNextBomb(CurrentLevelProgression(), true);
  IsGameSate = true;
  ShowBanner();
}

void BombGameManagerCasual::AnimateBombRemoval() {
  Invoke(
      [this] {
        if (IGameHud* screen = hud()) screen->SetDefusedPopupVisible(false);
      },
      HidePopUpDelay);
  if (engine::Object* bomb = currentBombObject()) {
    if (auto* animator = bomb->GetComponent<engine::Animator>()) animator->Play("animBomb_Defused");
  }
  BombGameManager::AnimateBombRemoval();
}

void BombGameManagerCasual::LevelUp() {
  StopHintTimer();
  OmbrixAdsAnalytics* analytics = OmbrixAdsAnalytics::Instance();
  const int attempts = m_counters ? m_counters->GetAttemptsCounter() : 0;
  const int revives = m_counters ? m_counters->GetReviveCounter() : 0;
  if (analytics) analytics->SetSubLevelNumber(analytics->SubLevelNumber() - 1);
  SendEvent("level_completed", {{"attempts_count", attempts}, {"revives_count", revives}});
  if (analytics) analytics->SetSubLevelNumber(0);
  // The profile (keys cleared) is saved with the progress below.
  if (m_user) m_user->GetUserModel().TakenKeys.clear();
  if (m_counters) {
    m_counters->SetAttemptsCounter(0);
    m_counters->SetReviveCounter(0);
  }
  engine::log::Info("AttemptsCounter {}", 0);

  ++playerOverallProgress;
  m_isWinInLastGame = true;
  ++currentLevel;
  if (analytics) analytics->SetLevelNumber(currentLevel + 1);
  if (UAEventsController* ua = UAEventsController::Instance()) ua->LevelCompleted(currentLevel);

  PlayClip("reward");
  SetCurrentLevelProgression(0);
  IGameHud* screen = hud();
  if (IProgressBar* bar = progressBar()) bar->SetSlider(0.0F);
  ChangeState(GameState::RankUp);
  if (screen) screen->DisableScreen(false);

  // The reward of the level just won; the result flow credits it.
  const int wonLevel = currentLevel - 1;
  const bool notFirstTry = m_ProfitMultiplierTryIndex >= 1;
  m_ProfitSoftMoney = m_LevelSoftMoneyProfit ? m_LevelSoftMoneyProfit->GetLevelRawProfit(wonLevel) : 0;
  m_ResultProfitSoftMoney = m_ProfitSoftMoney;
  m_rewardSettled = false;
  m_ProfitMultiplier =
      m_LevelMultipliers ? m_LevelMultipliers->GetLevelMultiplier(wonLevel, m_ProfitMultiplierTryIndex) : 1;
  ++m_ProfitMultiplierTryIndex;

  SetCoinsPanelVisible(true);
  if (IProgressBar* bar = progressBar()) bar->SetupRankBar(static_cast<int>(bombs.size()), currentLevel);
  SaveProgressWithPendingReward();
  ShowVictoryResult(wonLevel, notFirstTry, GetBombGifts());
}

std::vector<int> BombGameManagerCasual::GetBombGifts() const {
  std::vector<int> gifts;
  for (int number : m_packageNumbers) {
    if (number >= Levels::kFirstGiftId) gifts.push_back(number);
  }
  return gifts;
}

DEFUSE_COMPONENT_TYPE(BombGameManagerCasual)

}  // namespace game
