/*
 * Plays a controller's state machine on an object. Build turns the description into states whose
 * tracks hold parsed keys in time order; Update then advances the current state's time, raises the
 * events it passed, tries the transitions and writes the track values to their targets. Parameters
 * set by game code wait in m_params until a transition's conditions read them. The built states
 * point into `controller`, so a new controller has to come in through SetController, which builds
 * again. A track's target is looked up when the track is first applied, and a track marked broken
 * is skipped until the next build.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_event_receiver.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

DEFUSE_COMPONENT_TYPE(Animator)

namespace {

// Field tracks write through a component's field table; there are no references or
// templates in the values they write, and errors are collected for one report.
class TrackReadContext : public ReadContext {
 public:
  void DeferReference(const std::string&, std::function<void(Object*, Component*)>, const std::string&) override {}
  Object* LoadTemplate(const std::string&) override { return nullptr; }
  // Keeps the first message only; ApplyTrack puts it into its warning.
  void Error(const std::string& message) override {
    if (error.empty()) error = message;
  }
  std::string error;
};

// Reads a key value into up to four floats and returns how many it held (0 when the form
// is not one a track can interpolate).
int ParseKeyValue(const Json& j, std::array<float, 4>& out) {
  // The last slot starts at 1 so that a colour key of three numbers comes out opaque: [1, 0, 0]
  // gives {1, 0, 0, 1} and a width of 3.
  out = {0.0F, 0.0F, 0.0F, 1.0F};
  if (j.is_boolean()) {
    out[0] = j.get<bool>() ? 1.0F : 0.0F;
    return 1;
  }
  if (j.is_number()) {
    out[0] = j.get<float>();
    return 1;
  }
  if (j.is_string()) {
    Color c;
    if (!Color::FromHex(j.get<std::string>(), c)) return 0;
    out = {c.r, c.g, c.b, c.a};
    return 4;
  }
  if (j.is_array() && !j.empty() && j.size() <= 4) {
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) return 0;
      out[i] = j[i].get<float>();
    }
    return static_cast<int>(j.size());
  }
  return 0;
}

// Empty parts are kept: "a.b" gives "a" and "b", "a." gives "a" and an empty part, and an empty
// text gives one empty part. The `<=` in the loop is what reaches the part after a final dot.
std::vector<std::string> SplitFieldPath(const std::string& field) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= field.size()) {
    const size_t dot = field.find('.', start);
    const size_t end = dot == std::string::npos ? field.size() : dot;
    parts.push_back(field.substr(start, end - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

std::string JoinPath(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : ".") + p;
  return out;
}

// A segment lookup shared by every track: the index of the last key at or before `t`.
size_t KeyBefore(const std::vector<float>& times, float t) {
  // For times 0, 1, 2 and t = 1 the bound is index 2 and the result 1. A time before the first key
  // also gives 0, so the caller has to tell that case apart.
  const auto it = std::upper_bound(times.begin(), times.end(), t);
  return it == times.begin() ? 0 : static_cast<size_t>(it - times.begin()) - 1;
}

}  // namespace

// ---- building ------------------------------------------------------------------------

void Animator::SetController(AnimatorController c) {
  // The assignment leaves the built states pointing at descriptions that are gone, so everything
  // is built again before this returns.
  controller = std::move(c);
  m_built = false;
  EnsureBuilt();
}

void Animator::Awake() {
  EnsureBuilt();
}

// Lets the setters, Play and OnEnable work before Awake has run: whichever comes first builds, and
// later calls do nothing until SetController clears the flag.
void Animator::EnsureBuilt() {
  if (!m_built) Build();
}

// Sets up parameters and states from `controller` and enters the default state. Faulty data is
// logged and costs only the parameter or track concerned, so the rest still plays.
void Animator::Build() {
  m_built = true;
  m_params.clear();
  m_paramIndex.clear();
  for (const auto& p : controller.parameters) {
    if (m_paramIndex.count(p.name)) {
      log::Warning("Animator on \"{}\": parameter \"{}\" is declared twice", object().name, p.name);
      continue;
    }
    m_paramIndex[p.name] = m_params.size();
    m_params.push_back(Param{p.name, p.type});
  }
  // Needs the index filled above, because it finds each parameter by name.
  ResetParameters();

  m_states.clear();
  for (const auto& desc : controller.states) {
    State state;
    // Points into controller.states, so that vector must not be resized or replaced without a new
    // build.
    state.desc = &desc;
    for (const auto& t : desc.tracks) {
      Track track;
      track.path = t.path;
      // A track that names a component but no property is taken as a field track.
      const std::string property = t.property.empty() && !t.component.empty() ? "field" : t.property;
      if (property == "position") {
        track.kind = TrackKind::Position;
      } else if (property == "rotation") {
        track.kind = TrackKind::Rotation;
      } else if (property == "scale") {
        track.kind = TrackKind::Scale;
      } else if (property == "active") {
        track.kind = TrackKind::Active;
      } else if (property == "field") {
        track.kind = TrackKind::Field;
        // Only the type is looked up here; ResolveTrack finds the component itself once the target
        // object is known.
        track.componentType = ComponentRegistry::Instance().Find(t.component);
        track.fieldPath = SplitFieldPath(t.field);
        if (!track.componentType || t.field.empty()) {
          log::Warning("Animator on \"{}\", state \"{}\": track needs a known component and a field (\"{}\" / \"{}\")",
                       object().name, desc.name, t.component, t.field);
          // ResolveTrack uses componentType without a null check, so this flag is what keeps such
          // a track away from it.
          track.broken = true;
        }
      } else {
        log::Warning("Animator on \"{}\", state \"{}\": unknown track property \"{}\"", object().name, desc.name,
                     t.property);
        track.broken = true;
      }
      // Keys in time order, each read once here rather than every frame.
      std::vector<const AnimationTrackKey*> keys;
      for (const auto& k : t.keys) keys.push_back(&k);
      // The stable sort keeps keys of equal time in their written order, which allows a jump: with
      // values 0, 5 and 9 at times 0, 1 and 1, the track climbs towards 5 and shows 9 from time 1
      // on.
      std::stable_sort(keys.begin(), keys.end(), [](auto* a, auto* b) { return a->time < b->time; });
      for (const AnimationTrackKey* k : keys) {
        std::array<float, 4> v{};
        const int width = ParseKeyValue(k->value, v);
        if (width == 0) {
          log::Warning("Animator on \"{}\", state \"{}\": key value {} cannot be animated", object().name, desc.name,
                       k->value.dump());
          // One unreadable key stops the whole track, rather than letting it play with a gap.
          track.broken = true;
          break;
        }
        // The three vectors run in parallel: index i in each belongs to the same key.
        track.times.push_back(k->time);
        track.values.push_back(v);
        track.widths.push_back(width);
      }
      // ApplyTrack reads the first key without checking, so a track with no keys must not get that
      // far.
      if (track.times.empty()) track.broken = true;
      const bool vec3 =
          track.kind == TrackKind::Position || track.kind == TrackKind::Rotation || track.kind == TrackKind::Scale;
      // The width is known in advance only for transform tracks; ResolveTrack checks field tracks
      // against the field itself.
      if (vec3 && std::any_of(track.widths.begin(), track.widths.end(), [](int w) { return w != 3; })) {
        log::Warning("Animator on \"{}\", state \"{}\": {} keys must be [x, y, z]", object().name, desc.name, property);
        track.broken = true;
      }
      state.tracks.push_back(std::move(track));
    }
    m_states.push_back(std::move(state));
  }

  // -1 stands for no state at all, and a controller without states stays there, with Update and
  // ApplyTracks returning early.
  m_current = -1;
  if (!m_states.empty()) {
    int index = controller.defaultState.empty() ? 0 : StateIndex(controller.defaultState);
    if (index < 0) {
      log::Warning("Animator on \"{}\": default state \"{}\" does not exist", object().name, controller.defaultState);
      index = 0;
    }
    // Sets the state and its clock only; nothing is written to the targets until Update or Play
    // applies the tracks.
    Enter(static_cast<size_t>(index), 0.0F);
  }
}

// Stores each default in all three forms, so that the one its type reads is right: 2.6 gives f =
// 2.6, i = 3 and b = true. A default that is neither a boolean nor a number counts as 0.
void Animator::ResetParameters() {
  for (const auto& decl : controller.parameters) {
    auto it = m_paramIndex.find(decl.name);
    if (it == m_paramIndex.end()) continue;
    Param& p = m_params[it->second];
    const Json& d = decl.defaultValue;
    const float value = d.is_boolean() ? (d.get<bool>() ? 1.0F : 0.0F) : d.is_number() ? d.get<float>() : 0.0F;
    p.f = value;
    p.i = static_cast<int>(std::lround(value));
    p.b = value != 0.0F;
  }
}

// A linear search that returns the first state of that name, or -1.
int Animator::StateIndex(const std::string& name) const {
  for (size_t i = 0; i < m_states.size(); ++i) {
    if (m_states[i].desc->name == name) return static_cast<int>(i);
  }
  return -1;
}

void Animator::OnEnable() {
  EnsureBuilt();
  // The first enabling keeps what was set before it, such as a trigger or a Play call. Later ones
  // return to the defaults unless keepStateOnDisable is set.
  if (m_enabledOnce && !keepStateOnDisable) {
    ResetParameters();
    if (!m_states.empty()) {
      // An unknown default state falls back to the first one, as in Build, but without a second
      // warning.
      const int index = controller.defaultState.empty() ? 0 : std::max(0, StateIndex(controller.defaultState));
      Enter(static_cast<size_t>(index), 0.0F);
    }
  }
  m_enabledOnce = true;
}

// ---- parameters ------------------------------------------------------------------------

Animator::Param* Animator::FindParam(const std::string& name, AnimatorParameterType type, const char* op) {
  // Serves the setters. A null result, after a warning that names `op`, turns the setter into a
  // no-op.
  EnsureBuilt();
  auto it = m_paramIndex.find(name);
  if (it == m_paramIndex.end()) {
    log::Warning("Animator on \"{}\": {}: parameter \"{}\" does not exist", object().name, op, name);
    return nullptr;
  }
  Param& p = m_params[it->second];
  if (p.type != type) {
    log::Warning("Animator on \"{}\": {}: parameter \"{}\" has another type", object().name, op, name);
    return nullptr;
  }
  return &p;
}

// Serves the getters and the conditions. Being const it does not build, and it neither warns nor
// checks the type, so a getter answers false or 0 for an unknown name.
const Animator::Param* Animator::FindParam(const std::string& name) const {
  auto it = m_paramIndex.find(name);
  return it == m_paramIndex.end() ? nullptr : &m_params[it->second];
}

// The trigger stays set until a transition that lists it is taken, ResetTrigger clears it or the
// parameters are reset.
void Animator::SetTrigger(const std::string& name) {
  if (Param* p = FindParam(name, AnimatorParameterType::Trigger, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(const std::string& name) {
  if (Param* p = FindParam(name, AnimatorParameterType::Trigger, "ResetTrigger")) p->b = false;
}
void Animator::SetBool(const std::string& name, bool value) {
  if (Param* p = FindParam(name, AnimatorParameterType::Bool, "SetBool")) p->b = value;
}
bool Animator::GetBool(const std::string& name) const {
  const Param* p = FindParam(name);
  return p && p->b;
}
void Animator::SetInteger(const std::string& name, int value) {
  if (Param* p = FindParam(name, AnimatorParameterType::Int, "SetInteger")) p->i = value;
}
int Animator::GetInteger(const std::string& name) const {
  const Param* p = FindParam(name);
  return p ? p->i : 0;
}
void Animator::SetFloat(const std::string& name, float value) {
  if (Param* p = FindParam(name, AnimatorParameterType::Float, "SetFloat")) p->f = value;
}
float Animator::GetFloat(const std::string& name) const {
  const Param* p = FindParam(name);
  return p ? p->f : 0.0F;
}
bool Animator::HasParameter(const std::string& name) const {
  return FindParam(name) != nullptr;
}

// ---- states --------------------------------------------------------------------------

void Animator::Enter(size_t stateIndex, float normalizedTime) {
  m_current = static_cast<int>(stateIndex);
  const float length = m_states[stateIndex].desc->length;
  // The argument is a share of the length: 0.5 in a state of 2 seconds starts at 1 second.
  m_stateTime = length > 0.0F ? normalizedTime * length : 0.0F;
  // Tells the next Update that events lying exactly on the start time are still due.
  m_justEntered = true;
}

// Keeps growing past 1: 2.5 is halfway through the third pass of a loop. A state without length
// counts as finished, so a non-looping one reaches exit times up to 1 at once.
float Animator::NormalizedTime() const {
  if (m_current < 0) return 0.0F;
  const float length = m_states[static_cast<size_t>(m_current)].desc->length;
  return length > 0.0F ? m_stateTime / length : 1.0F;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
  EnsureBuilt();
  const int index = StateIndex(stateName);
  if (layer != 0 || index < 0) {
    log::Warning("Animator on \"{}\": Play: state \"{}\" does not exist in layer {}", object().name, stateName, layer);
    return;
  }
  Enter(static_cast<size_t>(index), normalizedTime);
  // Applied now, so the new pose shows without waiting for the next Update.
  ApplyTracks();
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int /*layer*/) const {
  AnimatorStateInfo info;
  if (m_current < 0) return info;
  const AnimatorStateDesc& d = *m_states[static_cast<size_t>(m_current)].desc;
  info.name = d.name;
  info.normalizedTime = NormalizedTime();
  info.length = d.length;
  info.speed = d.speed;
  info.loop = d.loop;
  return info;
}

