/*
 * Declares the container for a scene's root objects and the small types that go with loading one.
 * A scene owns its roots and hands out plain, non-owning pointers. No public method adds a root or
 * changes the load flags; that is left to the friends World and Object.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Object;
class World;

enum class LoadSceneMode { Single, Additive };

/// A named set of root objects, loaded from content/scenes/NAME.json.
class Scene {
 public:
  Scene(World& world, std::string name, int handle) : m_world(&world), m_name(std::move(name)), m_handle(handle) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  [[nodiscard]] const std::string& name() const { return m_name; }
  [[nodiscard]] int handle() const { return m_handle; }
  [[nodiscard]] bool isLoaded() const { return m_loaded; }
  [[nodiscard]] size_t rootCount() const { return m_roots.size(); }
  // Unchecked: i must be below rootCount().
  [[nodiscard]] Object* GetRoot(size_t i) const { return m_roots[i].get(); }
  [[nodiscard]] std::vector<Object*> GetRootObjects() const;
  [[nodiscard]] Object* FindRoot(const std::string& name) const;
  /// Finds an object by path "root/child/…".
  [[nodiscard]] Object* Find(const std::string& path) const;

 private:
  friend class World;
  friend class Object;

  World* m_world;
  std::string m_name;
  int m_handle;
  bool m_loaded = false;
  bool m_unloading = false;
  // The order here is the index order of GetRoot and decides which of two roots with the same name
  // FindRoot returns.
  std::vector<std::unique_ptr<Object>> m_roots;
};

/// The progress of an asynchronous scene operation.
struct AsyncOperation {
  bool isDone = false;
  bool succeeded = false;
  std::string sceneName;
};

}  // namespace engine
