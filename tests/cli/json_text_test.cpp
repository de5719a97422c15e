#include "cli/json_text.hpp"
#include "fake_channels.hpp"
#include "json_lines.hpp"

#include <gtest/gtest.h>

namespace quorvex::cli {
namespace {

std::string jsonOf(std::string_view text) {
    testing::StringOutput channel;
    {
        OutputBuffer out(channel, false);
        appendJsonString(out, text);
    }
    return channel.text();
}

TEST(JsonTextTest, EscapesQuotesBackslashesAndControlCharacters) {
    EXPECT_EQ(jsonOf("no \"previous\" prime"), "\"no \\\"previous\\\" prime\"");
    EXPECT_EQ(jsonOf("a\\b"), "\"a\\\\b\"");
    EXPECT_EQ(jsonOf("one\n\ntwo\t\r"), "\"one\\n\\ntwo\\t\\r\"");
    EXPECT_EQ(jsonOf(std::string_view("\x01\x1f\0", 3)), "\"\\u0001\\u001f\\u0000\"");
    EXPECT_EQ(jsonOf("2\u00B3 \u2076"), "\"2\u00B3 \u2076\"");
    EXPECT_EQ(jsonOf(""), "\"\"");
}

TEST(JsonTextTest, EveryByteBelowTheSpaceRoundTrips) {
    std::string text;
    for (char character = 0; character < 0x20; ++character) {
        text.push_back(character);
    }
    text += "\"\\/end";
    const auto value = quorvex::testing_json::Json::parse(jsonOf(text), nullptr, false);
    ASSERT_TRUE(value.is_string()) << jsonOf(text);
    EXPECT_EQ(value.get<std::string>(), text);
}

} // namespace
} // namespace quorvex::cli
