#pragma once
// Small components used by the core tests: they record the lifecycle calls they receive.

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace engine::testing {

inline std::vector<std::string>& CallLog() {
  static std::vector<std::string> log;
  return log;
}

struct Recorder : Component {
  DEFUSE_COMPONENT(Recorder)
 public:
  std::string label = "r";
  int updates = 0;
  int lateUpdates = 0;
  Ref<Object> target;
  Ref<Recorder> peer;
  std::vector<Ref<Object>> targets;
  template <typename T>
  static void DescribeFields(T& t) {
    t("label", &Recorder::label)("target", &Recorder::target)("peer", &Recorder::peer)("targets", &Recorder::targets);
  }
  void Awake() override { CallLog().push_back(label + ".Awake"); }
  void OnEnable() override { CallLog().push_back(label + ".OnEnable"); }
  void Start() override { CallLog().push_back(label + ".Start"); }
  void Update() override { ++updates; }
  void LateUpdate() override { ++lateUpdates; }
  void OnDisable() override { CallLog().push_back(label + ".OnDisable"); }
  void OnDestroy() override { CallLog().push_back(label + ".OnDestroy"); }
};

/// Has no per-frame hooks: must not be in the update lists.
struct Passive : Component {
  DEFUSE_COMPONENT(Passive)
 public:
  float value = 0;
  template <typename T>
  static void DescribeFields(T& t) {
    t("value", &Passive::value);
  }
};

}  // namespace engine::testing
