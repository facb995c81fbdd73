#include "engine/testing/harness.h"

#include "engine/runtime/screen_point.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine::testing {

namespace {
// Tests play with one finger; multi-touch gestures queue their own touches on world.input().
constexpr int kFinger = 0;
constexpr int kLeftButton = 0;
}  // namespace

Harness::Harness(std::filesystem::path contentDir) : m_content(m_world, std::move(contentDir)) {
  m_content.InstallSceneBuilder();
  screenPointOf = [this](Object& o) { return engine::ScreenPointOf(m_world, o); };
}

Scene* Harness::LoadScene(const std::string& name, LoadSceneMode mode) {
  return m_world.LoadScene(name, mode);
}

void Harness::Tick(int frames) {
  m_world.TickFrames(frames, kFrameStep);
}

void Harness::TickSeconds(double seconds) {
  m_world.Tick(seconds, kFrameStep);
}

void Harness::PressAt(Vec2 screen, bool touch) {
  if (touch) {
    m_world.input().QueueTouch(kFinger, TouchPhase::Began, screen);
    m_held = Held::Touch;
  } else {
    m_world.input().QueueMouseButton(kLeftButton, true, screen);
    m_held = Held::Mouse;
  }
}

void Harness::MoveTo(Vec2 screen) {
  if (m_held == Held::Touch) {
    m_world.input().QueueTouch(kFinger, TouchPhase::Moved, screen);
  } else {
    m_world.input().QueueMouseMove(screen);
  }
}

void Harness::ReleaseAt(Vec2 screen) {
  switch (m_held) {
    case Held::Touch:
      m_world.input().QueueTouch(kFinger, TouchPhase::Ended, screen);
      break;
    case Held::Mouse:
      m_world.input().QueueMouseButton(kLeftButton, false, screen);
      break;
    case Held::None:
      m_world.input().QueueMouseMove(screen);
      break;
  }
  m_held = Held::None;
}

void Harness::TapAt(Vec2 screen, bool touch) {
  PressAt(screen, touch);
  Tick(1);
  ReleaseAt(screen);
  Tick(1);
}

void Harness::Drag(Vec2 from, Vec2 to, double seconds, bool touch) {
  PressAt(from, touch);
  Tick(1);
  const int steps = std::max(1, static_cast<int>(std::lround(seconds / kFrameStep)));
  for (int i = 1; i <= steps; ++i) {
    MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    Tick(1);
  }
  ReleaseAt(to);
  Tick(1);
}

std::optional<Vec2> Harness::ScreenPointOf(const std::string& path, const char* action) {
  m_lastError.clear();
  Object* object = Find(path);
  if (!object) {
    m_lastError = fmt::format("{}(\"{}\"): no such object in the loaded scenes", action, path);
  } else if (!screenPointOf) {
    m_lastError =
        fmt::format("{}(\"{}\"): no screenPointOf hook is installed (nothing knows the camera)", action, path);
  } else if (std::optional<Vec2> point = screenPointOf(*object)) {
    return point;
  } else {
    m_lastError = fmt::format("{}(\"{}\"): the object has no point on screen", action, path);
  }
  log::Error("{}", m_lastError);
  return std::nullopt;
}

bool Harness::TapObject(const std::string& path, bool touch) {
  const std::optional<Vec2> point = ScreenPointOf(path, "TapObject");
  if (point) TapAt(*point, touch);
  return point.has_value();
}

bool Harness::PressObject(const std::string& path, bool touch) {
  const std::optional<Vec2> point = ScreenPointOf(path, "PressObject");
  if (point) PressAt(*point, touch);
  return point.has_value();
}

Object* Harness::Find(const std::string& path) const {
  const size_t slash = path.find('/');
  if (slash != std::string::npos) {
    if (Scene* scene = m_world.GetScene(path.substr(0, slash))) {
      if (Object* found = scene->Find(path.substr(slash + 1))) return found;
    }
  }
  return m_world.Find(path);
}

}  // namespace engine::testing
