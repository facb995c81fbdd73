/*
 * Files suspended routines with the world and decides who runs when a routine ends. Each wait
 * function adds an entry to one of the world's lists, holding the coroutine handle, a weak pointer
 * to the root and a freshly bumped waitSerial. The weak pointer lets an entry outlive its routine
 * without keeping it alive. The root's alive flag gates it all: once it is false, no wait is
 * registered and no parent is resumed.
 */
#include "engine/core/routine.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

// Returning the parent's handle resumes it directly as the child ends. A top-level routine has no
// continuation, so the noop handle gives control back to whoever resumed it.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  if (p.continuation && p.root && p.root->alive) return p.continuation;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    log::Error("Routine stopped by an exception: {}", e.what());
  } catch (...) {
    log::Error("Routine stopped by an unknown exception");
  }
  // The root is shared by the whole await chain, so a throwing child also ends its parents: the
  // final suspend that follows sees alive false and does not resume them.
  if (root) root->alive = false;
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (m_handle) m_handle.destroy();
    m_handle = other.m_handle;
    other.m_handle = {};
  }
  return *this;
}

Routine::~Routine() {
  if (m_handle) m_handle.destroy();
}

bool RoutineHandle::running() const {
  auto r = m_root.lock();
  return r && r->alive && r->top && !r->top.done();
}

RoutineRoot::~RoutineRoot() {
  DestroyFrames();
}

void RoutineRoot::DestroyFrames() {
  alive = false;
  if (top) {
    Routine::Handle h = top;
    // Cleared before destroy() because destructors of the frame's locals run inside it; a nested
    // call then finds no handle to destroy twice.
    top = {};
    h.destroy();
  }
}

namespace detail {

void WaitNextFrame(RoutineRoot* root, std::coroutine_handle<> h) {
  if (!root || !root->alive) return;
  World& w = *root->world;
  std::weak_ptr<RoutineRoot> shared = root->weak_from_this();
  w.m_nextFrame.push_back({shared, h, ++root->waitSerial, w.m_time.frameCount, 0, {}});
}

void WaitSecondsScaled(RoutineRoot* root, std::coroutine_handle<> h, double seconds) {
  if (!root || !root->alive) return;
  World& w = *root->world;
  std::weak_ptr<RoutineRoot> shared = root->weak_from_this();
  w.m_timed.push_back({shared, h, ++root->waitSerial, w.m_time.frameCount, w.m_time.time + seconds, {}});
}

void WaitSecondsRealtime(RoutineRoot* root, std::coroutine_handle<> h, double seconds) {
  if (!root || !root->alive) return;
  World& w = *root->world;
  std::weak_ptr<RoutineRoot> shared = root->weak_from_this();
  // Real-time waits keep their deadline on the unscaled clock; the predicate list checks it.
  const double due = w.m_time.realtimeSinceStartup + seconds;
  World* world = &w;
  // The due field stays 0 here, since the deadline lives in the lambda.
  w.m_predicates.push_back({shared, h, ++root->waitSerial, w.m_time.frameCount, 0,
                            [world, due] { return world->time().realtimeSinceStartup >= due; }});
}

void WaitPredicate(RoutineRoot* root, std::coroutine_handle<> h, std::function<bool()> pred) {
  if (!root || !root->alive) return;
  World& w = *root->world;
  std::weak_ptr<RoutineRoot> shared = root->weak_from_this();
  w.m_predicates.push_back({shared, h, ++root->waitSerial, w.m_time.frameCount, 0, std::move(pred)});
}

void WaitEndOfFrame(RoutineRoot* root, std::coroutine_handle<> h) {
  if (!root || !root->alive) return;
  World& w = *root->world;
  std::weak_ptr<RoutineRoot> shared = root->weak_from_this();
  w.m_endOfFrame.push_back({shared, h, ++root->waitSerial, w.m_time.frameCount, 0, {}});
}

}  // namespace detail
}  // namespace engine
