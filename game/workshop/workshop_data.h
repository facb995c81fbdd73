#pragma once
// The workshop's stored record, written as one document under "Workshop". The members are
// the stored format: their names are the document's member names, in this order.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/reactive/reactive_property.h"
#include "game/app/profile/stored_json.h"

namespace game {

/// The cash machine's part of the record. Only Level is read or written by the game.
struct CashMachineData {
  int Id = 0;
  int Level = 1;
  int64_t ProduceTime = 0;
  int64_t StartProduceTime = 0;
};

class WorkshopData {
 public:
  /// The highest level any track may be stored at. Tables are far shorter; a stored level
  /// past its table counts as the table's last entry.
  static constexpr int kMaxLevel = 10000;
  /// The latest date a stored instant may name: 9999-12-31 23:59:59.9999999 UTC in ticks.
  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;
  /// The most boosted seconds one accumulation period may count (a year and a day).
  static constexpr float kMaxBoostProduceSeconds = 31'622'400.0F;
  /// The longest boost that may be stored as running, in seconds (a day).
  static constexpr int kMaxBoostSeconds = 86'400;

  /// A fresh record: every level 1, both start instants and the video instants at `nowTicks`.
  explicit WorkshopData(int64_t nowTicks = 0);
  WorkshopData(const WorkshopData&) = delete;
  WorkshopData& operator=(const WorkshopData&) = delete;

  [[nodiscard]] engine::ReactiveProperty<int>& Level() { return m_Level; }
  [[nodiscard]] const engine::ReactiveProperty<int>& Level() const { return m_Level; }
  [[nodiscard]] engine::ReactiveProperty<int>& LevelCoefficient() { return m_LevelCoefficient; }
  [[nodiscard]] const engine::ReactiveProperty<int>& LevelCoefficient() const { return m_LevelCoefficient; }
  [[nodiscard]] engine::ReactiveProperty<int>& LevelCharacters() { return m_LevelCharacters; }
  [[nodiscard]] const engine::ReactiveProperty<int>& LevelCharacters() const { return m_LevelCharacters; }

  /// Start of the current accumulation period (ticks, see UtcClock).
  int64_t StartProduceTime = 0;
  /// Boosted seconds counted in the current accumulation period.
  float BoostProduceTime = 0;
  /// Boost taps since the current boost run began.
  int BoostTouchIndex = 0;
  CashMachineData CashMachine;
  int64_t UpgradeWorkshopWatchAdTime = 0;
  int64_t UpgradeRewardWatchAdTime = 0;
  /// Seconds left in the running boost; 0 means none.
  int BoostTime = 0;

  /// Copies every member of `other` (the observable levels notify their subscribers).
  void Assign(const WorkshopData& other);

  [[nodiscard]] StoredJson ToJson() const;
  /// A new record read from `document`, members it lacks keeping their creation values
  /// (`nowTicks` for the instants); null with the reason in `error` when a member has the
  /// wrong shape or lies outside its range: levels 1…kMaxLevel, instants 0…kMaxTicks,
  /// BoostProduceTime 0…kMaxBoostProduceSeconds, BoostTouchIndex 0 or more, BoostTime
  /// 0…kMaxBoostSeconds.
  [[nodiscard]] static std::unique_ptr<WorkshopData> FromJson(const StoredJson& document, int64_t nowTicks,
                                                              std::string& error);

 private:
  engine::ReactiveProperty<int> m_Level{1};
  engine::ReactiveProperty<int> m_LevelCoefficient{1};
  engine::ReactiveProperty<int> m_LevelCharacters{1};
};

}  // namespace game
