/*
 * Ties a row of drums to one code. Awake collects the drums and their knobs, and Start settles the
 * code, from a provider or by drawing it, and hands each drum its digit. A tap travels from the
 * knob up to its drum, which turns and raises its event if it lands on its digit; the row then
 * asks all its drums and completes when they agree. The hint and the visible state are worked out
 * afresh on each call and reveal a provider's code only once a player could read it.
 */
#include "game/modules/codes/cylinder_locks.h"

#include <algorithm>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/modules/base/i_module_host.h"
#include "game/modules/codes/password_provider_lookup.h"

namespace game {

namespace {

SolveStep Step(SolveVerb verb, std::string target) {
  SolveStep step;
  step.verb = verb;
  step.target = std::move(target);
  return step;
}

}  // namespace

DEFUSE_COMPONENT_TYPE(CylinderLocks)

void CylinderLocks::Awake() {
  ModuleClass::Awake();
  // The drums and their knobs are known from creation (the validator and the content
  // checks see them); the code and the numbers are set when the row starts.
  GetCylinderLocksAndInteractive();
  if (engine::TextMesh* tag = labelText.get()) tag->text = label;
}

void CylinderLocks::Start() {
  ModuleClass::Start();
  // The code must exist before the drums are set up, because InitCylinderLock takes each digit
  // from _parsedPassword. A bad code is logged afterwards and the row still starts, though it may
  // be unsolvable.
  RandomizePassword();
  for (size_t i = 0; i < _cylinderLocks.size(); ++i) InitCylinderLock(*_cylinderLocks[i], static_cast<int>(i));
  if (const std::string problem = CodeProblem(); !problem.empty()) {
    engine::log::Error("[CylinderLocks] {0}: {1}", object().Path(), problem);
  }
}

IPasswordProvider* CylinderLocks::PasswordProvider() const {
  return FindPasswordProvider(m_passwordProvider);
}

void CylinderLocks::RandomizePassword() {
  _password.clear();
  _parsedPassword.clear();
  if (const IPasswordProvider* provider = PasswordProvider()) {
    // The provider's code, read now whether or not it shows yet; nothing is printed.
    _password = provider->Password();
    // A character that is no digit becomes -1 instead of being dropped, so later digits keep their
    // places: "2x3" gives 2, -1, 3 and the third drum still gets 3.
    for (const char c : _password) _parsedPassword.push_back(c >= '0' && c <= '9' ? c - '0' : -1);
    return;
  }
  engine::Random& random = world().random();
  for (int i = 0; i < _locksCount; ++i) {
    // With numbers 1 to 9 this asks for Range(1, 10). The max keeps the range from being empty
    // when the upper bound is 0 or less, which gives Range(1, 2); CodeProblem reports such bounds.
    const int value = random.Range(1, std::max(_numberBounds.y, 1) + 1);
    _parsedPassword.push_back(value);
    _password += std::to_string(value);
  }
  if (engine::TextMesh* text = _passwordText.get()) text->text = _password;
}

std::string CylinderLocks::CodeProblem() const {
  // The upper limit is 9 because the code is kept as text with one character per drum. A drawn 12
  // would take two characters and shift the digits of the drums after it.
  if (_numberBounds.x != 1 || _numberBounds.y < 1 || _numberBounds.y > 9) {
    return fmt::format("its number range {}–{} must run from 1 to a digit (1 to 9)", _numberBounds.x, _numberBounds.y);
  }
  if (static_cast<int>(_parsedPassword.size()) < _locksCount) {
    return fmt::format("its code \"{}\" has fewer digits than its {} drums", _password, _locksCount);
  }
  for (size_t i = 0; i < _parsedPassword.size(); ++i) {
    if (!_numberBounds.Contains(_parsedPassword[i])) {
      return fmt::format("digit {} of its code \"{}\" is outside the drums' numbers {}–{}", i + 1, _password,
                         _numberBounds.x, _numberBounds.y);
    }
  }
  return "";
}

void CylinderLocks::GetCylinderLocksAndInteractive() {
  _cylinderLocks.clear();
  std::vector<engine::Object*> knobs;
  engine::Object* parent = _cylinderLocksParent.get();
  _locksCount = parent ? static_cast<int>(parent->childCount()) : 0;
  for (int i = 0; parent && i < _locksCount; ++i) {
    CylinderLock* lock = parent->GetChild(static_cast<size_t>(i))->GetComponent<CylinderLock>();
    if (!lock) continue;
    _cylinderLocks.push_back(lock);
    if (engine::Object* knob = lock->Knob()) knobs.push_back(knob);
  }
  SetInteractionArray(knobs);
}

void CylinderLocks::InitCylinderLock(CylinderLock& lock, int index) {
  // A drum without its digit of the code (content the validator reports) is never right.
  const int digit = index < static_cast<int>(_parsedPassword.size()) ? _parsedPassword[static_cast<size_t>(index)] : -1;
  lock.InitLockSettings(digit);
  lock.InitNumberGenerator(_numberBounds, _numberMultipleScale, _numberColor);
  lock.InitLockRotation(_rotationDuration, _rotationAngle);
  lock.OnPassCorrect.AddUnique(this, [this](CylinderLock& drum) { OnPassCorrect(drum); });
}

void CylinderLocks::Interact(engine::Object& hit) {
  if (completed) return;
  ModuleClass::Interact(hit);
  // The tapped object is a knob, which sits in the drum's body, which sits in the drum, so the
  // drum is two parents up. This is the reverse of CylinderLock::Knob(), and both must change
  // together if the hierarchy does.
  engine::Object* body = hit.parent();
  engine::Object* drumObject = body ? body->parent() : nullptr;
  CylinderLock* drum = drumObject ? drumObject->GetComponent<CylinderLock>() : nullptr;
  if (!drum || std::find(_cylinderLocks.begin(), _cylinderLocks.end(), drum) == _cylinderLocks.end()) return;
  // Asked before RotateLock, which makes IsTurning() true. A tap that the drum will ignore
  // therefore makes no sound.
  if (!drum->IsTurning()) {
    if (IModuleHost* h = host()) h->PlaySwitchSound();
  }
  drum->RotateLock();
  HideTip();
}

void CylinderLocks::OnPassCorrect(CylinderLock& /*drum*/) {
  // Heard from this row's drums only; a solved row never reports again.
  if (completed || _cylinderLocks.empty()) return;
  const bool all =
      std::all_of(_cylinderLocks.begin(), _cylinderLocks.end(), [](const CylinderLock* d) { return d->IsCorrect(); });
  if (all) CompletedModule();
}

std::string CylinderLocks::ShownCode() const {
  if (const IPasswordProvider* provider = PasswordProvider()) {
    // _password has held the provider's code since Start, so the hint must not use it here: the
    // code counts as shown when it is both ready and in sight.
    return provider->IsPasswordReady() && provider->IsPasswordInSight() ? provider->Password() : "";
  }
  const engine::TextMesh* text = _passwordText.get();
  return text ? text->text : "";
}

SolveHint CylinderLocks::GetSolveHint() const {
  SolveHint hint;
  if (completed || _cylinderLocks.empty()) return hint;
  const bool turning =
      std::any_of(_cylinderLocks.begin(), _cylinderLocks.end(), [](const CylinderLock* d) { return d->IsTurning(); });
  const std::string code = ShownCode();
  if (turning || code.empty()) {
    // A player watches the drums come to rest, or waits for the provider to show the code.
    hint.steps.push_back(Step(SolveVerb::Wait, object().Path()));
    return hint;
  }
  // Guards the loop below: a short code would be indexed past its end, and a span of 0 would be a
  // division by zero. The hint stays empty, meaning there is no known way to solve the row.
  if (code.size() < _cylinderLocks.size() || _numberBounds.Span() < 1) return hint;
  const int span = _numberBounds.Span();
  bool anyTurn = false;
  for (size_t i = 0; i < _cylinderLocks.size(); ++i) {
    const CylinderLock* drum = _cylinderLocks[i];
    const engine::Object* knob = drum->Knob();
    const int digit = code[i] - '0';
    // Returns a fresh hint and drops the taps gathered for earlier drums, since a partial list
    // would not solve the row.
    if (!knob || !_numberBounds.Contains(digit)) return {};
    // Steps from the number shown to the printed digit, counting on past the highest.
    const int steps = ((digit - drum->CurrentNumber()) % span + span) % span;
    // From 8 to 2 with nine numbers: (2 - 8) % 9 is -6, adding 9 gives 3, and three taps show 9,
    // 1, 2. The added span is needed because % keeps the sign of a negative difference.
    for (int s = 0; s < steps; ++s) hint.steps.push_back(Step(SolveVerb::Tap, knob->Path()));
    anyTurn = anyTurn || steps > 0;
  }
  if (!anyTurn) {
    // Every drum shows its digit, but the row is checked when a turn ends: one full round.
    const engine::Object* knob = _cylinderLocks.front()->Knob();
    // With nine numbers, nine taps bring the first drum back to its digit. The last of them raises
    // OnPassCorrect, and by then the other drums are right as well.
    for (int s = 0; s < span && knob; ++s) hint.steps.push_back(Step(SolveVerb::Tap, knob->Path()));
  }
  return hint;
}

engine::Json CylinderLocks::GetVisibleState() const {
  engine::Json view = engine::Json::object();
  engine::Json drums = engine::Json::array();
  for (const CylinderLock* drum : _cylinderLocks) {
    drums.push_back({{"number", drum->CurrentNumber()}, {"turning", drum->IsTurning()}});
  }
  view["drums"] = drums;
  const engine::TextMesh* text = _passwordText.get();
  view["clue"] = text ? text->text : "";
  const IPasswordProvider* provider = PasswordProvider();
  // The key is left out until the code can be seen, so a reader can tell "not shown yet" from an
  // empty code.
  if (provider && provider->IsPasswordReady() && provider->IsPasswordInSight()) view["code"] = provider->Password();
  return view;
}

}  // namespace game
