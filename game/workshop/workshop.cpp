/*
 * Carries the workshop record to and from its stored document, replacing it only after a complete
 * read.
 */
#include "game/workshop/workshop.h"

namespace game {

// The clock is held by address and must outlive the workshop.
Workshop::Workshop(const UtcClock& clock) : m_clock(&clock), m_data(std::make_unique<WorkshopData>(clock.NowTicks())) {}

StoredJson Workshop::WritePersistence() const {
  return m_data->ToJson();
}

bool Workshop::ReadPersistence(const StoredJson& document, std::string& error) {
  std::unique_ptr<WorkshopData> read = WorkshopData::FromJson(document, m_clock->NowTicks(), error);
  if (!read) return false;
  m_data->Assign(*read);
  return true;
}

}  // namespace game
