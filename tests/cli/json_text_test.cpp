/*
 * Checks the JSON string that appendJsonString writes for plain text, control characters and
 * malformed UTF-8. Each test passes its text through jsonOf, which collects the output in a
 * StringOutput, and compares it with a literal or parses it back with nlohmann-json.
 */
#include "cli/json_text.hpp"
#include "fake_channels.hpp"
#include "json_lines.hpp"

#include <gtest/gtest.h>

namespace quorvex::cli {
namespace {

std::string jsonOf(std::string_view text) {
    testing::StringOutput channel;
    {
        // The inner scope destroys the buffer before the channel's text is read, so nothing is
        // still held back in it.
        OutputBuffer out(channel, false);
        appendJsonString(out, text);
    }
    return channel.text();
}

TEST(JsonTextTest, EscapesQuotesBackslashesAndControlCharacters) {
    EXPECT_EQ(jsonOf("no \"previous\" prime"), "\"no \\\"previous\\\" prime\"");
    EXPECT_EQ(jsonOf("a\\b"), "\"a\\\\b\"");
    EXPECT_EQ(jsonOf("one\n\ntwo\t\r"), "\"one\\n\\ntwo\\t\\r\"");
    // The explicit length keeps the final NUL, at which a plain literal would end.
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
    // Parsing without exceptions lets malformed output fail the assertion below, which prints it.
    const auto value = quorvex::testing_json::Json::parse(jsonOf(text), nullptr, false);
    ASSERT_TRUE(value.is_string()) << jsonOf(text);
    EXPECT_EQ(value.get<std::string>(), text);
}

struct JsonTextCase {
    std::string text;
    std::string json;
};

class JsonUtf8Test : public ::testing::TestWithParam<JsonTextCase> {};

TEST_P(JsonUtf8Test, OutputIsValidUtf8WithEveryControlEscaped) {
    EXPECT_EQ(jsonOf(GetParam().text), "\"" + GetParam().json + "\"");
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, JsonUtf8Test,
    ::testing::Values(JsonTextCase{"\xff", "\\ufffd"}, // not UTF-8
                      JsonTextCase{"\xc2\x9b"
                                   "2J",
                                   "\\u009b2J"},                             // C1 CSI
                      JsonTextCase{"a\x7f", "a\\u007f"},                     // DEL
                      JsonTextCase{"\xc3", "\\ufffd"},                       // cut short
                      JsonTextCase{"\xe2\x82x", "\\ufffd\\ufffdx"},          // cut short
                      JsonTextCase{"\xc0\xaf", "\\ufffd\\ufffd"},            // overlong
                      JsonTextCase{"\xed\xa0\x80", "\\ufffd\\ufffd\\ufffd"}, // surrogate
                      JsonTextCase{"\xf4\x90\x80\x80", "\\ufffd\\ufffd\\ufffd\\ufffd"},
                      JsonTextCase{"\xc2\xa0\xc3\xa9\u20ac\U0001F600",
                                   "\xc2\xa0\xc3\xa9\u20ac\U0001F600"}));

} // namespace
} // namespace quorvex::cli
