#pragma once
// Test helper: the fixtures the controller's tests share — a one-level game with a bomb of
// chosen modules, a catalogue of small bombs for the package rules, and a lobby world with a
// result screen and a map. Each test file names its own suite after what it tests.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/levels/controller/level_test_world.h"

namespace game::testing {

/// A one-level game whose bomb is written by the test.
class BombGameManagerTest : public ::testing::Test {
 protected:
  /// A one-level game whose only bomb has `modules` modules and the given BombInfo fields.
  void Start(int modules, const std::string& fields, float timer = 30.0F, bool withRevive = true) {
    w.levels->levels = {{1, {1, 2}}};
    w.timers->DefaultTimer = timer;
    w.WriteBomb(1, modules, fields);
    w.WriteBomb(2, 2, R"("modulesToSolve": 2)");
    w.WriteScene(withRevive);
    w.Load();
    w.harness.Tick(2);
  }
  void StartPlay() {
    w.CloseInstructions();
    w.TapEmpty();
    ASSERT_EQ(c().currentGameState(), GameState::Play);
  }
  BombGameManagerCasual& c() { return w.controller(); }
  std::set<int> Chosen() { return {c().modulesOrder().begin(), c().modulesOrder().begin() + c().modulesToSolve()}; }
  LevelTestWorld w{"defuse-controller"};
};

/// Eight ordinary bombs and two gift bombs in the catalogue; two configured levels.
class CasualPackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int n = 1; n <= 8; ++n) {
      w.catalogue->GeneralLevels.push_back({n});
      w.WriteBomb(n, 2, R"("modulesToSolve": 2)");
    }
    w.catalogue->GiftLevels = {{1000}, {1001}};
    w.WriteBomb(1000, 2, R"("modulesToSolve": 2)");
    w.WriteBomb(1001, 2, R"("modulesToSolve": 2)");
    // Listed out of order on purpose: the level is the one whose number matches.
    w.levels->levels = {{2, {3, 4}}, {1, {1, 1000}}};
    w.config->m_BombsCount = 3;
    w.WriteScene();
    w.Load();
    w.harness.Tick(2);
  }
  BombGameManagerCasual& c() { return w.controller(); }
  LevelTestWorld w{"defuse-casual"};
};

/// Five levels with their rewards and multipliers, a recording result screen and map.
class LobbyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int n = 1; n <= 4; ++n) w.WriteBomb(n, 2, R"("modulesToSolve": 1)");
    w.catalogue->GeneralLevels = {{1}, {2}, {3}, {4}};
    w.levels->levels = {{1, {1}}, {2, {2}}, {3, {3}}, {4, {4}}, {5, {1, 2}}};
    w.profit->softMoney = {100, 150, 200, 250, 300};
    w.multipliers->m_LevelMultipliersItems = {
        {1, {3, 2, 1}}, {2, {3, 2, 1}}, {3, {3, 2, 1}}, {4, {3, 2, 1}}, {5, {3, 2, 1}}};
    w.WriteScene(true, true);
  }
  /// Loads the scene with `progress` levels done; the lobby runs as the scene starts.
  void Start(int progress) {
    w.prefs->SetInt("PlayerOverallProgress", progress);
    w.Load();
    w.harness.Tick(2);
  }
  BombGameManagerCasual& c() { return w.controller(); }
  [[nodiscard]] bool levelRunning() { return c().currentGameState() == GameState::Ready && c().currentBombObject(); }
  [[nodiscard]] int64_t pending() const { return w.prefs->GetInt(BombGameManager::kPendingRewardKey, -1); }

  LevelTestWorld w{"defuse-lobby"};
};

}  // namespace game::testing
