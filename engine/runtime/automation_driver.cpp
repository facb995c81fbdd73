/*
 * Turns one line of JSON into one command run against the world and one line of JSON in answer.
 * HandleLine parses the line, looks the command up in the handler table and turns whatever the
 * handler returns or throws into an answer with "ok". Handlers check their arguments through the
 * small readers at the top, which throw AutomationError, and then queue input, step frames or read
 * objects. Queued input takes effect only when frames run, so press, move and release need a later
 * tick, while tap and drag step their own frames. Screen positions, screenshots and presented
 * frames come from hooks that may be unset; each use tests for that first.
 */
#include "engine/runtime/automation_driver.h"

#include <cmath>
#include <limits>

#include "engine/core/json_text.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// Used both to turn seconds into frames and as the delta of a frame that the driver steps itself,
// so the two agree: 30 frames are half a second.
constexpr float kStep = 1.0F / 60.0F;

Json Vec(Vec3 v) {
  return Json::array({v.x, v.y, v.z});
}
Json Vec(Vec2 v) {
  return Json::array({v.x, v.y});
}

/// A whole number in [low, high], read without wrapping: a value outside (or one that is no
/// whole number) is refused with the range in the message.
int64_t WholeNumber(const Json& req, const char* key, int64_t low, int64_t high) {
  // The key must be present; callers test for it with contains before they come here.
  const Json& v = req[key];
  const bool whole = v.is_number_integer() || v.is_number_unsigned();
  // Unsigned values are compared as unsigned, because 18446744073709551615 read as a signed number
  // would turn into -1. The one range in use starts at 0, so the unsigned branch compares only
  // with the upper end.
  if (!whole || (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(high)) ||
      (!v.is_number_unsigned() && (v.get<int64_t>() < low || v.get<int64_t>() > high))) {
    throw AutomationError{fmt::format("\"{}\" must be a whole number from {} to {}", key, low, high)};
  }
  return v.is_number_unsigned() ? static_cast<int64_t>(v.get<uint64_t>()) : v.get<int64_t>();
}

/// A finite number in [low, high].
double Number(const Json& req, const char* key, double low, double high) {
  const Json& v = req[key];
  // The test for finite numbers is needed besides the range, since both comparisons are false for
  // a NaN and would let it through.
  if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < low || v.get<double>() > high) {
    throw AutomationError{fmt::format("\"{}\" must be a number from {} to {}", key, low, high)};
  }
  return v.get<double>();
}

// "frames" wins over "seconds" when both are given, and with neither the command advances one
// frame. Zero frames are accepted and run nothing.
int Frames(const Json& req) {
  if (req.contains("frames")) return static_cast<int>(WholeNumber(req, "frames", 0, AutomationDriver::kMaxFrames));
  if (req.contains("seconds")) {
    const double seconds = Number(req, "seconds", 0.0, AutomationDriver::kMaxFrames * kStep);
    // Rounded and not cut off: kStep as a float lies slightly above 1/60, so 0.5 s gives about
    // 29.999998, which truncation would make 29 instead of 30.
    return static_cast<int>(std::lround(seconds / kStep));
  }
  return 1;
}

/// A screen coordinate: finite and within a generous margin around any window.
float Coordinate(const Json& v, const char* what) {
  // Checked as a double before narrowing, because a value such as -1e39 does not fit in a float.
  if (!v.is_number() || !std::isfinite(v.get<double>()) ||
      std::fabs(v.get<double>()) > AutomationDriver::kMaxCoordinate) {
    throw AutomationError{fmt::format("{} must be numbers within ±{}", what, AutomationDriver::kMaxCoordinate)};
  }
  return v.get<float>();
}

// A "touch" that is not a boolean is refused instead of being read as false, so a script's 1 or
// "true" does not silently become a mouse click.
bool WantsTouch(const Json& req) {
  if (!req.contains("touch")) return false;
  if (!req["touch"].is_boolean()) throw AutomationError{"\"touch\" must be true or false"};
  return req["touch"].get<bool>();
}
}  // namespace

// The engine's handlers capture this, so the driver must stay at the same address for as long as
// they may be called.
AutomationDriver::AutomationDriver(World& world) : m_world(world) {
  RegisterEngineCommands();
}

