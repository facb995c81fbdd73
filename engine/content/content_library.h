#pragma once
// Loads authored content by resource path: templates (prefabs), scenes and data assets,
// all JSON files under one content directory. The file formats are described in
// docs/content.md. Every problem found in a file is an error value (file, JSON path,
// message); loading never throws and never crashes on bad input.

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/content/asset_registry.h"
#include "engine/core/ref.h"
#include "engine/core/serialize.h"

namespace engine {

class Object;
class Scene;
class World;
class FileBuilder;

/// One problem in one content file. `jsonPath` is a JSON pointer into the file ("/" for
/// the whole file), e.g. "/objects/0/components/1/speed".
struct ContentError {
  std::string file;
  std::string jsonPath;
  std::string message;

  /// "<file>: <jsonPath>: <message>", the form in which errors are logged.
  [[nodiscard]] std::string ToString() const;
};

class ContentLibrary {
 public:
  ContentLibrary(World& world, std::filesystem::path contentDir);
  ~ContentLibrary();
  ContentLibrary(const ContentLibrary&) = delete;
  ContentLibrary& operator=(const ContentLibrary&) = delete;

  [[nodiscard]] World& world() const { return *m_world; }
  [[nodiscard]] const std::filesystem::path& contentDir() const { return m_contentDir; }

  /// Makes world.LoadScene("Name") build scenes/Name.json through this library.
  void InstallSceneBuilder();
  /// Builds scenes/<scene.name()>.json into `scene` as dormant root objects (the world
  /// brings them to life). False when the file has any error; the caller discards the scene.
  bool BuildScene(Scene& scene);

  /// The template at `path` ("modules/wire" -> <contentDir>/modules/wire.json), parsed and
  /// built once as a dormant tree under world.templates(); later calls return the same
  /// object. Nullptr when the file or anything it includes has errors.
  Object* LoadTemplate(const std::string& path);
  /// A live copy of the template (world.Instantiate), without parsing anything again.
  Object* Instantiate(const std::string& path, Object* parent = nullptr);

  /// Fills `out` from the data asset at `path` (a JSON object of T's fields; missing keys
  /// keep the values `out` already has). On any error `out` is left unchanged when T can
  /// be copied, and false is returned.
  template <Reflected T>
  bool LoadAsset(const std::string& path, T& out) {
    const std::string expected = AssetRegistry::Instance().NameOf<T>();
    auto readInto = [](T& target) {
      return [&target](const Json& j, ReadContext& ctx) {
        return ReadFields(j, target, ctx, AssetRegistry::kIgnoredKeys);
      };
    };
    if constexpr (std::is_copy_assignable_v<T>) {
      T staged = out;
      if (!ReadAsset(path, expected, readInto(staged))) return false;
      out = std::move(staged);
      return true;
    } else {
      return ReadAsset(path, expected, readInto(out));
    }
  }

  /// Loads every .json file under the content directory and returns the errors found in
  /// this pass. Files under scenes/ are scenes, files with a top-level "$asset" key are
  /// data assets checked against their registered type, every other file is a template.
  std::vector<ContentError> ValidateAll();

  [[nodiscard]] const std::vector<ContentError>& errors() const { return m_errors; }
  /// Forgets the recorded errors and the files that failed, so that they are read again
  /// when next asked for.
  void ClearErrors();

 private:
  friend class FileBuilder;

  using AssetReadFn = std::function<bool(const Json&, ReadContext&)>;

  /// Result of asking for a template from inside another file.
  struct Acquired {
    Object* object = nullptr;
    /// Why there is no object, phrased for the referring file's error message.
    std::string problem;
  };
  Acquired Acquire(const std::string& path);
  Object* BuildTemplate(const std::string& path, const std::string& file);
  bool ReadAsset(const std::string& path, const std::string& expectedType, const AssetReadFn& read);
  bool ValidateAsset(const std::string& file, const Json& doc);
  bool ValidateScene(const std::string& path);

  /// Reads and parses a file; on failure records the error and returns false.
  bool ReadJson(const std::string& file, Json& out, bool& missing);
  void Report(const std::string& file, const std::string& jsonPath, const std::string& message);
  /// "modules/wire" -> "modules/wire.json"; empty when the path is not a valid resource path.
  static std::string FileOf(const std::string& path);

  World* m_world;
  std::filesystem::path m_contentDir;
  bool m_builderInstalled = false;
  std::unordered_map<std::string, Ref<Object>> m_templates;
  std::set<std::string> m_failed;
  /// Templates being built, outermost first: a request for one of them is a cycle.
  std::vector<std::string> m_loading;
  std::vector<ContentError> m_errors;
};

}  // namespace engine