bool Animator::HasState(const std::string& stateName, int layer) const {
  if (layer != 0) return false;
  // Before the build m_states is empty and a const method cannot fill it, so the description is
  // searched instead.
  if (m_built) return StateIndex(stateName) >= 0;
  return controller.FindState(stateName) != nullptr;
}

// ---- playback ------------------------------------------------------------------------

void Animator::Update() {
  EnsureBuilt();
  if (m_current < 0) return;
  const AnimatorStateDesc& desc = *m_states[static_cast<size_t>(m_current)].desc;
  const bool entered = m_justEntered;
  // Cleared before the events are raised, so that if it is set afterwards, a handler has entered a
  // state.
  m_justEntered = false;
  const float prevTime = m_stateTime;
  // For a state just entered at 0, -1e-6 is passed on instead, so that an exit time of 0 in a loop
  // counts as crossed: floor(-0.000001) is -1, while the floor of the new time is 0.
  const float prevNorm = NormalizedTime();
  m_stateTime += world().time().deltaTime * speed * desc.speed;
  const float curNorm = NormalizedTime();
  // The index alone would miss a handler that replays the same state; m_justEntered covers that
  // case.
  const int before = m_current;
  FireEvents(prevTime, m_stateTime, entered);
  // An event handler may have called Play; its choice stands for this frame.
  if (m_current == before && !m_justEntered) TryTransitions(entered && prevNorm == 0.0F ? -1e-6F : prevNorm, curNorm);
  // Comes after the transitions, so a state entered in this frame already shows its own pose.
  ApplyTracks();
}

