#pragma once
// The kind of a module. Every value is a single bit, but kinds are never combined: they
// serve as plain identifiers (dictionary keys of the instruction cards, equality tests).
// There is deliberately no kind with the value 32.

#include <cstdint>

#include "engine/core/serialize.h"

namespace game {

enum class ModuleType : uint32_t {
  None = 0,
  Button = 1,
  CoveredButton = 2,
  Wire = 4,
  Keypad = 8,
  Clock = 16,
  RemovablePart = 64,
  PressureMeter = 128,
  Switch = 256,
  PullPin = 512,
  Screws = 1024,
  Toggle = 2048,
  KeyButton = 4096,
  ColoredButton = 8192,
  HoldButton = 16384,
  ConnectableWire = 32768,
  HourGlass = 65536,
  CylinderLocks = 131072,
  SlotMachine = 262144,
  WireDrawing = 524288,
  ParkingJam = 1048576,
  MovingKey = 2097152,
  InstagramButton = 4194304,
  Batteries = 8388608,
};

}  // namespace game

DEFUSE_ENUM_NAMES(game::ModuleType, {"None", game::ModuleType::None}, {"Button", game::ModuleType::Button},
                  {"CoveredButton", game::ModuleType::CoveredButton}, {"Wire", game::ModuleType::Wire},
                  {"Keypad", game::ModuleType::Keypad}, {"Clock", game::ModuleType::Clock},
                  {"RemovablePart", game::ModuleType::RemovablePart},
                  {"PressureMeter", game::ModuleType::PressureMeter}, {"Switch", game::ModuleType::Switch},
                  {"PullPin", game::ModuleType::PullPin}, {"Screws", game::ModuleType::Screws},
                  {"Toggle", game::ModuleType::Toggle}, {"KeyButton", game::ModuleType::KeyButton},
                  {"ColoredButton", game::ModuleType::ColoredButton}, {"HoldButton", game::ModuleType::HoldButton},
                  {"ConnectableWire", game::ModuleType::ConnectableWire}, {"HourGlass", game::ModuleType::HourGlass},
                  {"CylinderLocks", game::ModuleType::CylinderLocks}, {"SlotMachine", game::ModuleType::SlotMachine},
                  {"WireDrawing", game::ModuleType::WireDrawing}, {"ParkingJam", game::ModuleType::ParkingJam},
                  {"MovingKey", game::ModuleType::MovingKey}, {"InstagramButton", game::ModuleType::InstagramButton},
                  {"Batteries", game::ModuleType::Batteries});
