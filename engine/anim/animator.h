#pragma once

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {

/// What GetCurrentStateInfo reports about the playing state. normalizedTime counts passes
/// of the state: it keeps growing past 1 (in a looping state its whole part is the number
/// of loops done; in a one-shot state values of 1 and more mean "finished").
struct AnimatorStateInfo {
  std::string name;
  float normalizedTime = 0.0F;
  float length = 0.0F;
  float speed = 1.0F;
  bool loop = false;
  [[nodiscard]] bool IsName(const std::string& stateName) const { return name == stateName; }
};

/// Plays the state machine of its AnimatorController: parameters set by game code drive
/// transitions between states, and the playing state's tracks pose objects under this one.
/// It advances in Update by the frame's scaled delta time times `speed` times the state's
/// speed. There is one layer (layer 0).
///
/// When the object is deactivated and activated again the animator restarts from its
/// default state with default parameters, unless `keepStateOnDisable` is set.
class Animator : public Component {
  DEFUSE_COMPONENT(Animator)
 public:
  AnimatorController controller;
  float speed = 1.0F;
  bool keepStateOnDisable = false;

  template <typename T>
  static void DescribeFields(T& t) {
    t("controller", &Animator::controller)("speed", &Animator::speed)("keepStateOnDisable",
                                                                      &Animator::keepStateOnDisable);
  }

  /// Raised with the name of every state event playback passes (after the receivers on
  /// this object have been called).
  Event<const std::string&> onAnimationEvent;

  /// Replaces the controller, resets the parameters and enters the default state.
  void SetController(AnimatorController c);

  // Parameters. Unknown names (or names of another type) log a warning and change nothing;
  // getters of unknown names return false / 0. A trigger stays set until a transition
  // that tests it fires or ResetTrigger is called.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  [[nodiscard]] bool GetBool(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  [[nodiscard]] int GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  [[nodiscard]] float GetFloat(const std::string& name) const;
  [[nodiscard]] bool HasParameter(const std::string& name) const;

  /// Jumps to a state at a normalised time and poses its tracks at once. Unknown states
  /// (or layers other than 0) log a warning and change nothing.
  void Play(const std::string& stateName, int layer = 0, float normalizedTime = 0.0F);
  [[nodiscard]] AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
  [[nodiscard]] bool HasState(const std::string& stateName, int layer = 0) const;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  struct Param {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float f = 0.0F;
    int i = 0;
    bool b = false;
  };
  enum class TrackKind { Position, Rotation, Scale, Active, Field };
  /// How a field track's value is written back: its JSON form in the field table.
  enum class ValueKind { Number, Integer, Bool, Color, Vector };
  struct Track {
    TrackKind kind = TrackKind::Position;
    std::string path;
    const ComponentType* componentType = nullptr;
    std::vector<std::string> fieldPath;
    ValueKind valueKind = ValueKind::Number;
    int width = 1;
    std::vector<float> times;
    std::vector<std::array<float, 4>> values;
    std::vector<int> widths;
    Ref<Object> target;
    Ref<Component> targetComponent;
    bool broken = false;   // reported once, then skipped
    bool missing = false;  // target not found yet (reported once, looked up again each time)
  };
  struct State {
    const AnimatorStateDesc* desc = nullptr;
    std::vector<Track> tracks;
  };

  void Build();
  void EnsureBuilt();
  void ResetParameters();
  void Enter(size_t stateIndex, float normalizedTime);
  [[nodiscard]] float NormalizedTime() const;
  Param* FindParam(const std::string& name, AnimatorParameterType type, const char* op);
  [[nodiscard]] const Param* FindParam(const std::string& name) const;
  [[nodiscard]] bool ConditionsHold(const AnimatorTransition& t) const;
  bool TryTransitions(float prevNorm, float curNorm);
  void FireEvents(float prevTime, float curTime, bool entered);
  void ApplyTracks();
  void ApplyTrack(Track& track, float time);
  bool ResolveTrack(Track& track);
  [[nodiscard]] int StateIndex(const std::string& name) const;

  std::vector<Param> m_params;
  std::unordered_map<std::string, size_t> m_paramIndex;
  std::vector<State> m_states;
  bool m_built = false;
  bool m_enabledOnce = false;
  int m_current = -1;
  float m_stateTime = 0.0F;    // seconds into the current state, speeds applied
  bool m_justEntered = false;  // the next step starts at the state's entry point
};

}  // namespace engine
