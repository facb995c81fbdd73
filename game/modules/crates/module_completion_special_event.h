#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/modules/base/i_crate_event.h"
#include "game/modules/base/i_module_replaced_listener.h"

namespace game {

class ModuleClass;

/// A crate's event: watches a set of modules (the crate card lists them) and, when all of
/// them are completed, fires its completion event and tells the level controller that the
/// box is open (BoxOpened), so that the panel swaps the crate cards for the step cards.
/// Content binds the completion event to OnCompleteAction: `completionEvent` lists the
/// objects whose crate events then open the crate holders (ModuleSpecialEventHelper) below
/// them that carry this event's name.
///
/// Departures from the plain rules, each deliberate:
/// - A crate opens once: a completion reported after it opened (a module completed again)
///   fires nothing and tells the controller nothing.
/// - The event subscribes to its modules when created, which is before the bomb swaps rule
///   variants; when the bomb swaps a watched module (IModuleReplacedListener) the event
///   subscribes to the new one, which the bomb has already put into `modules`.
///
/// The watched modules are not in the bomb's module list: they open the crate and are not
/// judged by the controller (one listed there would also cost a penalty when completed).
class ModuleCompletionSpecialEvent : public engine::Component, public ICrateEvent, public IModuleReplacedListener {
  DEFUSE_COMPONENT(ModuleCompletionSpecialEvent)

 public:
  /// The objects of the modules whose completion opens the crate.
  std::vector<engine::Ref<engine::Object>> modules;
  /// The instruction panel has built this crate's card.
  bool m_usedInstructions = false;
  /// Pairs the event with its crate holders.
  std::string m_specialEventName;
  /// Objects whose crate events run OnCompleteAction when this one fires (usually itself).
  std::vector<engine::Ref<engine::Object>> completionEvent;

  template <typename T>
  static void DescribeFields(T& t) {
    t("modules", &ModuleCompletionSpecialEvent::modules)("usedInstructions",
                                                         &ModuleCompletionSpecialEvent::m_usedInstructions)(
        "m_specialEventName", &ModuleCompletionSpecialEvent::m_specialEventName)(
        "completionEvent", &ModuleCompletionSpecialEvent::completionEvent);
  }

  // ---- ICrateEvent ------------------------------------------------------------------------------
  [[nodiscard]] bool usedInstructions() const override { return m_usedInstructions; }
  void SetUsedInstructions(bool used) override { m_usedInstructions = used; }
  [[nodiscard]] std::vector<ModuleClass*> CrateModules() const override;
  [[nodiscard]] bool IsOpened() const override { return m_opened; }
  /// Runtime listeners of the completion (the instruction panel's swap of cards).
  engine::Event<>& OpenedEvent() override { return m_completionListeners; }

  // ---- the crate ---------------------------------------------------------------------------------
  /// Subscribes OnModuleCompletion to every watched module (once each).
  void SetupModules();
  void OnModuleCompletion();
  /// True once every watched module is completed; the first time, the crate opens.
  bool CheckForCompletion();
  /// Fires the completion event, then tells the controller the box is open.
  void OnCompleted();
  /// Opens the crate holders below this object that carry the event's name.
  void OnCompleteAction();

  void OnModuleReplaced(engine::Object& replaced, engine::Object& replacement) override;

  void Awake() override;
  void OnDestroy() override;

 private:
  void Unsubscribe();

  bool m_opened = false;
  engine::Event<> m_completionListeners;
  /// The modules subscribed to, to let go of them again.
  std::vector<engine::Ref<ModuleClass>> m_subscribed;
};

}  // namespace game
