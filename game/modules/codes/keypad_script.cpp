/*
 * Turns taps on the keys into a typed code, checks it and reports the outcome through the module
 * base class. Awake gathers the keys and settles the code; from then on Interact sends each tap to
 * the clear, confirm or digit branch, and both ways of checking end in CheckPassword. The typed
 * digits live in `input` and the display is written separately, so it can say FAIL over kept or
 * emptied digits. The provider is looked up anew at each use, so the code compared can change
 * between two taps.
 */
#include "game/modules/codes/keypad_script.h"

#include <algorithm>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/modules/base/i_module_host.h"
#include "game/modules/base/module_card_rules.h"
#include "game/modules/codes/password_provider_lookup.h"

namespace game {

namespace {

SolveStep KeypadStep(SolveVerb verb, std::string target) {
  SolveStep step;
  step.verb = verb;
  step.target = std::move(target);
  return step;
}

}  // namespace

DEFUSE_COMPONENT_TYPE(KeypadScript)
// The keypad's card names it by its label (two keypads on a bomb wear different ones).
DEFUSE_MODULE_CARD_RULE(ModuleType::Keypad, CardCaption::Label)

void KeypadScript::Awake() {
  ModuleClass::Awake();
  CreateInteractionArray();
  if (m_password.empty()) {
    RandomizePassword();
  } else if (engine::TextMesh* clue = clueText.get()) {
    clue->text = m_password;
  }
  UpdateInputText("");
  if (engine::TextMesh* tag = labelText.get()) tag->text = label;
  // Runs after the code is drawn or printed, so drawn codes are checked too. A problem is only
  // logged; the keypad keeps its code.
  if (const std::string problem = CodeProblem(); !problem.empty()) {
    engine::log::Error("[KeypadScript] {0}: {1}", object().Path(), problem);
  }
  if (m_passwordProvider.get() && !PasswordProvider()) {
    engine::log::Error("[KeypadScript] {0}: {1} provides no code", object().Path(), m_passwordProvider->name);
  }
}

void KeypadScript::CreateInteractionArray() {
  // Emptied first so that a repeated call does not list the keys twice. The position in this list
  // decides the digit: child 0 types 1, child 3 types 4.
  keypadButtons.clear();
  std::vector<engine::Object*> parts;
  if (engine::Object* keys = buttons.get()) {
    for (size_t i = 0; i < keys->childCount(); ++i) {
      keypadButtons.emplace_back(keys->GetChild(i));
      parts.push_back(keys->GetChild(i));
    }
  }
  for (engine::Object* key : {confirmButton.get(), clearButton.get()}) {
    if (key) parts.push_back(key);
  }
  SetInteractionArray(parts);
}

void KeypadScript::RandomizePassword() {
  // Digits the keys cannot type are never drawn; a wrong setting is reported in Awake.
  const int top = std::clamp(m_RandoMaxNumber, 1, kMaxKeys);
  // The length follows the setting without the upper limit put on the digits: a setting of 4 draws
  // four digits from 1 to 4, while 12 draws twelve from 1 to 9, which CodeProblem then reports on
  // a keypad of nine keys.
  const int length = std::max(m_RandoMaxNumber, 1);
  engine::Random& random = world().random();
  m_password.clear();
  for (int i = 0; i < length; ++i) m_password += std::to_string(random.Range(1, top + 1));
  if (engine::TextMesh* clue = clueText.get()) clue->text = m_password;
}

int KeypadScript::KeyCount() const {
  const engine::Object* keys = buttons.get();
  return keys ? static_cast<int>(keys->childCount()) : 0;
}

std::string KeypadScript::CodeProblem() const {
  const int keys = KeyCount();
  if (m_password.empty()) return "it has no code";
  // A keypad without keys fails here for whatever code it has, so the digit loop below runs with
  // at least one key.
  if (static_cast<int>(m_password.size()) > std::max(keys, 1) || keys == 0) {
    return fmt::format("its code \"{}\" is longer than its {} keys", m_password, keys);
  }
  for (const char c : m_password) {
    // With 4 keys, '4' passes (4 > 4 is false) and '9' is reported; only the first such digit is
    // named.
    if (c < '1' || c - '0' > keys) {
      return fmt::format("its code \"{}\" has the digit '{}', which none of its keys (1 to {}) types", m_password, c,
                         keys);
    }
  }
  return "";
}

IPasswordProvider* KeypadScript::PasswordProvider() const {
  return FindPasswordProvider(m_passwordProvider);
}

std::string KeypadScript::CodeInEffect() const {
  const IPasswordProvider* provider = PasswordProvider();
  // A provider that is not ready counts as none, so its length does not leak into how many digits
  // AddInput waits for.
  return provider && provider->IsPasswordReady() ? provider->Password() : m_password;
}

bool KeypadScript::CheckPassword() const {
  const IPasswordProvider* provider = PasswordProvider();
  if (provider && provider->IsPasswordReady()) {
    engine::log::Info("{0} {1}", provider->Password(), m_password);
    return provider->Password() == input;
  }
  return input == m_password;
}

void KeypadScript::Interact(engine::Object& hit) {
  ModuleClass::Interact(hit);
  AnimateButtonPress(hit);
  // Clear and confirm are matched by identity before the digit keys; a hit on some other part
  // types nothing but still reaches the tip and sound calls below.
  if (&hit == clearButton.get()) {
    ClearInput();
  } else if (&hit == confirmButton.get()) {
    if (CheckPassword()) {
      UpdateInputText(kOk);
      CompletedModule();
    } else {
      // Unlike a wrong full input in AddInput, this branch calls FailedModule and leaves `input`
      // as it was, so the clear key is needed to start over.
      UpdateInputText(kFail);
      FailedModule();
    }
  } else {
    const auto it = std::find_if(keypadButtons.begin(), keypadButtons.end(),
                                 [&](const engine::Ref<engine::Object>& key) { return key.get() == &hit; });
    if (it != keypadButtons.end()) AddInput(static_cast<int>(it - keypadButtons.begin()));
  }
  HideTip();
  if (IModuleHost* h = host()) h->PlayKeypadSound();
}

void KeypadScript::AddInput(int keyIndex) {
  if (keyIndex < 0 || keyIndex >= kMaxKeys) return;
  // As many digits as the code it compares: its own, or the provider's once shown.
  const size_t required = CodeInEffect().size();
  if (input.size() < required) {
    input += std::to_string(keyIndex + 1);
    UpdateInputText(input);
  }
  // Until the last digit is in, nothing is compared. For "1234", the keys 1, 2 and 3 only update
  // the display and 4 triggers the check.
  if (input.size() != required) return;
  if (CheckPassword()) {
    UpdateInputText(kOk);
    CompletedModule();
  } else {
    // The input starts over; "FAIL" stays on the display until the next key.
    input.clear();
    UpdateInputText(kFail);
  }
}

void KeypadScript::ClearInput() {
  input.clear();
  UpdateInputText("");
}

// Changes the display alone and leaves `input` untouched; callers that want both emptied use
// ClearInput.
void KeypadScript::UpdateInputText(const std::string& text) {
  if (engine::TextMesh* display = displayText.get()) display->text = text;
}

void KeypadScript::ResetModule() {
  ModuleClass::ResetModule();
  // Only the typing is undone here; `m_password` is not drawn again, so the printed clue still
  // holds.
  ClearInput();
}

void KeypadScript::ShowPressed(engine::Object& key, bool pressed) {
  // Child 0 is the released look and child 1 the pressed one; a key without both keeps its look.
  if (key.childCount() < 2) return;
  key.GetChild(0)->SetActive(!pressed);
  key.GetChild(1)->SetActive(pressed);
}

void KeypadScript::AnimateButtonPress(engine::Object& key) {
  ShowPressed(key, true);
  // The delayed call holds a Ref and looks the key up when it runs, so a key destroyed in the
  // meantime is skipped.
  engine::Ref<engine::Object> pressed(&key);
  Invoke(
      [pressed] {
        if (engine::Object* k = pressed.get()) ShowPressed(*k, false);
      },
      pressedDuration);
}

SolveHint KeypadScript::GetSolveHint() const {
  SolveHint hint;
  if (completed) return hint;
  // What a player reads: the provider's code once it shows, else the printed clue (when it
  // is printed: a keypad fed by a provider may print none, and then waits for it).
  const IPasswordProvider* provider = PasswordProvider();
  const bool provided = provider && provider->IsPasswordReady();
  const std::string code = provided ? provider->Password() : ShownClue();
  // Two cases wait: nothing is printed and the provider is not ready, or the provider is ready but
  // not fully in sight. In the second, a printed clue would not help, since CheckPassword already
  // compares the provider's code.
  if (provider && (code.empty() || (provided && !provider->IsPasswordInSight()))) {
    hint.steps.push_back(KeypadStep(SolveVerb::Wait, object().Path()));
    return hint;
  }
  const engine::Object* confirm = confirmButton.get();
  if (code.empty() || !confirm) return hint;
  const engine::Object* clear = clearButton.get();
  // Digits already typed would count towards the length: with "31" left in, the first two taps of
  // "3142" would fill the input to "3131" and fail.
  if (!input.empty() && clear) hint.steps.push_back(KeypadStep(SolveVerb::Tap, clear->Path()));
  for (const char c : code) {
    const int index = c - '1';
    // Returns a new empty hint, dropping the steps gathered so far, so a player is never led
    // through half a code. For '9' on four keys the index is 8.
    if (index < 0 || index >= static_cast<int>(keypadButtons.size())) return {};
    const engine::Object* key = keypadButtons[static_cast<size_t>(index)].get();
    if (!key) return {};
    hint.steps.push_back(KeypadStep(SolveVerb::Tap, key->Path()));
  }
  hint.steps.push_back(KeypadStep(SolveVerb::Tap, confirm->Path()));
  return hint;
}

std::string KeypadScript::ShownClue() const {
  const engine::TextMesh* clue = clueText.get();
  if (!clue) return "";
  // Hidden when the clue or a part of the keypad above it is switched off.
  for (const engine::Object* o = &clue->object(); o && o != &object(); o = o->parent()) {
    if (!o->activeSelf()) return "";
  }
  return clue->text;
}

engine::Json KeypadScript::GetVisibleState() const {
  engine::Json view = engine::Json::object();
  engine::Json keys = engine::Json::array();
  for (size_t i = 0; i < keypadButtons.size(); ++i) keys.push_back(std::to_string(i + 1));
  view["keys"] = keys;
  view["display"] = displayText.get() ? displayText->text : "";
  view["clue"] = ShownClue();
  const IPasswordProvider* provider = PasswordProvider();
  // Both conditions are needed, since a provider can be ready while part of its code is still
  // hidden.
  if (provider && provider->IsPasswordReady() && provider->IsPasswordInSight()) view["code"] = provider->Password();
  return view;
}

}  // namespace game
