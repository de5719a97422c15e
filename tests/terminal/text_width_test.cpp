/*
 * Pins down how text is measured, from bytes up to columns. decodeUtf8At reads one character,
 * splitGraphemes groups characters into units that each have a width, and displayWidth gives the
 * columns of a whole text. Malformed input is not an error at these levels: it turns into a
 * replacement character and decoding goes on one byte later.
 */
#include "terminal/text_width.hpp"
#include "terminal/utf8.hpp"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

struct WidthCase {
    const char* name;
    std::string text;
    // Terminal columns, not bytes or characters: "素数" has six bytes and two characters but takes
    // four columns.
    int width;
};

class DisplayWidthTest : public ::testing::TestWithParam<WidthCase> {};

TEST_P(DisplayWidthTest, MeasuresColumns) {
    EXPECT_EQ(displayWidth(GetParam().text), GetParam().width) << GetParam().name;
}

// The header adds up as 10 columns before the heart, 2 for the heart and 12 after it, 24 in all.
// Joined sequences count once: the family holds three wide emoji yet takes 2 columns, not 6.
INSTANTIATE_TEST_SUITE_P(
    Texts, DisplayWidthTest,
    ::testing::Values(WidthCase{"ascii", "Check", 5}, WidthCase{"empty", "", 0},
                      WidthCase{"heart with emoji selector", "❤️", 2},
                      WidthCase{"heart alone is narrow", "❤", 1},
                      WidthCase{"header", "Made with ❤️ by Kestrane", 24},
                      WidthCase{"combining accent", "e\xCC\x81", 1}, WidthCase{"cjk", "素数", 4},
                      WidthCase{"wide emoji", "😀", 2},
                      WidthCase{"skin tone joins its emoji", "👍🏽", 2},
                      WidthCase{"zwj family is one emoji", "👩‍👩‍👧", 2},
                      WidthCase{"flag", "🇩🇪", 2}, WidthCase{"box drawing", "╭─╮", 3},
                      WidthCase{"symbols of the menu", "✓↕→←÷✦⋯", 7},
                      WidthCase{"bengali vowel sign joins its consonant", "কু", 1},
                      WidthCase{"hangul jamo make one syllable", "\u1100\u1161", 2},
                      WidthCase{"keycap sequence", "1\uFE0F\u20E3", 2}));

TEST(SplitGraphemesTest, KeepsMarksAndSelectorsWithTheirBase) {
    const auto graphemes = splitGraphemes("a❤️e\xCC\x81");
    // The count is asserted, not just expected, because the lines below index into the result.
    ASSERT_EQ(graphemes.size(), 3U);
    EXPECT_EQ(graphemes[0].text, "a");
    EXPECT_EQ(graphemes[1].text, "❤️");
    EXPECT_EQ(graphemes[1].width, 2);
    // Terminals differ on whether the selector widens the heart, so its width is marked uncertain,
    // while that of an accented letter is not.
    EXPECT_TRUE(graphemes[1].widthUncertain);
    EXPECT_EQ(graphemes[2].text, "e\xCC\x81");
    EXPECT_FALSE(graphemes[2].widthUncertain);
}

TEST(SplitGraphemesTest, ControlsAndStrayMarksBecomeVisibleBlanks) {
    // The tab turns into a space of width 1, and the accent after it then has a base to join.
    const auto graphemes = splitGraphemes("\t\xCC\x81");
    ASSERT_EQ(graphemes.size(), 1U) << "the stray mark combines with the blank of the tab";
    EXPECT_EQ(graphemes[0].width, 1);
    EXPECT_EQ(graphemes[0].text, " \xCC\x81");
}

TEST(SplitGraphemesTest, MalformedBytesBecomeReplacementCharacters) {
    // FF can never start a character, and C3 starts one of two bytes that the end of the text cuts
    // off. Each gets a replacement of its own.
    const auto graphemes = splitGraphemes("a\xFF\xC3");
    ASSERT_EQ(graphemes.size(), 3U);
    EXPECT_EQ(graphemes[1].text, "\xEF\xBF\xBD");
    EXPECT_EQ(graphemes[2].text, "\xEF\xBF\xBD");
}

