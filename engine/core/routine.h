#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the world's frame loop.
//
//   engine::Routine Blink() {
//     while (true) { Toggle(); co_await engine::WaitSeconds{0.5}; }
//   }
//   StartRoutine(Blink());
//
// A routine runs synchronously until its first wait. Awaiting another Routine starts it at
// once and resumes the caller when it ends. A routine dies with its component, when its
// object is deactivated, or on StopRoutine/StopAllRoutines; its frame (and every child it is
// awaiting) is destroyed, so locals are cleaned up normally.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class World;
class Component;
struct RoutineRoot;

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineRoot* root = nullptr;           // shared by a top-level routine and its children
    std::coroutine_handle<> continuation;  // the awaiting parent, if any
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(Handle h) : m_handle(h) {}
  Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  [[nodiscard]] bool valid() const { return static_cast<bool>(m_handle); }
  [[nodiscard]] bool done() const { return !m_handle || m_handle.done(); }
  Handle Release() {
    Handle h = m_handle;
    m_handle = {};
    return h;
  }

  // Awaiting a child routine.
  bool await_ready() const noexcept { return done(); }
  template <typename P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) {
    m_handle.promise().root = parent.promise().root;
    m_handle.promise().continuation = parent;
    return m_handle;
  }
  void await_resume() const noexcept {}

 private:
  Handle m_handle;
};

/// Identifies a started routine for StopRoutine. Empty once the routine has ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineRoot> root) : m_root(std::move(root)) {}
  [[nodiscard]] bool running() const;
  [[nodiscard]] std::shared_ptr<RoutineRoot> lock() const { return m_root.lock(); }
  explicit operator bool() const { return running(); }

 private:
  std::weak_ptr<RoutineRoot> m_root;
};

/// Per top-level routine bookkeeping, owned by the component that started it.
struct RoutineRoot : std::enable_shared_from_this<RoutineRoot> {
  World* world = nullptr;
  Component* owner = nullptr;
  Routine::Handle top;
  bool alive = true;
  int running = 0;          // > 0 while some frame of this routine is executing
  uint64_t waitSerial = 0;  // bumped at each suspension; stale scheduler entries are skipped
  ~RoutineRoot();
  void DestroyFrames();
};

namespace detail {
// Registrations used by the awaitables; implemented by the world's scheduler.
void WaitNextFrame(RoutineRoot* root, std::coroutine_handle<> h);
void WaitSecondsScaled(RoutineRoot* root, std::coroutine_handle<> h, double seconds);
void WaitSecondsRealtime(RoutineRoot* root, std::coroutine_handle<> h, double seconds);
void WaitPredicate(RoutineRoot* root, std::coroutine_handle<> h, std::function<bool()> pred);
void WaitEndOfFrame(RoutineRoot* root, std::coroutine_handle<> h);
}  // namespace detail

/// Resume on the next frame's routine step.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { detail::WaitNextFrame(h.promise().root, h); }
  void await_resume() const noexcept {}
};

/// Resume once this many seconds of scaled game time have passed.
struct WaitSeconds {
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { detail::WaitSecondsScaled(h.promise().root, h, seconds); }
  void await_resume() const noexcept {}
};

/// Resume once this many seconds of real time have passed, whatever the time scale.
struct WaitRealtime {
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { detail::WaitSecondsRealtime(h.promise().root, h, seconds); }
  void await_resume() const noexcept {}
};

/// Resume on the first routine step (from the next frame on) where the predicate holds.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) { detail::WaitPredicate(h.promise().root, h, predicate); }
  void await_resume() const noexcept {}
};

/// Resume while the predicate is false (the negation of WaitUntil).
struct WaitWhile {
  std::function<bool()> predicate;
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) {
    auto p = predicate;
    detail::WaitPredicate(h.promise().root, h, [p] { return !p(); });
  }
  void await_resume() const noexcept {}
};

/// Resume after this frame has been rendered.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { detail::WaitEndOfFrame(h.promise().root, h); }
  void await_resume() const noexcept {}
};

}  // namespace engine
