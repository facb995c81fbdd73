#pragma once
// A headless world over a content directory, for unit tests and scenario plays: load
// scenes, tick fixed frames, inject pointer input the way a player would, read state.
//
//   engine::testing::Harness h(contentDir);
//   h.LoadScene("Sandbox");
//   h.TapAt({540, 960}, /*touch=*/true);
//   EXPECT_TRUE(h.Get<Door>("house/door")->open);

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/content/content_library.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine::testing {

class Harness {
 public:
  static constexpr float kFrameStep = 1.0F / 60.0F;

  explicit Harness(std::filesystem::path contentDir);
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  [[nodiscard]] World& world() { return m_world; }
  [[nodiscard]] ContentLibrary& content() { return m_content; }

  /// Loads scenes/NAME.json at once; nullptr (with the content errors recorded) on failure.
  Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

  // ---- time: whole fixed frames of 1/60 s ------------------------------------------------
  void Tick(int frames = 1);
  void TickSeconds(double seconds);

  // ---- pointer input (screen pixels, origin lower-left) -------------------------------------
  // Events take effect at the next frame's input step; these calls only queue them, except
  // the composite gestures, which tick the frames they need.
  /// Presses the left mouse button, or puts finger 0 down when `touch`.
  void PressAt(Vec2 screen, bool touch = false);
  /// Moves the held finger, or the mouse (held or not).
  void MoveTo(Vec2 screen);
  /// Releases whatever PressAt put down.
  void ReleaseAt(Vec2 screen);
  /// Press, one frame, release, one frame.
  void TapAt(Vec2 screen, bool touch = false);
  /// Press at `from`, one frame, then a straight move to `to` over `seconds` (one step per
  /// frame), release, one frame.
  void Drag(Vec2 from, Vec2 to, double seconds, bool touch = false);

  /// Where an object appears on screen (default: UI rectangles and the main camera's view;
  /// tests may replace it). Empty: not visible.
  std::function<std::optional<Vec2>(Object&)> screenPointOf;

  /// Taps the object's screen point. False, with lastError() saying why, when the object is
  /// missing, no screenPointOf hook is installed, or the hook finds no point.
  bool TapObject(const std::string& path, bool touch = false);
  /// Presses on the object's screen point (queued, like PressAt).
  bool PressObject(const std::string& path, bool touch = false);

  // ---- state ---------------------------------------------------------------------------------
  /// An object by path in the loaded scenes: "root/child", or "Scene/root/child" to name the scene.
  [[nodiscard]] Object* Find(const std::string& path) const;
  template <typename T>
  [[nodiscard]] T* Get(const std::string& path) const {
    Object* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }

  /// Why the last TapObject / PressObject failed ("" after a success).
  [[nodiscard]] const std::string& lastError() const { return m_lastError; }

 private:
  std::optional<Vec2> ScreenPointOf(const std::string& path, const char* action);

  World m_world;
  ContentLibrary m_content;
  /// What PressAt put down and ReleaseAt lifts.
  enum class Held { None, Mouse, Touch } m_held = Held::None;
  std::string m_lastError;
};

}  // namespace engine::testing
