#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include "engine/core/event.h"

namespace engine {
class Button;
class Canvas;
class Text;
}  // namespace engine

namespace game {

class ModuleInstance;
class ModulesController;
class Workshop;

/// The map's way into the workshop: a click shows the "Workshop" module, and while the
/// module is shown the map's canvas is switched off (it would cover the room); it is back
/// when the module hides. While the stored workshop cannot be read (or its scene is not
/// loaded) the button is off and its caption says the workshop is unavailable.
class WorkshopEntryButton : public engine::Component {
  DEFUSE_COMPONENT(WorkshopEntryButton)

 public:
  static constexpr const char* kUnavailableText = "Workshop unavailable";

  engine::Ref<engine::Button> m_button;
  engine::Ref<engine::Text> m_caption;
  std::string m_availableText = "WORKSHOP";

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_button", &WorkshopEntryButton::m_button)("m_caption", &WorkshopEntryButton::m_caption)(
        "m_availableText", &WorkshopEntryButton::m_availableText);
  }

  void Inject(engine::Container& container) override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

  [[nodiscard]] bool IsAvailable() const;

 private:
  void Refresh();
  void OnModule(ModuleInstance& module, bool shown);

  ModulesController* m_modules = nullptr;
  engine::EventToken m_shownToken = 0;
  engine::EventToken m_hiddenToken = 0;
  engine::Canvas* m_hiddenCanvas = nullptr;
  Workshop* m_workshop = nullptr;
};

}  // namespace game
