#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

namespace game {

/// The codes a provider can give, known from its scene data before it is created (what the
/// content checks go by).
struct PossiblePasswords {
  /// Digits in every code, and the smallest and largest digit a code may hold.
  size_t length = 0;
  int lowest = 0;
  int highest = 0;
  /// The one code it gives when that is fixed, else "".
  std::string fixed;
  /// How a report names them: `the code "312"`, `codes of 3 digits from 1 to 9`.
  std::string text;
};

/// A module that supplies the code of a keypad or a row of lock drums on the same bomb (the
/// slot machine: its reels show the code). A code module that names a provider expects the
/// provider's code instead of drawing and printing its own.
///
/// `Password()` is available from the provider's creation on and is a string of decimal
/// digits; `IsPasswordReady()` turns true once the provider has shown it to the player;
/// `PasswordLength()` is the number of digits a code module waits for before it checks;
/// `IsPasswordInSight()` whether every digit can be read on the provider.
class IPasswordProvider {
 public:
  virtual ~IPasswordProvider() = default;
  virtual bool IsPasswordReady() const = 0;
  virtual std::string Password() const = 0;
  virtual int PasswordLength() const = 0;
  /// Whether the whole code can be read on the provider now (a slot machine's code is ready
  /// when its first reel rests, but read once the last one does). What a player of the
  /// code module goes by; the module itself checks against `IsPasswordReady()`.
  virtual bool IsPasswordInSight() const { return IsPasswordReady(); }
  /// By default the one code `Password()` gives (a provider that draws its code when created
  /// tells the range it draws from instead). A character that is no digit counts as -1.
  virtual PossiblePasswords Possible() const {
    PossiblePasswords p;
    p.fixed = Password();
    p.length = p.fixed.size();
    p.text = "the code \"" + p.fixed + "\"";
    for (size_t i = 0; i < p.fixed.size(); ++i) {
      const char c = p.fixed[i];
      const int digit = c >= '0' && c <= '9' ? c - '0' : -1;
      p.lowest = i == 0 ? digit : std::min(p.lowest, digit);
      p.highest = i == 0 ? digit : std::max(p.highest, digit);
    }
    return p;
  }
};

}  // namespace game
