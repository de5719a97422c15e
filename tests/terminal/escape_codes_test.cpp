/*
 * Checks how colour support and light or dark appearance are read from environment variables, and
 * which exact bytes the terminal is sent. An RGB colour is first matched to a palette index, and
 * the graphic rendition then spells that index in the form the palette size calls for. The
 * environments are built in place, so the results do not depend on the terminal that runs the
 * tests.
 */
#include "terminal/color_mode.hpp"
#include "terminal/escape_codes.hpp"
#include "test_environment.hpp"

#include <gtest/gtest.h>
#include <map>

namespace quorvex {
namespace {

TEST(ColorModeTest, FollowsNoColorAndColorTerm) {
    EXPECT_EQ(detectColorMode(environmentOf({})), ColorMode::Palette);
    EXPECT_EQ(detectColorMode(environmentOf({{"COLORTERM", "truecolor"}})), ColorMode::TrueColor);
    EXPECT_EQ(detectColorMode(environmentOf({{"COLORTERM", "24bit"}})), ColorMode::TrueColor);
    // A COLORTERM value that names no known depth counts as if it were unset.
    EXPECT_EQ(detectColorMode(environmentOf({{"COLORTERM", "yes"}})), ColorMode::Palette);
    EXPECT_EQ(detectColorMode(environmentOf({{"NO_COLOR", "1"}, {"COLORTERM", "truecolor"}})),
              ColorMode::None);
    EXPECT_EQ(detectColorMode(environmentOf({{"NO_COLOR", ""}})), ColorMode::Palette)
        << "an empty NO_COLOR does not count";
}

TEST(ColorModeTest, AppearanceFromTheBackgroundInColorFgBg) {
    EXPECT_EQ(detectAppearance(environmentOf({})), Appearance::Dark);
    EXPECT_EQ(detectAppearance(environmentOf({{"COLORFGBG", "15;0"}})), Appearance::Dark);
    EXPECT_EQ(detectAppearance(environmentOf({{"COLORFGBG", "0;15"}})), Appearance::Light);
    // The background is the last field, not the second: here 7, a light colour, after a middle
    // field that names none.
    EXPECT_EQ(detectAppearance(environmentOf({{"COLORFGBG", "0;default;7"}})), Appearance::Light);
    EXPECT_EQ(detectAppearance(environmentOf({{"COLORFGBG", "0;8"}})), Appearance::Dark);
    EXPECT_EQ(detectAppearance(environmentOf({{"COLORFGBG", "0;default"}})), Appearance::Dark);
}

TEST(ColorModeTest, NearestPaletteEntries) {
    EXPECT_EQ(nearestPaletteIndex(Color::rgb(0, 0, 0), 256), 16) << "the cube's black";
    EXPECT_EQ(nearestPaletteIndex(Color::rgb(255, 255, 255), 256), 231);
    // The colour cube has levels 0, 95, 135, 175, 215 and 255. Green 122 is nearest to 135, so the
    // index is 16 + 36*0 + 6*2 + 5 = 33.
    EXPECT_EQ(nearestPaletteIndex(Color::rgb(0, 122, 255), 256), 33);
    // The grey ramp starts at 232 with level 8 and rises by 10, so 232 + 12 is exactly 128.
    EXPECT_EQ(nearestPaletteIndex(Color::rgb(128, 128, 128), 256), 244) << "the grey ramp";
    EXPECT_EQ(nearestPaletteIndex(Color::rgb(52, 199, 89), 8), 2) << "green";
    EXPECT_EQ(nearestPaletteIndex(Color::rgb(255, 255, 255), 16), 15);
}

TEST(EscapeCodesTest, GraphicRenditionPerColorMode) {
    const Style style{Color::rgb(0, 122, 255), Color::terminalDefault(),
                      kAttrBold | kAttrUnderline};
    EXPECT_EQ(escape::selectGraphicRendition(style, ColorMode::TrueColor, 256),
              "\x1b[0;1;4;38;2;0;122;255m");
    EXPECT_EQ(escape::selectGraphicRendition(style, ColorMode::Palette, 256),
              "\x1b[0;1;4;38;5;33m");
    const Style green{Color::rgb(52, 199, 89), Color::terminalDefault(), kAttrNone};
    EXPECT_EQ(escape::selectGraphicRendition(green, ColorMode::Palette, 8), "\x1b[0;32m");
    EXPECT_EQ(escape::selectGraphicRendition(style, ColorMode::None, 256), "\x1b[0;1;4m");
    const Style white{Color::rgb(255, 255, 255), Color::rgb(255, 149, 0), kAttrNone};
    // With 16 colours the bright half has its own codes: white is index 15, written 90 + 7, while
    // the orange background falls to index 3, written 40 + 3.
    EXPECT_EQ(escape::selectGraphicRendition(white, ColorMode::Palette, 16), "\x1b[0;97;43m");
}

TEST(EscapeCodesTest, ClipboardRequestIsBase64) {
    EXPECT_EQ(escape::base64(""), "");
    EXPECT_EQ(escape::base64("f"), "Zg==");
    EXPECT_EQ(escape::base64("fo"), "Zm8=");
    EXPECT_EQ(escape::base64("foo"), "Zm9v");
    // The request ends with BEL, and its payload is the Base64 of the text, not the text itself.
    EXPECT_EQ(escape::setClipboard("907"), "\x1b]52;c;OTA3\a");
}

TEST(EscapeCodesTest, RestoreSwitchesOffEverythingTheProgramSwitchesOn) {
    const std::string_view restore = escape::kRestoreTerminal;
    EXPECT_NE(restore.find("\x1b[?1049l"), std::string_view::npos) << "leaves the alternate screen";
    EXPECT_NE(restore.find("\x1b[?25h"), std::string_view::npos) << "shows the cursor";
    EXPECT_NE(restore.find(escape::kMouseOff), std::string_view::npos);
    EXPECT_NE(restore.find(escape::kBracketedPasteOff), std::string_view::npos);
    EXPECT_NE(restore.find(escape::kResetAttributes), std::string_view::npos);
}

} // namespace
} // namespace quorvex
