#pragma once
// Run-time preconditions of functions that cannot do their work without something: a
// failed one is logged as an error with the place where it was checked, and the function
// returns at once.
//
//   DEFUSE_CHECK(m_user, "GetCharacterGift: no profile to grant {0}", config.ToString());
//   DEFUSE_CHECK_OR_RETURN(ui, false, "no window manager to show \"{0}\"", text);
//
// The message takes fmt's "{0}" placeholders, like engine::log. The check is for bad
// set-ups and bad data that the caller can survive; what a component cannot live without
// belongs in its injection (Container::Require). Inside a routine use co_return instead.

#include <fmt/core.h>

#include <string_view>

namespace engine::detail {

/// Writes the failed check to the log: the message, then where and what was checked.
void ReportFailedCheck(std::string_view file, int line, std::string_view condition, std::string_view message);

}  // namespace engine::detail

#define DEFUSE_CHECK(condition, ...)                                                                   \
  do {                                                                                                 \
    if (!(condition)) {                                                                                \
      ::engine::detail::ReportFailedCheck(__FILE__, __LINE__, #condition, ::fmt::format(__VA_ARGS__)); \
      return;                                                                                          \
    }                                                                                                  \
  } while (false)

#define DEFUSE_CHECK_OR_RETURN(condition, value, ...)                                                  \
  do {                                                                                                 \
    if (!(condition)) {                                                                                \
      ::engine::detail::ReportFailedCheck(__FILE__, __LINE__, #condition, ::fmt::format(__VA_ARGS__)); \
      return value;                                                                                    \
    }                                                                                                  \
  } while (false)
