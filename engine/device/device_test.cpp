/*
 * Checks which addresses may be opened, how the SDL device behaves without a display, vibrator or
 * browser, where the data directory is created, and how the two fakes queue their callbacks. The
 * SDL device's side effects are observed through return values, callbacks and captured log lines.
 * LogCapture and ScopedEnv change process-wide state, the log sink and the environment, and undo
 * it in their destructors, so each is a local that must outlive the calls it covers. The tests of
 * the fakes issue new requests from inside callbacks to pin down the order of answers.
 */
#include "engine/device/device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "engine/core/log.h"
#include "engine/device/default_data_directory.h"
#include "engine/device/fake_device.h"
#include "engine/device/fake_http_client.h"
#include "engine/device/sdl_device.h"
#include "engine/testing/temp_dir.h"

namespace engine {
namespace {

// Collects log lines for the duration of a test.
class LogCapture {
 public:
  LogCapture() {
    // The sink keeps a pointer to this object, so the capture has to stay where it is until its
    // destructor replaces the sink.
    log::SetSink([this](log::Level, std::string_view message) { m_lines.emplace_back(message); });
  }
  ~LogCapture() { log::SetSink({}); }
  [[nodiscard]] bool Contains(std::string_view text) const {
    for (const auto& line : m_lines) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

 private:
  std::vector<std::string> m_lines;
};

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
 public:
  void Set(const char* name, const char* value) {
    // Only the first Set of a name saves the old value; a second one would otherwise record the
    // test's own value as the one to restore.
    if (!m_saved.count(name)) {
      const char* old = std::getenv(name);
      // nullopt marks a variable that did not exist, which the destructor removes again instead of
      // leaving it set to an empty string.
      m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    for (const auto& [name, value] : m_saved) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> m_saved;
};

TEST(DeviceTest, OnlyWebAndMailAddressesAreOpenable) {
  struct Case {
    const char* url;
    bool openable;
  };
  const Case cases[] = {
      {"https://example.org/privacy", true},
      {"HTTP://example.org", true},
      {"mailto:support@example.org", true},
      {"http://", false},
      {"https:///path", false},
      {"mailto:", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=x", false},
      {"https://example.org/a b", false},
      {"https://example.org/\nx", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Device::IsOpenableUrl(c.url), c.openable) << c.url;
}

TEST(SdlDeviceTest, LanguageCodeTakesTheTwoLetterLanguage) {
  struct Case {
    const char* locale;
    const char* code;
  };
  // The text is cut at the first of "_-.@" and must then be exactly two letters: "fr_FR.UTF-8" is
  // cut to "fr" and "sr@latin" to "sr", while "POSIX" and "fil" have the wrong length and "e1"
  // contains a digit.
  const Case cases[] = {{"en", "en"},       {"pt_BR", "pt"}, {"pt-BR", "pt"}, {"DE", "de"}, {"fr_FR.UTF-8", "fr"},
                        {"sr@latin", "sr"}, {"C", ""},       {"POSIX", ""},   {"", ""},     {"fil", ""},
                        {"e1", ""}};
  for (const Case& c : cases) EXPECT_EQ(SdlDevice::LanguageCode(c.locale), c.code) << c.locale;
}

TEST(SdlDeviceTest, LanguageFollowsTheUsersLocaleAndFallsBackToEnglish) {
  struct Case {
    const char* lang;
    const char* language;
    const char* expected;
  };
  const Case cases[] = {
      {"de_DE.UTF-8", nullptr, "de"},
      {"C", "fr:es", "fr"},  // "C" names no language; the first real one is used
      {"C", nullptr, "en"},
      {nullptr, nullptr, "en"},
  };
  SdlDevice device;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // Scoped to the loop body, so the user's own values are back before the next case saves and
    // changes them.
    ScopedEnv env;
    env.Set("LC_ALL", nullptr);
    env.Set("LC_MESSAGES", nullptr);
    env.Set("LANG", c.lang);
    env.Set("LANGUAGE", c.language);
    EXPECT_EQ(device.Language(), c.expected);
  }
}

TEST(SdlDeviceTest, HeadlessDeviceLogsInsteadOfActing) {
  LogCapture logs;
  SdlDevice device(SdlDevice::Settings{.headless = true});

  // A headless device reports an accepted address as handed over although no browser starts.
  EXPECT_TRUE(device.OpenUrl("https://example.org/terms"));
  EXPECT_TRUE(logs.Contains("OpenUrl https://example.org/terms (headless: not opened)"));
  // The refusal comes before the headless check, so a bad address fails here just as it would on a
  // desktop.
  EXPECT_FALSE(device.OpenUrl("file:///etc/passwd"));
  EXPECT_TRUE(logs.Contains("OpenUrl refused \"file:///etc/passwd\""));

  int calls = 0;
  // Starts as true, so the false expected below can only come from the callback.
  bool answer = true;
  device.ShowDialog("Rate us", "Do you like it?", "Yes", "Later", [&](bool ok) {
    ++calls;
    answer = ok;
  });
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(answer);
  EXPECT_TRUE(logs.Contains("Dialog \"Rate us\" not shown"));

  device.RequestStoreReview();
  EXPECT_TRUE(logs.Contains("RequestStoreReview"));
}

TEST(SdlDeviceTest, VibrateWithoutAHapticDeviceIsLogged) {
  LogCapture logs;
  SdlDevice device;
  device.Vibrate(40);
  // Build machines have no rumble device; on one that has, the buzz is real and not logged.
  EXPECT_TRUE(logs.Contains("Vibrate 40 ms"));
}

TEST(SdlDeviceTest, ADialogThatCannotBeShownAnswersCancel) {
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) {
    GTEST_SKIP() << "a display is present: a real dialog would wait for a click";
  }
  LogCapture logs;
  SdlDevice device;
  // Empty until the callback runs, which tells a missing answer apart from a cancel.
  std::optional<bool> answer;
  device.ShowDialog("Title", "Message", "OK", "Cancel", [&](bool ok) { answer = ok; });
  ASSERT_TRUE(answer.has_value());
  EXPECT_FALSE(*answer);
  EXPECT_TRUE(logs.Contains("could not be shown"));
}

TEST(SdlDeviceTest, ReachabilityFollowsTheOfflineSetting) {
  SdlDevice device;
  EXPECT_TRUE(device.IsInternetReachable());
  device.SetOffline(true);
  EXPECT_FALSE(device.IsInternetReachable());
  EXPECT_FALSE(SdlDevice(SdlDevice::Settings{.offline = true}).IsInternetReachable());
}

TEST(DefaultDataDirectoryTest, IsACreatedDirectoryUnderTheUsersDataHome) {
  namespace fs = std::filesystem;
  // Declared before the environment helper, so XDG_DATA_HOME is restored before this directory
  // object is destroyed.
  const engine::testing::TempDir home{"defuse_data"};
  ScopedEnv env;
  env.Set("XDG_DATA_HOME", home.string().c_str());
  const std::string dir = DefaultDataDirectory();
  // SDL's path ends in a separator, as in home/defuse/defuse/, so the first parent_path drops only
  // that separator and the next two drop the two directory names.
  EXPECT_EQ(fs::path(dir).parent_path().parent_path().parent_path(), home.path());
  EXPECT_TRUE(fs::is_directory(dir));
}

TEST(FakeDeviceTest, DialogsWaitForAnswersInOrder) {
  FakeDevice device;
  std::vector<std::string> answers;
  device.ShowDialog("first", "m", "ok", "cancel", [&](bool ok) {
    answers.push_back(ok ? "first ok" : "first cancel");
    // A dialog shown from a callback queues behind the others.
    device.ShowDialog("third", "m", "ok", "cancel",
                      [&](bool ok2) { answers.push_back(ok2 ? "third ok" : "third cancel"); });
  });
  device.ShowDialog("second", "m", "ok", "cancel",
                    [&](bool ok) { answers.push_back(ok ? "second ok" : "second cancel"); });
  // The third dialog does not exist yet: it is shown by the first one's callback, which has not
  // run.
  EXPECT_EQ(device.pendingDialogs(), 2u);
  // Answering the first dialog queues the third behind the second, so the next two answers go to
  // the second and the third, and the fourth call finds nothing waiting.
  EXPECT_TRUE(device.AnswerDialog(true));
  EXPECT_TRUE(device.AnswerDialog(false));
  EXPECT_TRUE(device.AnswerDialog(true));
  EXPECT_FALSE(device.AnswerDialog(true));
  EXPECT_EQ(answers, (std::vector<std::string>{"first ok", "second cancel", "third ok"}));
  // Answered dialogs stay in the record; only the waiting callbacks are removed.
  ASSERT_EQ(device.dialogs.size(), 3u);
  EXPECT_EQ(device.dialogs[2].title, "third");

  device.autoAnswer = true;
  bool answered = false;
  // The callback runs inside ShowDialog, so the result can be checked on the next line and nothing
  // is left pending.
  device.ShowDialog("auto", "m", "ok", "cancel", [&](bool ok) { answered = ok; });
  EXPECT_TRUE(answered);
  EXPECT_EQ(device.pendingDialogs(), 0u);
}

TEST(FakeDeviceTest, RecordsWhatTheGameAskedFor) {
  FakeDevice device;
  device.Vibrate(30);
  EXPECT_TRUE(device.OpenUrl("https://example.org"));
  EXPECT_FALSE(device.OpenUrl("intent://x"));
  device.RequestStoreReview();
  EXPECT_EQ(device.vibrations, std::vector<int>{30});
  // The refused address appears among the requests but not among the opened ones.
  EXPECT_EQ(device.requestedUrls, (std::vector<std::string>{"https://example.org", "intent://x"}));
  EXPECT_EQ(device.openedUrls, std::vector<std::string>{"https://example.org"});
  EXPECT_EQ(device.storeReviewRequests, 1);
}

TEST(FakeHttpClientTest, AnswersRequestsInOrderWhenTold) {
  FakeHttpClient http;
  std::vector<int> statuses;
  // The callback makes another request while its own response is being delivered; that one must
  // queue behind the Post made below.
  http.Get("https://config.example/c.json", {{"A", "1"}}, 3.0, [&](const HttpResponse& r) {
    statuses.push_back(r.status);
    http.Get("https://config.example/again", {}, 3.0, [&](const HttpResponse& r2) { statuses.push_back(r2.status); });
  });
  http.Post("https://collect.example/", "body", "text/plain", {}, 2.0,
            [&](const HttpResponse& r) { statuses.push_back(r.status); });
  ASSERT_EQ(http.requests.size(), 2u);
  EXPECT_EQ(http.requests[1].method, "POST");
  EXPECT_EQ(http.requests[1].body, "body");
  // The statuses show who got which response: 200 goes to the first Get, 500 to the Post and 204
  // to the Get made from the first callback.
  EXPECT_TRUE(http.Respond({200, "{}", {}}));
  EXPECT_TRUE(http.Respond({500, {}, {}}));
  EXPECT_TRUE(http.Respond({204, {}, {}}));
  EXPECT_FALSE(http.Respond({200, {}, {}}));
  EXPECT_EQ(statuses, (std::vector<int>{200, 500, 204}));
}

}  // namespace
}  // namespace engine