// A second registration under the same name replaces the first, so a command added later can take
// the place of an engine one.
void AutomationDriver::Register(const std::string& name, Handler handler) {
  m_handlers[name] = std::move(handler);
}

std::string AutomationDriver::HandleLine(const std::string& line) {
  Json answer;
  if (line.find_first_not_of(" \t\r") == std::string::npos) {
    answer = {{"ok", false}, {"error", "empty line: expected one JSON object"}};
    return DumpValidUtf8(answer);
  }
  std::string why;
  // Of the parser's reasons only the one about nesting is passed on; any other bad line, including
  // valid JSON that is no object such as [1,2], gets the plain text below.
  Json request = ParseOutsideJson(line, &why);
  if (request.is_discarded() || !request.is_object()) {
    if (why.find("nested") == std::string::npos) why = "expected one JSON object";
    answer = {{"ok", false}, {"error", "malformed line: " + why}};
    return DumpValidUtf8(answer);
  }
  // From here on the request is known to be an object, so failures no longer return early: they
  // run on to the end, where the id is added to them as well.
  if (!request.contains("cmd") || !request["cmd"].is_string()) {
    answer = {{"ok", false}, {"error", "missing \"cmd\""}};
  } else {
    const std::string cmd = request["cmd"].get<std::string>();
    auto it = m_handlers.find(cmd);
    if (it == m_handlers.end()) {
      answer = {{"ok", false}, {"error", "unknown command \"" + cmd + "\""}};
    } else {
      try {
        answer = it->second(request);
        // "ok" and "id" can only be added to an object, so a bare value or array is wrapped as
        // "result".
        if (!answer.is_object()) answer = Json{{"result", answer}};
        // Set after the handler has returned, so a member of the same name in its answer cannot
        // change the outcome.
        answer["ok"] = true;
      } catch (const AutomationError& e) {
        // AutomationError does not derive from std::exception and needs this catch of its own; its
        // message is meant for the sender and goes out unchanged.
        answer = {{"ok", false}, {"error", e.message}};
      } catch (const std::exception& e) {
        answer = {{"ok", false}, {"error", std::string("internal error: ") + e.what()}};
      }
    }
  }
  // The id is echoed as it came, whatever its JSON type, on success and failure alike. It is
  // written last and replaces an "id" that a handler put in its answer.
  if (request.contains("id")) answer["id"] = request["id"];
  // Stored text may hold any bytes (a copy of an unreadable document); the answer stays JSON.
  bool replaced = false;
  // The first pass finds out whether bytes had to be replaced; only then is the flag added and the
  // answer written a second time.
  std::string text = DumpValidUtf8(answer, &replaced);
  if (replaced) {
    answer["invalidUtf8"] = true;
    text = DumpValidUtf8(answer);
  }
  return text;
}

void AutomationDriver::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) {
    // The hook stands in for the world's frame and is not called in addition to it, so one frame
    // never advances the world twice here.
    if (stepFrame) {
      stepFrame();
    } else {
      m_world.Frame(kStep);
    }
  }
}

// Throws for a missing key, a path that is not text and an unknown object, so callers may use the
// result without a null test.
Object* AutomationDriver::ResolveObject(const Json& req, const char* key) const {
  if (!req.contains(key) || !req[key].is_string())
    throw AutomationError{std::string("missing \"") + key + "\" (an object path)"};
  const std::string path = req[key].get<std::string>();
  Object* o = m_world.Find(path);
  if (!o) throw AutomationError{"no object at \"" + path + "\""};
  return o;
}

// Tries an explicit point first, then "x" and "y", then the object's place on screen. A malformed
// point is an error and does not fall through to the object.
Vec2 AutomationDriver::ResolvePoint(const Json& req, const char* objectKey, const char* pointKey) const {
  if (req.contains(pointKey)) {
    const Json& p = req[pointKey];
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
      throw AutomationError{std::string("\"") + pointKey + "\" must be [x, y]"};
    }
    const std::string what = std::string("\"") + pointKey + "\"";
    return {Coordinate(p[0], what.c_str()), Coordinate(p[1], what.c_str())};
  }
  // The loose pair belongs to "at" alone; a drag has two points, and x and y would not say which
  // of them is meant.
  if (req.contains("x") && req.contains("y") && std::string(pointKey) == "at") {
    return {Coordinate(req["x"], "\"x\" and \"y\""), Coordinate(req["y"], "\"x\" and \"y\"")};
  }
  if (req.contains(objectKey)) {
    Object* o = ResolveObject(req, objectKey);
    if (!screenPointOf) throw AutomationError{"no camera to place \"" + o->Path() + "\" on screen"};
    auto p = screenPointOf(*o);
    if (!p) throw AutomationError{"\"" + o->Path() + "\" is not on screen"};
    return *p;
  }
  throw AutomationError{std::string("give \"") + objectKey + "\" (a path) or x and y"};
}

