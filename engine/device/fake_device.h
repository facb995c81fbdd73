#pragma once
// A Device for tests: records every call, answers dialogs as the test says, and reports the
// language and reachability the test sets.

#include <optional>
#include <string>
#include <vector>

#include "engine/device/device.h"

namespace engine {

class FakeDevice final : public Device {
 public:
  struct Dialog {
    std::string title;
    std::string message;
    std::string okText;
    std::string cancelText;
  };

  void Vibrate(int milliseconds) override { vibrations.push_back(milliseconds); }
  /// Records every request, opened or refused; returns what the real device would.
  bool OpenUrl(const std::string& url) override;
  /// With an automatic answer set, the callback runs at once with it; otherwise the dialog
  /// waits for AnswerDialog.
  void ShowDialog(const std::string& title, const std::string& message, const std::string& okText,
                  const std::string& cancelText, DialogCallback callback) override;
  [[nodiscard]] std::string Language() const override { return language; }
  [[nodiscard]] bool IsInternetReachable() const override { return internetReachable; }
  void RequestStoreReview() override { ++storeReviewRequests; }

  /// Answers the oldest dialog still waiting. Returns false when none is waiting.
  bool AnswerDialog(bool ok);
  [[nodiscard]] size_t pendingDialogs() const { return m_pending.size(); }

  // What the test sets.
  std::string language = "en";
  bool internetReachable = true;
  std::optional<bool> autoAnswer;

  // What the code under test did.
  std::vector<int> vibrations;
  std::vector<std::string> requestedUrls;
  std::vector<std::string> openedUrls;  // the accepted subset of requestedUrls
  std::vector<Dialog> dialogs;          // every dialog shown, answered or not
  int storeReviewRequests = 0;

 private:
  std::vector<DialogCallback> m_pending;
};

}  // namespace engine
