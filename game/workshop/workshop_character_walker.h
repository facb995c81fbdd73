#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
class NavMeshAgent;
}

namespace game {

class WorkshopView;

/// A workshop character's life in the room: it walks passes over the room's points in a
/// shuffled order (a new order each pass, drawn from the seeded generator), turning to
/// face where it goes, idles a moment at each point and now and then dances there. Its
/// speed is m_speed times the room's character-speed multiplier (the boost ramps it up).
/// It walks with the NavMeshAgent on its object over the room's baked floor: each point is
/// first moved to the nearest navigable spot within 1 unit (a point with none is skipped),
/// and the character counts as arrived once the path left is m_stopRemainingDistance or
/// less.
class WorkshopCharacterWalker : public engine::Component {
  DEFUSE_COMPONENT(WorkshopCharacterWalker)

 public:
  enum class State { Idle, Walk, Dance };
  /// How far from a point its navigable spot may lie.
  static constexpr float kPointSearchDistance = 1.0F;

  std::vector<engine::Ref<engine::Object>> m_points;
  engine::Ref<WorkshopView> m_room;
  float m_speed = 0.8F;
  float m_idleSeconds = 1.0F;
  /// Chance (0…1) of a dance at a point instead of a plain rest.
  float m_danceChance = 0.25F;
  /// The path length left at which the character counts as arrived.
  float m_stopRemainingDistance = 0.05F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_points", &WorkshopCharacterWalker::m_points)("m_room", &WorkshopCharacterWalker::m_room)(
        "m_speed", &WorkshopCharacterWalker::m_speed)("m_idleSeconds", &WorkshopCharacterWalker::m_idleSeconds)(
        "m_danceChance", &WorkshopCharacterWalker::m_danceChance)(
        "m_stopRemainingDistance", &WorkshopCharacterWalker::m_stopRemainingDistance);
  }

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  [[nodiscard]] State state() const { return m_state; }
  [[nodiscard]] float currentSpeed() const;

 private:
  void NextPass();
  void Arrive();
  /// Sends the agent to the next point; false when that point has no navigable spot.
  bool Depart();

  engine::NavMeshAgent* m_agent = nullptr;
  State m_state = State::Idle;
  std::vector<size_t> m_order;
  size_t m_next = 0;
  float m_wait = 0;
  float m_baseY = 0;
  float m_danceT = 0;
};

}  // namespace game