Json AutomationDriver::DescribeObject(Object& o) const {
  Json d = {{"path", o.Path()},
            {"name", o.name},
            {"active", o.activeInHierarchy()},
            {"activeSelf", o.activeSelf()},
            {"tag", o.tag},
            {"layer", o.layer()},
            {"scene", o.scene() ? o.scene()->name() : ""},
            {"position", Vec(o.transform().position())}};
  Json comps = Json::array();
  for (const auto& c : o.components()) comps.push_back(c->Type().name);
  d["components"] = comps;
  // "screen" is left out when there is no hook or the object has no point on screen, whereas
  // ResolvePoint treats both as errors.
  if (screenPointOf) {
    if (auto p = screenPointOf(o)) d["screen"] = Vec(*p);
  }
  return d;
}

void AutomationDriver::RegisterEngineCommands() {
  Register("tick", [this](const Json& req) {
    const int frames = Frames(req);
    StepFrames(frames);
    return Json{{"frames", frames}, {"frame", m_world.time().frameCount}, {"time", m_world.time().time}};
  });

  // Phase 0 is press, 1 is move and 2 is release. Both arguments are resolved before anything is
  // queued, so a refused command leaves no input behind.
  auto pointer = [this](const Json& req, int phase) {
    const bool touch = WantsTouch(req);
    const Vec2 p = ResolvePoint(req, "object", "at");
    Input& in = m_world.input();
    if (touch) {
      const TouchPhase tp = phase == 0 ? TouchPhase::Began : phase == 1 ? TouchPhase::Moved : TouchPhase::Ended;
      in.QueueTouch(0, tp, p);
    } else if (phase == 1) {
      in.QueueMouseMove(p);
    } else {
      in.QueueMouseButton(0, phase == 0, p);
    }
    return p;
  };

  // The handlers hold copies of pointer, because the local lambda is gone once this method
  // returns.
  Register("press", [pointer](const Json& req) { return Json{{"at", Vec(pointer(req, 0))}}; });
  Register("move", [pointer](const Json& req) { return Json{{"at", Vec(pointer(req, 1))}}; });
  Register("release", [pointer](const Json& req) { return Json{{"at", Vec(pointer(req, 2))}}; });
  Register("tap", [this, pointer](const Json& req) {
    // Press, one frame held, release, one frame for the release to be seen: a player's
    // quick tap (well under 0.2 s and without movement).
    const Vec2 p = pointer(req, 0);
    StepFrames(1);
    // The release reuses the point of the press, so an object that moved during the held frame
    // does not turn the tap into a drag.
    const bool touch = WantsTouch(req);
    if (touch) {
      m_world.input().QueueTouch(0, TouchPhase::Ended, p);
    } else {
      m_world.input().QueueMouseButton(0, false, p);
    }
    StepFrames(1);
    return Json{{"at", Vec(p)}, {"frames", 2}};
  });
  // Presses at the start, moves in even steps with one frame each, then releases at the end. With
  // 0.1 s that is 6 steps and, with the press and release frames, 8 frames in all.
  Register("drag", [this](const Json& req) {
    const bool touch = WantsTouch(req);
    const Vec2 from = ResolvePoint(req, "fromObject", "from");
    // Both ends are resolved before the press: a bad target cannot leave the button held, and
    // objects moving during the drag do not bend its path.
    const Vec2 to = ResolvePoint(req, "toObject", "to");
    const double seconds = req.contains("seconds") ? Number(req, "seconds", 0.0, kMaxFrames * kStep) : 0.5;
    // At least one step, so that a drag of 0 seconds still moves the pointer to its target before
    // the release.
    const int steps = std::max(1, static_cast<int>(std::lround(seconds / kStep)));
    Input& in = m_world.input();
    if (touch) {
      in.QueueTouch(0, TouchPhase::Began, from);
    } else {
      in.QueueMouseButton(0, true, from);
    }
    StepFrames(1);
    for (int i = 1; i <= steps; ++i) {
      // Computed from the start each time and not added up, so rounding does not build up over the
      // steps and the last factor is exactly 1.
      const Vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
      if (touch) {
        in.QueueTouch(0, TouchPhase::Moved, p);
      } else {
        in.QueueMouseMove(p);
      }
      StepFrames(1);
    }
    if (touch) {
      in.QueueTouch(0, TouchPhase::Ended, to);
    } else {
      in.QueueMouseButton(0, false, to);
    }
    StepFrames(1);
    return Json{{"from", Vec(from)}, {"to", Vec(to)}, {"frames", steps + 2}};
  });

  // The criteria given must all match. One that is not text counts as not given, and at least one
  // has to remain.
  Register("find", [this](const Json& req) {
    std::string name;
    std::string component;
    std::string tag;
    if (req.contains("name") && req["name"].is_string()) name = req["name"].get<std::string>();
    if (req.contains("component") && req["component"].is_string()) component = req["component"].get<std::string>();
    if (req.contains("tag") && req["tag"].is_string()) tag = req["tag"].get<std::string>();
    if (name.empty() && component.empty() && tag.empty())
      throw AutomationError{"give \"name\", \"component\" or \"tag\""};
    const ComponentType* type = nullptr;
    if (!component.empty()) {
      // Looked up once before the walk, so a misspelt component is an error and not an empty list;
      // a search that matches nothing succeeds with count 0.
      type = ComponentRegistry::Instance().Find(component);
      if (!type) throw AutomationError{"unknown component \"" + component + "\""};
    }
    Json found = Json::array();
    m_world.ForEachLoadedObject(true, [&](Object& o) {
      if (!name.empty() && o.name != name) return true;
      if (!tag.empty() && o.tag != tag) return true;
      if (type && !o.GetComponent(*type)) return true;
      found.push_back(DescribeObject(o));
      return true;
    });
    return Json{{"objects", found}, {"count", found.size()}};
  });

  // Answers at three depths: the object's description without "component", all of that component's
  // fields with it, and a single value when "field" is given too.
  Register("get", [this](const Json& req) {
    Object* o = ResolveObject(req);
    if (!req.contains("component") || !req["component"].is_string()) return DescribeObject(*o);
    const std::string component = req["component"].get<std::string>();
    const ComponentType* type = ComponentRegistry::Instance().Find(component);
    if (!type) throw AutomationError{"unknown component \"" + component + "\""};
    Component* c = o->GetComponent(*type);
    if (!c) throw AutomationError{"\"" + o->Path() + "\" has no " + component};
    Json fields = type->writeFields(*c);
    // Added before the lookup of "field", so "enabled" can be asked for like any serialised field.
    fields["enabled"] = c->enabled();
    if (req.contains("field") && req["field"].is_string()) {
      const std::string field = req["field"].get<std::string>();
      if (!fields.contains(field)) throw AutomationError{component + " has no field \"" + field + "\""};
      return Json{{"value", fields[field]}};
    }
    return Json{{"fields", fields}};
  });

  Register("text", [this](const Json& req) {
    // Any component with a serialised "text" field (UI texts, 3D texts) answers.
    Object* o = ResolveObject(req);
    // The first component in the object's order that has such a field answers, even if its text is
    // empty.
    for (const auto& c : o->components()) {
      Json fields = c->Type().writeFields(*c);
      if (fields.contains("text") && fields["text"].is_string()) {
        return Json{{"text", fields["text"]}, {"component", c->Type().name}};
      }
    }
    throw AutomationError{"\"" + o->Path() + "\" shows no text"};
  });

  Register("screenshot", [this](const Json& req) {
    if (!req.contains("path") || !req["path"].is_string()) throw AutomationError{"missing \"path\""};
    if (!screenshot) throw AutomationError{"no renderer: screenshots need the window mode"};
    const std::string path = req["path"].get<std::string>();
    const std::string error = screenshot(path);
    if (!error.empty()) throw AutomationError{error};
    return Json{{"path", path}};
  });

  // Only sets the flag, so this command is still answered; whoever feeds the lines has to check
  // quitRequested to stop.
  Register("quit", [this](const Json&) {
    m_quit = true;
    return Json::object();
  });
}

}  // namespace engine
