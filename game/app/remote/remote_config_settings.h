#pragma once

#include <string>

namespace game {

/// Where remote values come from (data asset "config/remote_config"). With `url` set the
/// values are fetched over HTTP; otherwise with `file` set they are read from that JSON
/// file; with neither the back-end serves no values, at once, and every configuration
/// object keeps its built-in values. Either document is one JSON object from remote key to
/// value: string values are taken as they are, any other value as its JSON text.
struct RemoteConfigSettings {
  std::string url;
  /// A path, relative paths being taken from the working directory.
  std::string file;
  /// Bound on one HTTP fetch, connection included.
  float fetchTimeoutSeconds = 10.0F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("url", &RemoteConfigSettings::url)("file", &RemoteConfigSettings::file)(
        "fetchTimeoutSeconds", &RemoteConfigSettings::fetchTimeoutSeconds);
  }
};

}  // namespace game