// All conditions must hold, so a transition with none passes. An unknown parameter fails its
// condition.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const auto& c : t.conditions) {
    const Param* p = FindParam(c.parameter);
    if (!p) return false;
    const bool isBoolish = p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger;
    // Brings each type to one float for the comparisons, with a set boolean or trigger as 1.
    const float value = isBoolish                               ? (p->b ? 1.0F : 0.0F)
                        : p->type == AnimatorParameterType::Int ? static_cast<float>(p->i)
                                                                : p->f;
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        ok = isBoolish ? p->b : value != 0.0F;
        break;
      case AnimatorConditionMode::IfNot:
        ok = isBoolish ? !p->b : value == 0.0F;
        break;
      case AnimatorConditionMode::Greater:
        ok = value > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        ok = value < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        // The comparison is exact, which matters for Float parameters that are the result of
        // arithmetic.
        ok = value == c.threshold;
        break;
      case AnimatorConditionMode::NotEqual:
        ok = value != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Takes at most one transition per call: the first in list order whose exit time and conditions
// are both met.
bool Animator::TryTransitions(float prevNorm, float curNorm) {
  const AnimatorStateDesc& current = *m_states[static_cast<size_t>(m_current)].desc;
  auto exitReached = [&](const AnimatorTransition& t) {
    if (!t.hasExitTime) return true;
    // Here the exit time, once reached, stays reached, so the transition can still fire later when
    // its conditions come true. The recurring case below holds only in the frame that crosses it:
    // with 0.75, a step from 1.7 to 1.8 gives floor(1.05) > floor(0.95), but the next step to 1.9
    // does not.
    if (!current.loop || t.exitTime >= 1.0F) return curNorm >= t.exitTime;
    // In a looping state an exit time below 1 recurs once per loop.
    return std::floor(curNorm - t.exitTime) > std::floor(prevNorm - t.exitTime);
  };
  // Transitions from "Any" take precedence over those of the current state.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& t : controller.transitions) {
      const bool fromAny = t.from == "Any";
      if (pass == 0 ? !fromAny : (fromAny || t.from != current.name)) continue;
      const int target = StateIndex(t.to);
      if (target < 0) continue;
      // Without this, an "Any" transition whose condition stays true would restart its own target
      // every frame. A transition that names the current state as its source may lead back to it.
      if (fromAny && target == m_current && !t.canTransitionToSelf) continue;
      if (!exitReached(t) || !ConditionsHold(t)) continue;
      // Triggers are used up only by the transition that is taken; one that failed leaves them set
      // for a later frame.
      for (const auto& c : t.conditions) {
        auto it = m_paramIndex.find(c.parameter);
        if (it != m_paramIndex.end() && m_params[it->second].type == AnimatorParameterType::Trigger) {
          m_params[it->second].b = false;
        }
      }
      Enter(static_cast<size_t>(target), t.offset);
      return true;
    }
  }
  return false;
}

