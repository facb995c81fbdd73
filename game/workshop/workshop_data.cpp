/*
 * Converts the workshop record to and from its stored JSON and enforces the limits on what is
 * read. FromJson fills a fresh record member by member, stops at the first failure and returns
 * null with the reason in error. Assign then copies an accepted record onto one already in use. A
 * field added to the record has to appear in ToJson, FromJson and Assign, or it is lost on saving
 * or loading.
 */
#include "game/workshop/workshop_data.h"

#include <fmt/format.h>

#include <cmath>

namespace game {

namespace {

// Both ends are allowed, and int64_t lets one check serve levels, counters and ticks. For a
// BoostTouchIndex of -1 the message ends "must lie within 0…2147483647, found -1".
bool InRange(const char* name, int64_t value, int64_t low, int64_t high, std::string& error) {
  if (value >= low && value <= high) return true;
  error = fmt::format("\"{0}\" must lie within {1}…{2}, found {3}", name, low, high, value);
  return false;
}

bool ReadLevel(const StoredJson& o, const char* key, engine::ReactiveProperty<int>& level, std::string& error) {
  // Reading into a copy keeps an out-of-range number out of the property, so its subscribers are
  // not shown it.
  int value = level.Value();
  if (!ReadObservableMember(o, key, value, error) || !InRange(key, value, 1, WorkshopData::kMaxLevel, error)) {
    return false;
  }
  level.SetValue(value);
  return true;
}

bool ReadInstant(const StoredJson& o, const char* key, int64_t& out, std::string& error) {
  int64_t value = out;
  // Only the storable range is tested: an instant later than the current time is accepted.
  if (!ReadMember(o, key, value, error) || !InRange(key, value, 0, WorkshopData::kMaxTicks, error)) return false;
  out = value;
  return true;
}

}  // namespace

// On a new record no time has passed yet since any of these three instants.
WorkshopData::WorkshopData(int64_t nowTicks)
    : StartProduceTime(nowTicks), UpgradeWorkshopWatchAdTime(nowTicks), UpgradeRewardWatchAdTime(nowTicks) {}

void WorkshopData::Assign(const WorkshopData& other) {
  StartProduceTime = other.StartProduceTime;
  BoostProduceTime = other.BoostProduceTime;
  BoostTouchIndex = other.BoostTouchIndex;
  CashMachine = other.CashMachine;
  UpgradeWorkshopWatchAdTime = other.UpgradeWorkshopWatchAdTime;
  UpgradeRewardWatchAdTime = other.UpgradeRewardWatchAdTime;
  BoostTime = other.BoostTime;
  // SetValue keeps the property objects and with them their subscribers. The levels go last, so
  // whatever reacts to them finds the plain fields already replaced.
  m_Level.SetValue(other.m_Level.Value());
  m_LevelCoefficient.SetValue(other.m_LevelCoefficient.Value());
  m_LevelCharacters.SetValue(other.m_LevelCharacters.Value());
}

StoredJson WorkshopData::ToJson() const {
  StoredJson o = StoredJson::object();
  o["Level"] = ObservableJson(m_Level.Value());
  o["LevelCoefficient"] = ObservableJson(m_LevelCoefficient.Value());
  o["LevelCharacters"] = ObservableJson(m_LevelCharacters.Value());
  o["StartProduceTime"] = StartProduceTime;
  o["BoostProduceTime"] = FloatJson(BoostProduceTime);
  o["BoostTouchIndex"] = BoostTouchIndex;
  StoredJson cash = StoredJson::object();
  cash["Id"] = CashMachine.Id;
  cash["Level"] = CashMachine.Level;
  cash["ProduceTime"] = CashMachine.ProduceTime;
  cash["StartProduceTime"] = CashMachine.StartProduceTime;
  o["CashMachine"] = std::move(cash);
  o["UpgradeWorkshopWatchAdTime"] = UpgradeWorkshopWatchAdTime;
  o["UpgradeRewardWatchAdTime"] = UpgradeRewardWatchAdTime;
  o["BoostTime"] = BoostTime;
  return o;
}

std::unique_ptr<WorkshopData> WorkshopData::FromJson(const StoredJson& document, int64_t nowTicks, std::string& error) {
  if (!document.is_object()) {
    error = "the document is not an object";
    return nullptr;
  }
  // Filled apart from any record in use, so a failure halfway is dropped together with it.
  auto d = std::make_unique<WorkshopData>(nowTicks);
  bool ok = ReadLevel(document, "Level", d->m_Level, error) &&
            ReadLevel(document, "LevelCoefficient", d->m_LevelCoefficient, error) &&
            ReadLevel(document, "LevelCharacters", d->m_LevelCharacters, error) &&
            ReadInstant(document, "StartProduceTime", d->StartProduceTime, error) &&
            ReadMember(document, "BoostProduceTime", d->BoostProduceTime, error) &&
            ReadMember(document, "BoostTouchIndex", d->BoostTouchIndex, error) &&
            ReadInstant(document, "UpgradeWorkshopWatchAdTime", d->UpgradeWorkshopWatchAdTime, error) &&
            ReadInstant(document, "UpgradeRewardWatchAdTime", d->UpgradeRewardWatchAdTime, error) &&
            ReadMember(document, "BoostTime", d->BoostTime, error);
  // ReadInstant and ReadLevel check their own limits, but this member came through plain
  // ReadMember and is checked here. Testing ok first keeps the message of an earlier failure.
  if (ok && !(std::isfinite(d->BoostProduceTime) && d->BoostProduceTime >= 0.0F &&
              d->BoostProduceTime <= kMaxBoostProduceSeconds)) {
    error = fmt::format("\"BoostProduceTime\" must lie within 0…{0}, found {1}", kMaxBoostProduceSeconds,
                        d->BoostProduceTime);
    ok = false;
  }
  ok = ok && InRange("BoostTouchIndex", d->BoostTouchIndex, 0, INT32_MAX, error) &&
       InRange("BoostTime", d->BoostTime, 0, kMaxBoostSeconds, error);
  if (ok) {
    // A document without this member is accepted and keeps the fresh record's values; one that
    // holds something other than an object here is refused.
    if (const StoredJson* cash = FindMember(document, "CashMachine")) {
      if (!cash->is_object()) {
        error = "\"CashMachine\" must be an object";
        ok = false;
      } else {
        // Id gets no range check here, while the level and both instants keep the same limits as
        // their counterparts at the top of the document.
        ok = ReadMember(*cash, "Id", d->CashMachine.Id, error) &&
             ReadMember(*cash, "Level", d->CashMachine.Level, error) &&
             InRange("CashMachine.Level", d->CashMachine.Level, 1, kMaxLevel, error) &&
             ReadInstant(*cash, "ProduceTime", d->CashMachine.ProduceTime, error) &&
             ReadInstant(*cash, "StartProduceTime", d->CashMachine.StartProduceTime, error);
      }
    }
  }
  if (!ok) return nullptr;
  return d;
}

}  // namespace game