struct DecodeCase {
    std::string_view bytes;
    char32_t codepoint;
    // How far the caller moves on. Among the cases below it is 0 just for empty text, so a loop
    // over the rest always advances.
    std::size_t consumed;
};

class Utf8DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8DecodeTest, DecodesValidCharactersAndTakesOneBadByteAtATime) {
    // No case expects 99, so a decoder that leaves the count unset fails.
    std::size_t consumed = 99;
    EXPECT_EQ(decodeUtf8At(GetParam().bytes, consumed), GetParam().codepoint);
    EXPECT_EQ(consumed, GetParam().consumed);
}

// The valid cases sit at the edges of each length: 0x80 and 0x7FF for two bytes, 0x800 and 0xFFFF
// for three, 0x10FFFF for four. The overlong E0 9F BF would spell 0x7FF in three bytes. In the
// last case only E2 is consumed, so the x is not swallowed with the broken character.
INSTANTIATE_TEST_SUITE_P(
    Forms, Utf8DecodeTest,
    ::testing::Values(DecodeCase{"", kReplacementCharacter, 0}, DecodeCase{"Az", U'A', 1},
                      DecodeCase{"\xC2\x80", 0x80, 2}, DecodeCase{"\xDF\xBF", 0x7FF, 2},
                      DecodeCase{"\xE0\xA0\x80", 0x800, 3}, DecodeCase{"\xEF\xBF\xBF", 0xFFFF, 3},
                      DecodeCase{"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
                      DecodeCase{"\xC1\xBF", kReplacementCharacter, 1},         // overlong
                      DecodeCase{"\xE0\x9F\xBF", kReplacementCharacter, 1},     // overlong
                      DecodeCase{"\xF0\x8F\xBF\xBF", kReplacementCharacter, 1}, // overlong
                      DecodeCase{"\xED\xBF\xBF", kReplacementCharacter, 1},     // surrogate
                      DecodeCase{"\xF4\x90\x80\x80", kReplacementCharacter, 1}, // too high
                      DecodeCase{"\xF5\x80\x80\x80", kReplacementCharacter, 1},
                      DecodeCase{"\x80", kReplacementCharacter, 1},
                      DecodeCase{"\xE2\x82", kReplacementCharacter, 1}, // cut short
                      DecodeCase{"\xE2\x82x", kReplacementCharacter, 1}));

TEST(Utf8Test, RejectsOverlongAndSurrogateForms) {
    std::size_t consumed = 0;
    EXPECT_EQ(decodeUtf8At("\xC0\xAF", consumed), kReplacementCharacter);
    // These bytes would spell U+D800, the first surrogate; the table above has U+DFFF, the last.
    EXPECT_EQ(decodeUtf8At("\xED\xA0\x80", consumed), kReplacementCharacter);
    EXPECT_EQ(consumed, 1U);
    EXPECT_EQ(decodeUtf8At("\xF0\x9F\x98\x80", consumed), U'\U0001F600');
    EXPECT_EQ(consumed, 4U);
}

TEST(Utf8Test, EncodesEveryLength) {
    // One to four bytes, including the highest code point of the two-, three- and four-byte forms.
    for (const char32_t codepoint :
         {U'A', U'é', U'\u07FF', U'✓', U'\uFFFF', U'\U0001F600', U'\U0010FFFF'}) {
        std::string encoded;
        appendUtf8(encoded, codepoint);
        std::size_t consumed = 0;
        EXPECT_EQ(decodeUtf8At(encoded, consumed), codepoint);
        // Equal sizes show that the encoder wrote one character and nothing after it.
        EXPECT_EQ(consumed, encoded.size());
    }
}

} // namespace
} // namespace quorvex
