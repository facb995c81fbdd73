/*
 * Checks the nesting limit, the UTF-8 validation and the lenient dump, the first two through
 * tables of inputs with their expected verdicts. The nesting cases go through ParseOutsideJson, so
 * an accepted text must also parse as JSON. The dump is tried with one well-formed string and one
 * broken one.
 */
#include "engine/core/json_text.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(JsonTextTest, NestingIsCountedOutsideStringsAndComments) {
  struct Case {
    std::string text;
    bool comments;
    bool accepted;
  };
  // The first two rows sit on either side of the default limit of 64.
  const Case cases[] = {
      {std::string(64, '[') + std::string(64, ']'), false, true},
      {std::string(65, '[') + std::string(65, ']'), false, false},
      {R"({"a":")" + std::string(200, '[') + R"("})", false, true},  // brackets inside a string
      {R"({"a":"\"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["})", false, true},
      {"// " + std::string(100, '{') + "\n[1]", true, true},
      {"/* " + std::string(100, '{') + " */ [1]", true, true},
      {std::string(100000, '{'), false, false},  // and no stack is spent finding out
  };
  for (const Case& c : cases) {
    std::string why;
    const Json j = ParseOutsideJson(c.text, &why, c.comments);
    EXPECT_EQ(!j.is_discarded(), c.accepted) << c.text.substr(0, 40) << " " << why;
    // The rejected rows are 130 and 100000 characters long, so the message is checked for both.
    if (!c.accepted && c.text.size() > 100) {
      EXPECT_NE(why.find("nested deeper than 64"), std::string::npos);
    }
  }
  std::string why;
  EXPECT_TRUE(ParseOutsideJson("{nope", &why).is_discarded());
  EXPECT_FALSE(why.empty()) << "a syntax error is explained too";
}

TEST(JsonTextTest, Utf8IsCheckedByteByByte) {
  struct Case {
    const char* text;
    bool valid;
  };
  // The invalid rows are sequences cut short, a stray continuation byte, an overlong form (C0 AF),
  // a surrogate (ED A0 80), a value past U+10FFFF (F4 90 80 80 is 0x110000) and a byte that can't
  // lead.
  const Case cases[] = {
      {"plain", true},     {"caf\xC3\xA9", true}, {"\xE2\x82\xAC", true},  {"\xF0\x9F\x92\xA3", true},  {"\xC3", false},
      {"\xA9", false},     {"\xC0\xAF", false},   {"\xED\xA0\x80", false}, {"\xF4\x90\x80\x80", false}, {"\xFF", false},
      {"\xE2\x82", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.text;
}

TEST(JsonTextTest, InvalidUtf8IsReplacedNeverThrown) {
  // Starts as true so that the first call has to reset it.
  bool replaced = true;
  EXPECT_EQ(DumpValidUtf8(Json{{"a", "fine"}}, &replaced), R"({"a":"fine"})");
  EXPECT_FALSE(replaced);
  EXPECT_EQ(DumpValidUtf8(Json("x\xC3"), &replaced), "\"x\xEF\xBF\xBD\"");
  EXPECT_TRUE(replaced);
}

}  // namespace
}  // namespace engine
