// The window's drawing quality at start: the stored level, what is refused, and who fixes it.
#include <gtest/gtest.h>

#include "engine/render/renderer.h"
#include "engine/runtime/application.h"
#include "engine/runtime/render_quality.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/log_capture.h"
#include "engine/testing/temp_dir.h"

namespace engine {
namespace {

// One start of the application: what is stored beforehand and what must be in force after Init. An
// empty optional means that the key is not written at all, which differs from storing 0.
struct Stored {
  const char* what;
  std::optional<int64_t> quality;  // "render_quality"
  std::optional<int64_t> fixed;    // "render_quality_fixed"
  bool scaleGiven;
  int level;  // -1: not managed
  bool automatic;
  float scale;
  int warnings;
};

TEST(ApplicationWindow, TheDrawingQualityComesFromItsStoredLevelUnlessFixedOrRefused) {
  // The scale column follows the level: 1 draws at 1.0, 2 at 0.75 and 3 at 0.5. A refused level
  // falls back to 1, while a refused fixed flag leaves the stored level in force and the choice
  // automatic.
  const Stored cases[] = {
      {"nothing stored: the default, chosen automatically", {}, {}, false, 1, true, 1.0F, 0},
      {"a level chosen in an earlier run", 3, {}, false, 3, true, 0.5F, 0},
      {"a level the player fixed", 2, 1, false, 2, false, 0.75F, 0},
      {"a level out of range is refused, not clamped", 7, {}, false, 1, true, 1.0F, 1},
      {"a negative level is refused", -1, {}, false, 1, true, 1.0F, 1},
      {"a fixed flag that is neither 0 nor 1 is refused", 3, 2, false, 3, true, 0.5F, 1},
      {"a scale from the command line wins over everything", 3, 1, true, -1, false, 0.6F, 0},
  };
  for (const Stored& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new folder, so a level stored by one case cannot reach the next.
    const testing::TempDir data{"defuse-quality"};
    {
      // The inner block drops this handle on the preferences before the application opens the same
      // folder.
      auto opened = PlayerPrefs::Open(data.string());
      ASSERT_TRUE(opened);
      if (c.quality) opened.prefs->SetInt(kRenderQualityKey, *c.quality);
      if (c.fixed) opened.prefs->SetInt(kRenderQualityFixedKey, *c.fixed);
    }
    const testing::TempDir content{"defuse-quality-content"};
    ApplicationOptions o;
    o.hiddenWindow = true;
    o.dataDirectory = data.string();
    o.contentDirectory = content.string();
    // The scale is set in every case, but only the last one marks it as given. The others thereby
    // prove that the value alone changes nothing.
    o.renderScale = 0.6F;
    o.renderScaleGiven = c.scaleGiven;
    testing::LogCapture log(log::Level::Warning);
    Application app(o);
    ASSERT_TRUE(app.Init());
    ASSERT_NE(app.renderer(), nullptr);
    EXPECT_EQ(app.renderQuality(), c.level);
    EXPECT_EQ(app.renderQualityAutomatic(), c.automatic);
    EXPECT_FLOAT_EQ(app.renderer()->renderScale(), c.scale);
    EXPECT_EQ(log.Count("is not a level 0") + log.Count("is neither 0 nor 1"), c.warnings);
    // Here -99 stands for a missing key on both sides, as no case stores it. Refused values such
    // as 7 and -1 must still be in the preferences afterwards.
    EXPECT_EQ(app.prefs()->GetInt(kRenderQualityKey, -99), c.quality.value_or(-99)) << "nothing is overwritten at start";
  }
}

}  // namespace
}  // namespace engine
