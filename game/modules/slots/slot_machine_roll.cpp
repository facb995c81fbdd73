/*
 * Turns a reel and swaps its faces while it moves. Initialize must come first, because BuildFaces
 * lays out ids from the stored catalogue and SetItems looks each one up there. m_items runs
 * parallel to m_slots, so index 0 is the face the player sees at rest.
 */
#include "game/modules/slots/slot_machine_roll.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/modules/slots/slot_machine_item.h"

namespace game {

DEFUSE_COMPONENT_TYPE(SlotMachineRoll)

void SlotMachineRoll::Initialize(const SlotMachineConfig& config) {
  m_config = config;
  m_initialized = true;
  BuildFaces(-1);
  SetAngle(0.0F);
}

void SlotMachineRoll::DeInitialize() {
  // The spin is stopped before the catalogue is dropped, or it could still rebuild faces from an
  // empty one.
  if (m_spin.running()) StopRoutine(m_spin);
  m_spin = {};
  m_config = {};
  m_initialized = false;
  ClearItems();
}

void SlotMachineRoll::Spin(int value) {
  if (m_spin.running()) StopRoutine(m_spin);
  m_spin = StartRoutine(SpinRoutine(value));
}

engine::Routine SlotMachineRoll::SpinRoutine(int value) {
  float time = 0.0F;
  bool regenerated = false;
  while (true) {
    const float duration = SpinDuration();
    const float length = Lenght();
    // A curve without keys has a duration of 0, so the reel shows its value on the first pass
    // without turning.
    if (time >= duration) {
      // A frame long enough to jump from before half-time to past the end never saw the
      // rebuild: do it now, so that the reel rests on its value.
      if (!regenerated) BuildFaces(value);
      // A whole number of turns, such as 10 * 360 = 3600 degrees, looks the same as angle 0, so
      // slot 0 faces the player again.
      SetAngle(length);
      co_return;
    }
    SetAngle(m_curve.Evaluate(time) * length);
    if (!regenerated && time > duration * 0.5F) {
      BuildFaces(value);  // hidden by the motion
      regenerated = true;
    }
    co_await engine::NextFrame{};
    time += world().time().deltaTime;
  }
}

void SlotMachineRoll::BuildFaces(int firstId) {
  std::vector<int> faces(m_slots.size(), 0);
  m_config.GenerateList(faces, firstId);
  SetItems(faces);
}

void SlotMachineRoll::SetItems(const std::vector<int>& items) {
  // A face for every slot already: they are dressed again rather than made anew (a rebuild
  // mid-spin costs no objects).
  const bool complete = !m_items.empty() && m_items.size() == m_slots.size() &&
                        std::all_of(m_items.begin(), m_items.end(), [](const auto& item) { return bool(item); });
  if (complete) {
    for (size_t i = 0; i < m_items.size(); ++i) {
      // An id the catalogue lacks yields null, which dresses the face as blank.
      m_items[i]->Initialize(i < items.size() ? m_config.GetConfig(items[i]) : nullptr);
    }
    return;
  }
  ClearItems();
  const engine::Object* prototype = m_itemProtatype.get();
  for (size_t i = 0; i < m_slots.size(); ++i) {
    engine::Object* slot = m_slots[i].get();
    SlotMachineItem* item = nullptr;
    if (prototype && slot) {
      engine::Object* face = world().Instantiate(*prototype, slot);
      // The template is kept inactive, so its clone has to be switched on; it then sits on the
      // slot without any offset or turn of its own.
      face->SetActive(true);
      face->transform().SetLocalPosition(engine::Vec3(0.0F));
      face->transform().SetLocalRotation(engine::Quat(1.0F, 0.0F, 0.0F, 0.0F));
      item = face->GetComponent<SlotMachineItem>();
      if (item && i < items.size()) item->Initialize(m_config.GetConfig(items[i]));
    }
    // A null is stored too, which keeps the indices in line with m_slots. It also makes the next
    // SetItems rebuild the whole reel.
    m_items.push_back(item);
  }
}

void SlotMachineRoll::ClearItems() {
  for (const engine::Ref<SlotMachineItem>& item : m_items) {
    // Destroys the face's whole object, not just the component on it.
    if (item) world().Destroy(&item->object());
  }
  m_items.clear();
}

void SlotMachineRoll::SetAngle(float angle) {
  transform().SetLocalRotation(engine::QuatFromEulerDegrees({angle, 0.0F, 0.0F}));
}

int SlotMachineRoll::FacingId() const {
  return m_items.empty() || !m_items.front() ? -1 : m_items.front()->Id();
}

std::vector<int> SlotMachineRoll::FaceIds() const {
  std::vector<int> ids;
  for (const engine::Ref<SlotMachineItem>& item : m_items) ids.push_back(item ? item->Id() : -1);
  return ids;
}

}  // namespace game