void Animator::FireEvents(float prevTime, float curTime, bool entered) {
  const AnimatorStateDesc& desc = *m_states[static_cast<size_t>(m_current)].desc;
  // A state played backwards raises no events.
  if (desc.events.empty() || curTime < prevTime) return;
  const float length = desc.length;
  std::vector<std::string> due;
  // The start of the step is left out and its end included, so an event on the border of two
  // frames is raised once. Only on entry does the start count too.
  auto consider = [&](float at) { return (at > prevTime || (entered && at == prevTime)) && at <= curTime; };
  if (desc.loop && length > 0.0F) {
    // Each pass of a loop raises its events again; a huge step is capped to a few passes.
    const int first = static_cast<int>(std::floor(prevTime / length));
    // Up to nine passes are looked at, the one the step began in and eight more.
    const int last = std::min(static_cast<int>(std::floor(curTime / length)), first + 8);
    for (int k = first; k <= last; ++k) {
      for (const auto& e : desc.events) {
        // With a length of 2, an event at 0.5 and a step from 1.9 to 2.6, pass 0 gives 0.5,
        // already past, and pass 1 gives 2.5, which is due.
        if (consider(static_cast<float>(k) * length + e.time)) due.push_back(e.name);
      }
    }
  } else {
    for (const auto& e : desc.events) {
      if (consider(e.time)) due.push_back(e.name);
    }
  }
  // The names are copies and the search is over, so a handler that calls Play or SetController
  // does not disturb it.
  for (const auto& name : due) {
    for (const auto& c : object().components()) {
      if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(c.get()); receiver && !c->isDestroyed()) {
        receiver->OnAnimationEvent(name);
      }
    }
    onAnimationEvent.Invoke(name);
  }
}

