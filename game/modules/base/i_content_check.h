#pragma once

#include <string>
#include <vector>

namespace game {

/// A module that can tell what is wrong with its own content: the content validator asks a
/// live copy of every module that implements it and reports each problem at the module's
/// place in the file (docs/modules.md lists each kind's checks).
class IContentCheck {
 public:
  virtual ~IContentCheck() = default;
  /// One sentence per problem; empty when the module's content is sound.
  virtual std::vector<std::string> ContentProblems() = 0;
};

}  // namespace game
