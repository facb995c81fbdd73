#pragma once

#include <memory>
#include <string>

#include "game/app/profile/i_persistence.h"
#include "game/app/profile/utc_clock.h"
#include "game/workshop/workshop_data.h"

namespace game {

/// The key of the workshop's stored document.
inline constexpr const char* kWorkshopKey = "Workshop";

/// The workshop service: one per run, shared through the container. It holds the record
/// (WorkshopData), which is what is saved under "Workshop".
class Workshop : public IPersistence {
 public:
  explicit Workshop(const UtcClock& clock = UtcClock::System());

  [[nodiscard]] WorkshopData& GetWorkshopData() { return *m_data; }
  [[nodiscard]] const WorkshopData& GetWorkshopData() const { return *m_data; }
  /// The same record: what the storage serialises.
  [[nodiscard]] WorkshopData& GetPersistence() { return *m_data; }
  [[nodiscard]] const UtcClock& Clock() const { return *m_clock; }

  [[nodiscard]] StoredJson WritePersistence() const override;
  /// Reads into a fresh record and, when the whole document reads, copies it over the
  /// current one (so that subscribers of the levels stay subscribed).
  bool ReadPersistence(const StoredJson& document, std::string& error) override;

  /// False after the stored "Workshop" document could not be read: the workshop is then
  /// closed for the run and nothing saves over the document.
  [[nodiscard]] bool IsAvailable() const { return m_available; }
  void MarkUnavailable(std::string why) {
    m_available = false;
    m_unavailableReason = std::move(why);
  }
  void MarkAvailable() {
    m_available = true;
    m_unavailableReason.clear();
  }
  [[nodiscard]] const std::string& UnavailableReason() const { return m_unavailableReason; }

 private:
  const UtcClock* m_clock;
  std::unique_ptr<WorkshopData> m_data;
  bool m_available = true;
  std::string m_unavailableReason;
};

}  // namespace game
