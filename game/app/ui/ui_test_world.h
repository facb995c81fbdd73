#pragma once
// A headless world for the window-framework tests: a container with the command, profile
// and UI bindings, stored preferences in a temporary directory, and a content library over
// a temporary content directory holding the game's own view templates, a few test
// templates and a test scene with a canvas and its UIManager.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "engine/content/content_library.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/reactive/signal_bus.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/log_capture.h"
#include "game/app/commands/commands_installer.h"
#include "game/app/profile/coins_currency.h"
#include "game/app/profile/profile_test_world.h"
#include "game/app/ui/ui_installer.h"
#include "game/app/ui/ui_manager.h"

namespace game::testing {

/// A canvas with the panels and windows layers and the fade between them; the UIManager
/// knows the game's templates and three plain test views.
inline constexpr std::string_view kUiTestScene = R"({"objects": [
  {"name": "Canvas",
   "components": [
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     {"type": "Canvas"}, {"type": "CanvasScaler", "referenceResolution": [1080, 1920]},
     {"type": "UIManager",
      "views": ["@ui/coins_panel", "@ui/notification_panel", "@ui/buttons_panel", "@ui/shop_window",
                "@test/window_a", "@test/window_b", "@test/panel_c"],
      "panelsLayer": "#Canvas/Panels", "windowsLayer": "#Canvas/Windows", "fade": "#Canvas/Fade"}],
   "children": [
     {"name": "Panels", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]},
     {"name": "Fade", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image", "color": "#00000080"}]},
     {"name": "Windows", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]}]}
]})";

class UiWorld : public ProfileTestWorld {
 public:
  UiWorld() : ProfileTestWorld("defuse-uifw") {
    std::filesystem::create_directories(contentDir() / "test");
    std::filesystem::copy(std::filesystem::path(DEFUSE_CONTENT_DIR) / "ui", contentDir() / "ui",
                          std::filesystem::copy_options::recursive);
    WriteFile("test/window_a.json", WindowTemplate("WindowA", "WindowView"));
    WriteFile("test/window_b.json", WindowTemplate("WindowB", "WindowView"));
    WriteFile("test/panel_c.json", WindowTemplate("PanelC", "PanelView"));
    WriteFile("scenes/UiTest.json", kUiTestScene);

    UiInstaller ui;
    container.Install(ui);
    user().AddItem(std::make_shared<CoinsCurrency>(1500));
    FinishSetup();
  }
  static std::string WindowTemplate(const std::string& id, const std::string& type) {
    return R"({"components": [{"type": "RectTransform"}, {"type": ")" + type + R"(", "viewId": ")" + id + R"("}]})";
  }

  /// Loads the test scene and returns its UIManager.
  UIManager* LoadUiScene() {
    world->LoadScene("UiTest");
    engine::Object* canvas = world->Find("Canvas");
    return canvas ? canvas->GetComponent<UIManager>() : nullptr;
  }

  [[nodiscard]] std::shared_ptr<IItem> coins() { return user().GetItem(CoinsCurrency::kId); }
};

using UiLog = engine::testing::LogCapture;

}  // namespace game::testing
