#pragma once

#include <functional>
#include <string>

namespace engine {
class PlayerPrefs;
}

namespace game {

class IStorage;
class User;
class Workshop;

/// Every change of the workshop that touches coins or the profile goes through here: the
/// change, the workshop record and the profile are stored in one transaction, so a run
/// killed between them can never keep the coins without the upgrade, or the upgrade
/// without the coins. When the transaction fails nothing of it stays in memory either:
/// the record, the coins and the owned and equipped items are put back as they were, the
/// player is told, and the call returns false.
class WorkshopSaver {
 public:
  WorkshopSaver(engine::PlayerPrefs* prefs, IStorage& storage, Workshop& workshop, User& user)
      : m_prefs(prefs), m_storage(storage), m_workshop(workshop), m_user(user) {}

  /// Told once per run of failures (a notification for the player).
  void OnSaveFailed(std::function<void()> tellPlayer) { m_tellPlayer = std::move(tellPlayer); }

  /// Runs `change` (which may also write preferences on the same store) and stores the
  /// record and the profile with it. True when all of it is stored.
  bool Commit(const std::function<void()>& change, const char* what);
  /// Runs `change` on the record alone (boost seconds, taps) and stores it; when the save
  /// fails the record is put back and false returned.
  bool SaveRecord(const std::function<void()>& change);

  [[nodiscard]] bool lastFailed() const { return m_failureReported; }

 private:
  void Report(bool stored, const char* what);

  engine::PlayerPrefs* m_prefs;
  IStorage& m_storage;
  Workshop& m_workshop;
  User& m_user;
  std::function<void()> m_tellPlayer;
  bool m_failureReported = false;
};

}  // namespace game