void Animator::ApplyTracks() {
  if (m_current < 0) return;
  State& state = m_states[static_cast<size_t>(m_current)];
  const float length = state.desc->length;
  // Only this copy is wrapped or clamped; m_stateTime runs on, as NormalizedTime and the exit
  // times need it to.
  float t = m_stateTime;
  if (length <= 0.0F) {
    t = 0.0F;
  } else if (state.desc->loop) {
    t = std::fmod(t, length);
    // fmod keeps the sign, so backward play needs this: with a length of 2, -0.5 becomes 1.5.
    if (t < 0.0F) t += length;
  } else {
    t = std::clamp(t, 0.0F, length);
  }
  for (Track& track : state.tracks) ApplyTrack(track, t);
}

bool Animator::ResolveTrack(Track& track) {
  if (!track.target) {
    Object* target = track.path.empty() ? &object() : object().Find(track.path);
    if (!target) {
      // A missing object or component is looked for again on each call, since it may appear later,
      // but is reported only once. `broken`, by contrast, ends the attempts.
      if (!track.missing) {
        log::Warning("Animator on \"{}\": no object at \"{}\" to animate", object().name, track.path);
        track.missing = true;
      }
      return false;
    }
    track.target = target;
    // A component found on an earlier target must not be written to on behalf of the new one.
    track.targetComponent.Reset();
  }
  if (track.kind != TrackKind::Field || track.targetComponent) return true;
  Component* component = track.target->GetComponent(*track.componentType);
  if (!component) {
    if (!track.missing) {
      log::Warning("Animator on \"{}\": \"{}\" has no {} to animate", object().name, track.target->name,
                   track.componentType->name);
      track.missing = true;
    }
    return false;
  }
  // The field's current JSON form says how values are written back.
  const Json current = track.componentType->writeFields(*component);
  const Json* node = &current;
  // Follows the dotted path down through nested objects, so each part but the last has to name an
  // object.
  for (const auto& part : track.fieldPath) {
    if (!node->is_object() || !node->contains(part)) {
      log::Warning("Animator on \"{}\": {} has no field \"{}\"", object().name, track.componentType->name, part);
      track.broken = true;
      return false;
    }
    node = &(*node)[part];
  }
  int expected = 1;
  // The order matters: is_number is also true for integers, so they are picked out first, as they
  // step instead of blending.
  if (node->is_boolean()) {
    track.valueKind = ValueKind::Bool;
  } else if (node->is_number_integer() || node->is_number_unsigned()) {
    track.valueKind = ValueKind::Integer;
  } else if (node->is_number()) {
    track.valueKind = ValueKind::Number;
  } else if (node->is_string() && !node->get<std::string>().empty() && node->get<std::string>()[0] == '#') {
    track.valueKind = ValueKind::Color;
    expected = 4;
  } else if (node->is_array() && !node->empty() && node->size() <= 4) {
    track.valueKind = ValueKind::Vector;
    expected = static_cast<int>(node->size());
  } else {
    log::Warning("Animator on \"{}\": {}.{} cannot be animated", object().name, track.componentType->name,
                 JoinPath(track.fieldPath));
    track.broken = true;
    return false;
  }
  for (int w : track.widths) {
    // Colour keys may leave out alpha, which then stays opaque.
    const bool ok = w == expected || (track.valueKind == ValueKind::Color && w == 3);
    if (!ok) {
      log::Warning("Animator on \"{}\": keys for {}.{} need {} values", object().name, track.componentType->name,
                   JoinPath(track.fieldPath), expected);
      track.broken = true;
      return false;
    }
  }
  track.width = expected;
  // Stored last, because a set component is what lets later calls skip all the checks above.
  track.targetComponent = component;
  return true;
}

