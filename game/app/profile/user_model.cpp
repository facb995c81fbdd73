/*
 * Converts the player's state to and from its stored document and keeps the bonus-time period.
 * FromJson fills a fresh model and returns it when the members have been read, so a failure yields
 * null and no half-read state. The period itself is an end time compared with the attached clock
 * whenever a getter runs. IsBonusTimeActive is a cached copy of that comparison for observers, and
 * a one-second waiter in the attached world keeps it current. After a load, RefreshBonusTime must
 * run to replace the stored flag and start the waiter.
 */
#include "game/app/profile/user_model.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/reactive/observable.h"
#include "game/app/profile/item_type_registry.h"

namespace game {

namespace {

// Null entries are left out, so the written list can be shorter than `items`.
StoredJson ItemsJson(const std::vector<std::shared_ptr<IItem>>& items) {
  StoredJson list = StoredJson::array();
  list.get_ref<StoredJson::array_t&>().reserve(items.size());
  for (const auto& item : items) {
    if (!item) continue;
    // The lists are declared as items of any class, so every element names its class first.
    StoredJson o = StoredJson::object();
    o["$type"] = item->TypeTag();
    item->WriteMembers(o);
    list.push_back(std::move(o));
  }
  return list;
}

// Reads a list of items into `out`. A missing member counts as success and leaves `out` alone.
// Elements are collected in a local list first, so an error in a later element does not leave
// `out` partly filled. Errors name the position, such as "Items[2]".
bool ReadItems(const StoredJson& document, const char* key, std::vector<std::shared_ptr<IItem>>& out,
               std::string& error) {
  const StoredJson* list = FindMember(document, key);
  if (!list) return true;
  if (!list->is_array()) {
    error = fmt::format("\"{0}\" must be a list", key);
    return false;
  }
  std::vector<std::shared_ptr<IItem>> items;
  items.reserve(list->size());
  for (size_t i = 0; i < list->size(); ++i) {
    const StoredJson& element = (*list)[i];
    const std::string where = fmt::format("{0}[{1}]", key, i);
    if (!element.is_object()) {
      error = fmt::format("{0} must be an object", where);
      return false;
    }
    const StoredJson* tag = FindMember(element, "$type");
    if (!tag || !tag->is_string()) {
      error = fmt::format("{0} has no \"$type\"", where);
      return false;
    }
    // The tag picks the class, and the new object then reads its own members, so this function
    // needs no knowledge of item classes.
    std::shared_ptr<IItem> item = ItemTypeRegistry::Instance().CreateItem(tag->get<std::string>());
    if (!item) {
      error = fmt::format("{0} names an unknown item class \"{1}\"", where, tag->get<std::string>());
      return false;
    }
    std::string memberError;
    if (!item->ReadMembers(element, memberError)) {
      error = fmt::format("{0}: {1}", where, memberError);
      return false;
    }
    items.push_back(std::move(item));
  }
  out = std::move(items);
  return true;
}

bool ReadIntList(const StoredJson& document, const char* key, std::vector<int>& out, std::string& error) {
  const StoredJson* list = FindMember(document, key);
  if (!list) return true;
  if (!list->is_array()) {
    error = fmt::format("\"{0}\" must be a list", key);
    return false;
  }
  std::vector<int> values;
  for (const StoredJson& element : *list) {
    // Reuse the member reader by wrapping each element; null elements are not numbers.
    const StoredJson wrapper = {{"v", element}};
    int v = 0;
    // Null is tested separately because ReadMember accepts a null member and keeps the default,
    // which would turn a null element into 0.
    if (element.is_null() || !ReadMember(wrapper, "v", v, error)) {
      error = fmt::format("\"{0}\" must hold whole numbers", key);
      return false;
    }
    values.push_back(v);
  }
  out = std::move(values);
  return true;
}

}  // namespace

UserModel::UserModel() : m_clock(&UtcClock::System()) {}

UserModel::~UserModel() = default;

void UserModel::AttachClock(const UtcClock& clock, engine::World* world) {
  m_clock = &clock;
  // A running waiter is tied to the timers of the old world, so it is dropped when the world
  // changes. RefreshBonusTime starts a new one if the period is still running.
  if (world != m_world) m_bonusWaiter.Dispose();
  m_world = world;
}

// Replaces the current period; time left from an earlier one is not added. With 130 and 30
// seconds, AddPercentes becomes 30 and EndTime lies 300,000,000 ticks after now. The product is
// computed in double because a float could not hold large tick counts exactly.
void UserModel::SetBonusTime(float multiplierPercent, float durationSeconds) {
  FirstBonusTimeReceived = true;
  CurrentTimeBonus.EndTime =
      m_clock->NowTicks() + std::llround(static_cast<double>(durationSeconds) * UtcClock::kTicksPerSecond);
  CurrentTimeBonus.AddPercentes = multiplierPercent - 100.0F;
  RefreshBonusTime();
}

bool UserModel::GetIsBonusTimeActive() const {
  // The comparison is strict: at the very tick of EndTime the period is over.
  return CurrentTimeBonus.EndTime > m_clock->NowTicks();
}

double UserModel::GetBonusTimeLeft() const {
  const int64_t left = CurrentTimeBonus.EndTime - m_clock->NowTicks();
  return left > 0 ? static_cast<double>(left) / UtcClock::kTicksPerSecond : 0.0;
}

float UserModel::GetBonusTime(float gameTime) const {
  // With 30 extra percent, a countdown of 60 gets 30 * 60 / 100 = 18 more seconds.
  return GetIsBonusTimeActive() ? CurrentTimeBonus.AddPercentes * gameTime / 100.0F : 0.0F;
}

float UserModel::GetTotalBonusTime(float gameTime) const {
  return gameTime + GetBonusTime(gameTime);
}

float UserModel::GetBonusMultiplier() const {
  // The result is 0 and not 1 outside a period, so a caller must check for it before multiplying a
  // time by it.
  return GetIsBonusTimeActive() ? CurrentTimeBonus.AddPercentes / 100.0F + 1.0F : 0.0F;
}

void UserModel::RefreshBonusTime() {
  RefreshBonusFlag();
  // The flag has just been recomputed, so a waiter starts for a running period alone. The IsActive
  // test keeps repeated refreshes from starting a second one. The callback holds `this`, which
  // stays valid as the model moves between owners because they pass a pointer and the class cannot
  // be copied.
  if (IsBonusTimeActive.Value() && !m_bonusWaiter.IsActive() && m_world) {
    m_bonusWaiter =
        engine::Observable::Interval(*m_world, 1.0, true).Subscribe([this](const int64_t&) { RefreshBonusFlag(); });
  }
}

void UserModel::RefreshBonusFlag() {
  IsBonusTimeActive.SetValue(GetIsBonusTimeActive());
  // This also runs from the waiter's own callback, which is how the waiter ends itself once the
  // period is over.
  if (!IsBonusTimeActive.Value()) m_bonusWaiter.Dispose();
}

StoredJson UserModel::ToJson() const {
  // Members appear in the document in the order they are assigned here, and the golden test pins
  // that order.
  StoredJson o = StoredJson::object();
  o["Id"] = Id;
  o["PlayTime"] = FloatJson(PlayTime);
  o["FirstBonusTimeReceived"] = FirstBonusTimeReceived;
  o["SoundEnabled"] = SoundEnabled;
  o["VibrationEnabled"] = VibrationEnabled;
  o["CurrentLootboxId"] = CurrentLootboxId;
  o["LootboxKeyIndexGlobal"] = LootboxKeyIndexGlobal;
  o["TakenKeys"] = TakenKeys;
  o["Items"] = ItemsJson(Items);
  o["EquippedItems"] = ItemsJson(EquippedItems);
  o["FailsCount"] = FailsCount;
  StoredJson bonus = StoredJson::object();
  bonus["AddPercentes"] = FloatJson(CurrentTimeBonus.AddPercentes);
  bonus["EndTime"] = CurrentTimeBonus.EndTime;
  o["CurrentTimeBonus"] = std::move(bonus);
  o["IsBonusTimeActive"] = ObservableJson(IsBonusTimeActive.Value());
  return o;
}

std::unique_ptr<UserModel> UserModel::FromJson(const StoredJson& document, std::string& error) {
  if (!document.is_object()) {
    error = "the document is not an object";
    return nullptr;
  }
  auto m = std::make_unique<UserModel>();
  bool isBonusTimeActive = false;
  // The chain stops at the first member that fails, so `error` describes that one. The bonus
  // object is read afterwards, and only if the chain succeeded.
  bool ok = ReadMember(document, "Id", m->Id, error) && ReadMember(document, "PlayTime", m->PlayTime, error) &&
            ReadMember(document, "FirstBonusTimeReceived", m->FirstBonusTimeReceived, error) &&
            ReadMember(document, "SoundEnabled", m->SoundEnabled, error) &&
            ReadMember(document, "VibrationEnabled", m->VibrationEnabled, error) &&
            ReadMember(document, "CurrentLootboxId", m->CurrentLootboxId, error) &&
            ReadMember(document, "LootboxKeyIndexGlobal", m->LootboxKeyIndexGlobal, error) &&
            ReadIntList(document, "TakenKeys", m->TakenKeys, error) && ReadItems(document, "Items", m->Items, error) &&
            ReadItems(document, "EquippedItems", m->EquippedItems, error) &&
            ReadMember(document, "FailsCount", m->FailsCount, error) &&
            ReadObservableMember(document, "IsBonusTimeActive", isBonusTimeActive, error);
  if (ok) {
    if (const StoredJson* bonus = FindMember(document, "CurrentTimeBonus")) {
      if (!bonus->is_object()) {
        error = "\"CurrentTimeBonus\" must be an object";
        ok = false;
      } else {
        ok = ReadMember(*bonus, "AddPercentes", m->CurrentTimeBonus.AddPercentes, error) &&
             ReadMember(*bonus, "EndTime", m->CurrentTimeBonus.EndTime, error);
      }
    }
  }
  if (!ok) return nullptr;
  // The stored flag is only a snapshot; the refresh after the assignment recomputes it.
  m->IsBonusTimeActive.SetValue(isBonusTimeActive);
  // Equipped items were written as copies of entries of Items; make them the same objects
  // again, so that a balance changed through one list is seen through the other.
  for (auto& equipped : m->EquippedItems) {
    // The first owned item with the same id and exact class is taken. An equipped item without
    // such a match keeps its own separate object. Neither list holds a null here, because
    // ReadItems fails when an item cannot be created.
    for (const auto& owned : m->Items) {
      const IItem& a = *owned;
      const IItem& b = *equipped;
      if (a.Id() == b.Id() && typeid(a) == typeid(b)) {
        equipped = owned;
        break;
      }
    }
  }
  return m;
}

}  // namespace game
