#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/text_mesh.h"
#include "game/modules/base/i_password_provider.h"
#include "game/modules/base/module_class.h"

namespace game {

/// A numeric keypad (kind Keypad): digit keys, a display, a confirm key and a clear key. The
/// keypad's own code is printed on the bomb beside it (the clue); typing it solves the
/// module. A keypad that names a code provider (`m_passwordProvider`, the slot machine)
/// takes the provider's code instead once the provider has shown it; until then only the
/// printed code opens it.
///
/// The keypad takes as many digits as the code it compares has: once the input is that
/// long it is checked, "OK" solves the module, "FAIL" clears the input (no penalty). The
/// confirm key checks whatever was typed: a wrong input shows "FAIL", keeps its digits and
/// fails the module (which costs nothing). The clear key empties input and display.
class KeypadScript : public ModuleClass {
  DEFUSE_COMPONENT(KeypadScript)

 public:
  static constexpr const char* kOk = "OK";
  static constexpr const char* kFail = "FAIL";
  /// Digit keys a keypad can have: key k (from 0) types k + 1, so at most the digits 1–9.
  static constexpr int kMaxKeys = 9;

  // ---- scene data -------------------------------------------------------------------------
  /// The keypad's own code. Empty in content: drawn when the keypad is created
  /// (`m_RandoMaxNumber` digits from 1 to `m_RandoMaxNumber`, from the game's seeded
  /// generator); a bomb may also print a fixed code.
  std::string m_password;
  /// Shows the digits typed, "OK" or "FAIL".
  engine::Ref<engine::TextMesh> displayText;
  /// The clue printed on the bomb: shows `m_password`.
  engine::Ref<engine::TextMesh> clueText;
  /// Its children are the digit keys, in order.
  engine::Ref<engine::Object> buttons;
  engine::Ref<engine::Object> confirmButton;
  engine::Ref<engine::Object> clearButton;
  /// Length of a drawn code and largest digit in it (1 to the number of keys).
  int m_RandoMaxNumber = 4;
  /// How long a key shows its pressed look (child 1 instead of child 0).
  float pressedDuration = 0.1F;
  /// Holder of the code provider (a component implementing IPasswordProvider); optional.
  engine::Ref<engine::Object> m_passwordProvider;
  /// Prints `label` on the module, so that a player finds the one its card names.
  engine::Ref<engine::TextMesh> labelText;

  template <typename T>
  static void DescribeFields(T& t) {
    DescribeModuleFields(t);
    t("m_password", &KeypadScript::m_password)("displayText", &KeypadScript::displayText)(
        "clueText", &KeypadScript::clueText)("buttons", &KeypadScript::buttons)(
        "confirmButton", &KeypadScript::confirmButton)("clearButton", &KeypadScript::clearButton)(
        "m_RandoMaxNumber", &KeypadScript::m_RandoMaxNumber)("pressedDuration", &KeypadScript::pressedDuration)(
        "m_passwordProvider", &KeypadScript::m_passwordProvider)("labelText", &KeypadScript::labelText);
  }

  // ---- state ---------------------------------------------------------------------------------
  /// The digits typed so far.
  std::string input;
  /// The digit keys (children of `buttons`).
  std::vector<engine::Ref<engine::Object>> keypadButtons;

  KeypadScript() { moduleType = ModuleType::Keypad; }

  void Awake() override;
  void Interact(engine::Object& hit) override;
  void ResetModule() override;
  /// Type the printed clue (or the provider's code once it shows) and confirm; an input
  /// already begun is cleared first. Without a printed clue, wait for the provider.
  [[nodiscard]] SolveHint GetSolveHint() const override;
  /// "keys" (the key faces), "display", "clue" (the printed code; "" when the clue is
  /// switched off), and "code" once a provider has shown its code.
  [[nodiscard]] engine::Json GetVisibleState() const override;

  /// The provider named by `m_passwordProvider`, or nullptr.
  [[nodiscard]] IPasswordProvider* PasswordProvider() const;
  /// The code the keypad compares now: the provider's once it has shown it, else its own.
  [[nodiscard]] std::string CodeInEffect() const;
  /// Whether `input` is the code in effect.
  [[nodiscard]] bool CheckPassword() const;
  /// Types the number of key `keyIndex` (from 0) and checks a full input.
  void AddInput(int keyIndex);
  void ClearInput();
  /// Draws `m_password` from the game's generator and prints it.
  void RandomizePassword();
  /// The clue's text when it shows on the keypad, else "" (a keypad fed by a provider may
  /// print no code of its own).
  [[nodiscard]] std::string ShownClue() const;
  /// The digit keys (children of `buttons`), known also before the keypad is created.
  [[nodiscard]] int KeyCount() const;
  /// What `m_password` cannot be typed with these keys for ("" when it can).
  [[nodiscard]] std::string CodeProblem() const;

 private:
  void CreateInteractionArray();
  void UpdateInputText(const std::string& text);
  void AnimateButtonPress(engine::Object& key);
  static void ShowPressed(engine::Object& key, bool pressed);
};

}  // namespace game
