#include "game/app/remote/firebase_config.h"

#include <gtest/gtest.h>

#include "game/app/remote/remote_test_world.h"

namespace game {
namespace {

using testing::SampleConfig;

struct ParseCase {
  const char* key;
  const char* text;
  bool accepted;
  /// The field's text after the call (unchanged from the built-in value when refused).
  const char* valueAfter;
};

class FirebaseConfigParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(FirebaseConfigParseTest, EachMarkerAcceptsItsFormAndLeavesTheFieldOnARefusal) {
  const ParseCase& c = GetParam();
  SampleConfig config;
  const std::string why = config.TrySet(c.key, c.text);
  EXPECT_EQ(why.empty(), c.accepted) << c.key << " <- [" << c.text << "]: " << why;
  EXPECT_EQ(config.FindField(c.key)->valueText(), c.valueAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Markers, FirebaseConfigParseTest,
    ::testing::Values(
        // Bool: True/False in any case.
        ParseCase{"t_flag", "True", true, "true"}, ParseCase{"t_flag", "tRUE", true, "true"},
        ParseCase{"t_flag", "FALSE", true, "false"}, ParseCase{"t_flag", "1", false, "false"},
        ParseCase{"t_flag", "", false, "false"}, ParseCase{"t_flag", "yes", false, "false"},
        // Int: 32-bit integers only.
        ParseCase{"t_count", "42", true, "42"}, ParseCase{"t_count", "+7", true, "7"},
        ParseCase{"t_count", "2147483647", true, "2147483647"}, ParseCase{"t_count", "2147483648", false, "3"},
        ParseCase{"t_count", "4.5", false, "3"}, ParseCase{"t_count", "12abc", false, "3"},
        ParseCase{"t_count", "", false, "3"},
        // Int with a validation hook: parses, but a count of zero means nothing usable.
        ParseCase{"t_count", "0", false, "3"}, ParseCase{"t_count", "-2", false, "3"},
        // Float: finite single-precision numbers.
        ParseCase{"t_rate", "1.25", true, "1.25"}, ParseCase{"t_rate", "-3", true, "-3.0"},
        ParseCase{"t_rate", "1e40", false, "0.5"}, ParseCase{"t_rate", "nan", false, "0.5"},
        ParseCase{"t_rate", "fast", false, "0.5"}, ParseCase{"t_rate", "", false, "0.5"},
        // String: non-empty; surrounding quotes removed.
        ParseCase{"t_name", "neon", true, "\"neon\""}, ParseCase{"t_name", "\"quoted\"", true, "\"quoted\""},
        ParseCase{"t_name", "", false, "\"base\""}, ParseCase{"t_name", "\"\"", false, "\"base\""},
        // … and text: bytes that are not UTF-8 would break every document the value reaches.
        ParseCase{"t_name", "caf\xC3\xA9", true, "\"caf\xC3\xA9\""}, ParseCase{"t_name", "\xA2\xFF", false, "\"base\""},
        // Int list: a JSON array of integers; null, other shapes and an empty list fail.
        ParseCase{"t_rewards", "[1, 2, 3]", true, "[1,2,3]"}, ParseCase{"t_rewards", "null", false, "[10,20]"},
        ParseCase{"t_rewards", "[1, \"2\"]", false, "[10,20]"}, ParseCase{"t_rewards", "{}", false, "[10,20]"},
        ParseCase{"t_rewards", "[]", false, "[10,20]"}, ParseCase{"t_rewards", "[1.5]", false, "[10,20]"},
        // JSON: the field's shape; blank text, bad JSON and unusable values fail.
        ParseCase{"t_bonus", R"({"duration": 20, "multiplier": 2})", true, R"({"duration":20,"multiplier":2.0})"},
        ParseCase{"t_bonus", "  ", false, R"({"duration":30,"multiplier":1.5})"},
        ParseCase{"t_bonus", "{\"duration\": ", false, R"({"duration":30,"multiplier":1.5})"},
        ParseCase{"t_bonus", R"({"duration": "long"})", false, R"({"duration":30,"multiplier":1.5})"},
        ParseCase{"t_bonus", R"({"duration": 20, "multiplier": 0.5})", false, R"({"duration":30,"multiplier":1.5})"},
        // Nested far deeper than any value needs: refused before anything walks it.
        ParseCase{"t_bonus", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
                  false, R"({"duration":30,"multiplier":1.5})"},
        // Enum: the exact member name.
        ParseCase{"t_mode", "Hard", true, "Hard"}, ParseCase{"t_mode", "hard", false, "Easy"},
        ParseCase{"t_mode", "1", false, "Easy"}, ParseCase{"t_mode", "", false, "Easy"}));

TEST(FirebaseConfigTest, EveryRecordedValueTextParsesBackToTheSameValue) {
  // The value texts are what the service stores as fallbacks: each must pass its own rule.
  SampleConfig source;
  source.flag = true;
  source.count = 9;
  source.rate = 0.25F;
  source.name = "wild";
  source.rewards = {5};
  source.bonus = {12, 3.0F};
  source.mode = SampleConfig::Mode::Hard;
  SampleConfig copy;
  for (const RemoteField& f : source.RemoteFields()) {
    EXPECT_TRUE(copy.SetJSON(f.key, f.valueText())) << f.key;
  }
  EXPECT_EQ(copy.GetConfigJSON(), source.GetConfigJSON());
}

TEST(FirebaseConfigTest, GetConfigJsonListsEveryFieldInDeclarationOrder) {
  SampleConfig config;
  EXPECT_EQ(config.GetConfigJSON(),
            "t_flag - false \nt_count - 3 \nt_rate - 0.5 \nt_name - \"base\" \nt_rewards - [10,20] \n"
            "t_bonus - {\"duration\":30,\"multiplier\":1.5} \nt_mode - Easy \n");
}

TEST(FirebaseConfigTest, SetJsonWithAnUnknownKeyChangesNothing) {
  SampleConfig config;
  const std::string before = config.GetConfigJSON();
  EXPECT_FALSE(config.SetJSON("no_such_key", "1"));
  EXPECT_EQ(config.GetConfigJSON(), before);
}

}  // namespace
}  // namespace game
