#pragma once
// The kind of a module. Every value is a single bit, but kinds are never combined: they
// serve as plain identifiers (dictionary keys of the instruction cards, equality tests).
// There is deliberately no kind with the value 32.

#include <cstdint>

#include "engine/core/serialize.h"

// Every kind, one line each: its name (as content and automation write it) and its value.
// Both the enumeration and its name table are made from this list, so a new kind is one
// line here; everything else about it lives with its class (docs/modules.md).
// clang-format off
#define DEFUSE_MODULE_TYPES(X)   \
  X(None, 0)                     \
  X(Button, 1)                   \
  X(CoveredButton, 2)            \
  X(Wire, 4)                     \
  X(Keypad, 8)                   \
  X(Clock, 16)                   \
  X(RemovablePart, 64)           \
  X(PressureMeter, 128)          \
  X(Switch, 256)                 \
  X(PullPin, 512)                \
  X(Screws, 1024)                \
  X(Toggle, 2048)                \
  X(KeyButton, 4096)             \
  X(ColoredButton, 8192)         \
  X(HoldButton, 16384)           \
  X(ConnectableWire, 32768)      \
  X(HourGlass, 65536)            \
  X(CylinderLocks, 131072)       \
  X(SlotMachine, 262144)         \
  X(WireDrawing, 524288)         \
  X(ParkingJam, 1048576)         \
  X(MovingKey, 2097152)          \
  X(InstagramButton, 4194304)    \
  X(Batteries, 8388608)          \
  X(TestDial, 16777216)          \
  // a new kind goes on a line of its own above this one, with an unused single-bit value
// clang-format on

namespace game {

#define DEFUSE_MODULE_TYPE_VALUE(name, value) name = (value),
enum class ModuleType : uint32_t { DEFUSE_MODULE_TYPES(DEFUSE_MODULE_TYPE_VALUE) };
#undef DEFUSE_MODULE_TYPE_VALUE

}  // namespace game

#define DEFUSE_MODULE_TYPE_NAME(name, value) {#name, game::ModuleType::name},
DEFUSE_ENUM_NAMES(game::ModuleType, DEFUSE_MODULE_TYPES(DEFUSE_MODULE_TYPE_NAME));
#undef DEFUSE_MODULE_TYPE_NAME
