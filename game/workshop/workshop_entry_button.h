#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class ModulesController;
class Workshop;

/// The map's way into the workshop: a click shows the "Workshop" module. While the stored
/// workshop cannot be read (or its scene is not loaded) the button is off and its caption
/// says the workshop is unavailable.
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

  ModulesController* m_modules = nullptr;
  Workshop* m_workshop = nullptr;
};

}  // namespace game