void Animator::ApplyTrack(Track& track, float time) {
  if (track.broken || !ResolveTrack(track)) return;
  const size_t i = KeyBefore(track.times, time);
  // On/off and whole-number values hold the earlier key until the next one is reached.
  const bool steps =
      track.kind == TrackKind::Active ||
      (track.kind == TrackKind::Field && (track.valueKind == ValueKind::Bool || track.valueKind == ValueKind::Integer));
  std::array<float, 4> v = track.values[i];
  // Past the last key there is nothing to blend towards, so its value stays. Between 10 at time 1
  // and 20 at time 3, time 1.5 gives s = 0.25 and the value 12.5.
  if (!steps && i + 1 < track.times.size() && time > track.times[i]) {
    const float span = track.times[i + 1] - track.times[i];
    const float s = span > 0.0F ? (time - track.times[i]) / span : 1.0F;
    for (size_t c = 0; c < 4; ++c) v[c] += (track.values[i + 1][c] - v[c]) * s;
  } else if (i == 0 && time < track.times[0]) {
    v = track.values[0];
  }
  Object& target = *track.target;
  switch (track.kind) {
    case TrackKind::Position:
      target.transform().SetLocalPosition({v[0], v[1], v[2]});
      return;
    case TrackKind::Rotation:
      target.transform().SetLocalEulerAngles({v[0], v[1], v[2]});
      return;
    case TrackKind::Scale:
      target.transform().SetLocalScale({v[0], v[1], v[2]});
      return;
    case TrackKind::Active:
      // Called only on a real change, since this code runs every frame.
      if (target.activeSelf() != (v[0] != 0.0F)) target.SetActive(v[0] != 0.0F);
      return;
    case TrackKind::Field:
      break;
  }
  Json value;
  switch (track.valueKind) {
    case ValueKind::Bool:
      value = v[0] != 0.0F;
      break;
    case ValueKind::Integer:
      value = static_cast<long long>(std::lround(v[0]));
      break;
    case ValueKind::Number:
      value = v[0];
      break;
    case ValueKind::Color:
      value = Json::array({v[0], v[1], v[2], v[3]});
      break;
    case ValueKind::Vector:
      value = Json::array();
      // Writes as many numbers as the field itself has, leaving out the unused slots.
      for (int c = 0; c < track.width; ++c) value.push_back(v[static_cast<size_t>(c)]);
      break;
  }
  // Wraps the value from the innermost name outwards, so that only this field is in the JSON: for
  // "a.b" and 3 it makes {"b": 3}, then {"a": {"b": 3}}.
  for (auto it = track.fieldPath.rbegin(); it != track.fieldPath.rend(); ++it) value = Json::object({{*it, value}});
  TrackReadContext ctx;
  if (!track.componentType->readFields(*track.targetComponent, value, ctx)) {
    log::Warning("Animator on \"{}\": writing {} failed: {}", object().name, track.componentType->name, ctx.error);
    // Gives the track up after one failed write, which also keeps the warning from being repeated
    // every frame.
    track.broken = true;
  }
}

}  // namespace engine
