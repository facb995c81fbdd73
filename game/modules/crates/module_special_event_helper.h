#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/modules/base/i_module_special_event.h"

namespace engine {
class Animator;
}  // namespace engine

namespace game {

/// What a crate holder does when its event fires; crates are all there is.
enum class EventType { OpenCrate = 0 };

}  // namespace game

DEFUSE_ENUM_NAMES(game::EventType, {"OpenCrate", game::EventType::OpenCrate});

namespace game {

/// The animated part of a crate (its lid on a hinge): opens with the animation trigger
/// "Crate_Open" of the Animator on its own object. A crate event (ModuleCompletionSpecialEvent)
/// finds it by name; a module with `specialEventModule` set names this object as its
/// `specialEventObject` and opens it directly.
///
/// A crate opens once: a second call changes nothing. What lies below this object's parent
/// (the crate) is the crate's contents, and a player sees it only once the crate is open.
class ModuleSpecialEventHelper : public engine::Component, public IModuleSpecialEvent {
  DEFUSE_COMPONENT(ModuleSpecialEventHelper)

 public:
  static constexpr const char* kOpenTrigger = "Crate_Open";

  std::string m_specialEventName;
  EventType eventType = EventType::OpenCrate;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_specialEventName", &ModuleSpecialEventHelper::m_specialEventName)("eventType",
                                                                           &ModuleSpecialEventHelper::eventType);
  }

  [[nodiscard]] const std::string& SpecialEventName() const { return m_specialEventName; }
  [[nodiscard]] bool IsOpened() const { return m_opened; }

  void Awake() override;
  /// IModuleSpecialEvent: opens the crate when that is what this holder does.
  void ActivateSpecialEvent() override;
  void OpenCrate();

 private:
  engine::Animator* m_Animator = nullptr;
  bool m_opened = false;
};

}  // namespace game
