/*
 * Each URL or dialog request is recorded before its outcome is decided. Dialogs without an
 * automatic answer leave their callback in a first-in, first-out queue, from which AnswerDialog
 * takes one per call.
 */
#include "engine/device/fake_device.h"

namespace engine {

bool FakeDevice::OpenUrl(const std::string& url) {
  requestedUrls.push_back(url);
  if (!IsOpenableUrl(url)) return false;
  openedUrls.push_back(url);
  return true;
}

void FakeDevice::ShowDialog(const std::string& title, const std::string& message, const std::string& okText,
                            const std::string& cancelText, DialogCallback callback) {
  dialogs.push_back({title, message, okText, cancelText});
  if (autoAnswer) {
    if (callback) callback(*autoAnswer);
    return;
  }
  m_pending.push_back(std::move(callback));
}

bool FakeDevice::AnswerDialog(bool ok) {
  if (m_pending.empty()) return false;
  // Taken out first: the callback may show the next dialog.
  DialogCallback callback = std::move(m_pending.front());
  m_pending.erase(m_pending.begin());
  // An empty callback is skipped, but its dialog still counts as answered.
  if (callback) callback(ok);
  return true;
}

}  // namespace engine
