#pragma once
// The authored description of an animator: parameters, states with keyframed tracks, and
// the transitions between states. It is plain data read from content as a field of the
// Animator; the Animator compiles it when it wakes.
//
//   "controller": {
//     "parameters": [{"name": "open", "type": "Trigger"}, {"name": "level", "type": "Int", "default": 2}],
//     "defaultState": "Idle",
//     "states": [
//       {"name": "Idle", "length": 1, "loop": true},
//       {"name": "Open", "length": 0.5, "tracks": [
//         {"path": "lid", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value":
//         [-90, 0, 0]}]},
//         {"path": "lamp", "component": "MeshRenderer", "field": "material.color",
//          "keys": [{"time": 0, "value": "#ff0000"}, {"time": 0.5, "value": "#00ff00"}]},
//         {"path": "lamp/glow", "property": "active", "keys": [{"time": 0, "value": false}, {"time": 0.25, "value":
//         true}]}],
//        "events": [{"time": 0.5, "name": "OnOpened"}]}],
//     "transitions": [{"from": "Any", "to": "Open", "conditions": [{"parameter": "open", "mode": "If"}]},
//                     {"from": "Open", "to": "Idle", "hasExitTime": true, "exitTime": 1}]
//   }
//
// Track properties: "position", "rotation" (Euler degrees), "scale" take [x, y, z] keys and
// interpolate linearly; "active" takes booleans and steps (a key holds until the next one).
// A track with "component" and "field" instead animates any serialised field of a component
// on the target through that component's field table: numbers, colours ("#rrggbb(aa)" or
// [r, g, b, a]) and vectors interpolate linearly, booleans and whole numbers step. A dotted
// field ("material.color") reaches into a nested struct field. Key times are seconds from
// the start of the state.

#include <string>
#include <vector>

#include "engine/core/serialize.h"

namespace engine {

enum class AnimatorParameterType { Trigger, Bool, Int, Float };

/// How a condition compares its parameter with the threshold. If/IfNot test bools and
/// triggers; Greater/Less test ints and floats; Equals/NotEqual test ints.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  /// A boolean or a number; absent means false / 0.
  Json defaultValue;

  template <typename T>
  static void DescribeFields(T& t) {
    t("name", &AnimatorParameter::name)("type", &AnimatorParameter::type)("default", &AnimatorParameter::defaultValue);
  }
};

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("parameter", &AnimatorCondition::parameter)("mode", &AnimatorCondition::mode)("threshold",
                                                                                    &AnimatorCondition::threshold);
  }
};

/// A move from one state to another. It fires when every condition holds and, with an
/// exit time, once the source state's normalised time reaches `exitTime` (in a looping
/// state: each time a loop passes that point). The triggers it tests are consumed when it
/// fires. Transitions are immediate: `duration` is kept for content compatibility but no
/// cross-fade is performed, the target state's keys apply from the next evaluation.
struct AnimatorTransition {
  /// A state name, or "Any" for a transition that may leave every state.
  std::string from = "Any";
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0F;
  float duration = 0.0F;
  /// For "Any" transitions: whether it may restart the state it leads to.
  bool canTransitionToSelf = false;
  /// Normalised time at which the target state starts.
  float offset = 0.0F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("from", &AnimatorTransition::from)("to", &AnimatorTransition::to)("conditions", &AnimatorTransition::conditions)(
        "hasExitTime", &AnimatorTransition::hasExitTime)("exitTime", &AnimatorTransition::exitTime)(
        "duration", &AnimatorTransition::duration)("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf)(
        "offset", &AnimatorTransition::offset);
  }
};

/// One key of a track: a time in seconds and a value whose form depends on the property.
struct AnimationTrackKey {
  float time = 0.0F;
  Json value;

  template <typename T>
  static void DescribeFields(T& t) {
    t("time", &AnimationTrackKey::time)("value", &AnimationTrackKey::value);
  }
};

/// A keyframed property of an object under the animator (see the header comment).
struct AnimationTrack {
  /// Relative path from the animator's object ("" = the animator's own object).
  std::string path;
  /// "position", "rotation", "scale", "active" or "field" (implied by `component`).
  std::string property;
  std::string component;
  std::string field;
  std::vector<AnimationTrackKey> keys;

  template <typename T>
  static void DescribeFields(T& t) {
    t("path", &AnimationTrack::path)("property", &AnimationTrack::property)("component", &AnimationTrack::component)(
        "field", &AnimationTrack::field)("keys", &AnimationTrack::keys);
  }
};

/// A named moment in a state; the animator raises it when playback passes its time.
struct AnimationEventKey {
  float time = 0.0F;
  std::string name;

  template <typename T>
  static void DescribeFields(T& t) {
    t("time", &AnimationEventKey::time)("name", &AnimationEventKey::name);
  }
};

struct AnimatorStateDesc {
  std::string name;
  /// Seconds of one pass at speed 1. A state of length 0 is over as soon as it starts.
  float length = 1.0F;
  bool loop = false;
  float speed = 1.0F;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEventKey> events;

  template <typename T>
  static void DescribeFields(T& t) {
    t("name", &AnimatorStateDesc::name)("length", &AnimatorStateDesc::length)("loop", &AnimatorStateDesc::loop)(
        "speed", &AnimatorStateDesc::speed)("tracks", &AnimatorStateDesc::tracks)("events", &AnimatorStateDesc::events);
  }
};

struct AnimatorController {
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorStateDesc> states;
  std::vector<AnimatorTransition> transitions;
  /// The state entered on start; empty means the first state.
  std::string defaultState;

  template <typename T>
  static void DescribeFields(T& t) {
    t("parameters", &AnimatorController::parameters)("states", &AnimatorController::states)(
        "transitions", &AnimatorController::transitions)("defaultState", &AnimatorController::defaultState);
  }

  [[nodiscard]] const AnimatorStateDesc* FindState(const std::string& name) const;
};

}  // namespace engine

DEFUSE_ENUM_NAMES(engine::AnimatorParameterType, {"Trigger", engine::AnimatorParameterType::Trigger},
                  {"Bool", engine::AnimatorParameterType::Bool}, {"Int", engine::AnimatorParameterType::Int},
                  {"Float", engine::AnimatorParameterType::Float});
DEFUSE_ENUM_NAMES(engine::AnimatorConditionMode, {"If", engine::AnimatorConditionMode::If},
                  {"IfNot", engine::AnimatorConditionMode::IfNot}, {"Greater", engine::AnimatorConditionMode::Greater},
                  {"Less", engine::AnimatorConditionMode::Less}, {"Equals", engine::AnimatorConditionMode::Equals},
                  {"NotEqual", engine::AnimatorConditionMode::NotEqual});
