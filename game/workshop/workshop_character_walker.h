#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
}

namespace game {

class WorkshopView;

/// A workshop character's life in the room: it walks passes over the room's points in a
/// shuffled order (a new order each pass, drawn from the seeded generator), turning to
/// face where it goes, idles a moment at each point and now and then dances there. Its
/// speed is m_speed times the room's character-speed multiplier (the boost ramps it up).
/// The room's floor is flat and open, so it walks straight from point to point.
class WorkshopCharacterWalker : public engine::Component {
  DEFUSE_COMPONENT(WorkshopCharacterWalker)

 public:
  enum class State { Idle, Walk, Dance };

  std::vector<engine::Ref<engine::Object>> m_points;
  engine::Ref<WorkshopView> m_room;
  float m_speed = 0.8F;
  float m_idleSeconds = 1.0F;
  /// Chance (0…1) of a dance at a point instead of a plain rest.
  float m_danceChance = 0.25F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_points", &WorkshopCharacterWalker::m_points)("m_room", &WorkshopCharacterWalker::m_room)(
        "m_speed", &WorkshopCharacterWalker::m_speed)("m_idleSeconds", &WorkshopCharacterWalker::m_idleSeconds)(
        "m_danceChance", &WorkshopCharacterWalker::m_danceChance);
  }

  void OnEnable() override;
  void Update() override;

  [[nodiscard]] State state() const { return m_state; }
  [[nodiscard]] float currentSpeed() const;

 private:
  void NextPass();
  void Arrive();

  State m_state = State::Idle;
  std::vector<size_t> m_order;
  size_t m_next = 0;
  float m_wait = 0;
  float m_baseY = 0;
  float m_danceT = 0;
};

}  // namespace game
