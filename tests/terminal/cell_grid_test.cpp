/*
 * Tests the grid of terminal cells that frames are drawn into: drawing text, boxes and fills, then
 * reading back cells or rows as text. Most of the care goes to characters two columns wide, which
 * take a head cell and a continuation cell that must not be separated. The rest covers clipping,
 * shortening and how the style of new text joins the style already in a cell.
 */
#include "terminal/cell_grid.hpp"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

// The value-initialized style has the default background, which drawText() takes as leave the
// cell's own background in place.
const Style kPlain{};
const Style kBold{Color::terminalDefault(), Color::terminalDefault(), kAttrBold};

// "Made with " takes 10 columns, the emoji 2 and " by Kestrane" 12, which makes 24. Drawn from
// column 1, the emoji has columns 11 and 12, a space has 13 and "b" has 14.
TEST(CellGridTest, HeaderWithEmojiTakesItsTrueWidth) {
    CellGrid grid(30, 1);
    const int advanced = grid.drawText(1, 0, "Made with ❤️ by Kestrane", kPlain);
    EXPECT_EQ(advanced, 24);
    EXPECT_EQ(grid.rowText(0), " Made with ❤️ by Kestrane");
    EXPECT_TRUE(grid.at(11, 0).wide);
    EXPECT_TRUE(grid.at(12, 0).continuation);
    EXPECT_EQ(grid.at(14, 0).text, "b") << "text after the emoji starts two columns on";
}

// Three letters and a wide character fill the 5 columns exactly; with four letters it would need a
// sixth, so it is dropped whole.
TEST(CellGridTest, ClipsAtTheEdgeWithoutHalfAWideCharacter) {
    CellGrid grid(5, 1);
    grid.drawText(0, 0, "abc素", kPlain);
    EXPECT_EQ(grid.rowText(0), "abc素");
    grid.drawText(0, 0, "abcd素", kPlain);
    EXPECT_EQ(grid.rowText(0), "abcd") << "the wide character does not fit in the last column";
    EXPECT_FALSE(grid.at(4, 0).wide);
}

// The two characters hold columns 0-1 and 2-3. Writing column 1 hits the tail of the first,
// writing column 2 the head of the second.
TEST(CellGridTest, OverwritingHalfOfAWideCharacterBlanksTheOtherHalf) {
    CellGrid grid(6, 1);
    grid.drawText(0, 0, "素数", kPlain);
    grid.drawText(1, 0, "x", kPlain);
    EXPECT_EQ(grid.rowText(0), " x数");
    grid.drawText(2, 0, "y", kPlain);
    EXPECT_EQ(grid.rowText(0), " xy") << "the head of 数 was overwritten, so its tail is blank";
    EXPECT_FALSE(grid.at(3, 0).continuation);
}

// The inner clip is cut to the outer one: columns 3 to 12 and 1 to 6 leave 3 to 6, four cells on
// row 1. After the scopes end, column 8 can be drawn again.
TEST(CellGridTest, ClipRectanglesNest) {
    CellGrid grid(10, 3);
    {
        ClipScope outer(grid, Rect{1, 0, 6, 3});
        ClipScope inner(grid, Rect{3, 1, 10, 1});
        grid.fill(Rect{0, 0, 10, 3}, kPlain, "#");
    }
    grid.drawText(8, 2, "ok", kPlain);
    EXPECT_EQ(grid.toText(), "\n   ####\n        ok\n");
}

// The limit includes the ellipsis: 8 columns hold 7 digits and "…". The return value is the width
// used, so the short text gives 4.
TEST(CellGridTest, FittedTextEndsInAnEllipsis) {
    CellGrid grid(20, 2);
    EXPECT_EQ(grid.drawTextFitted(0, 0, "18446744073709551615", kPlain, 8), 8);
    EXPECT_EQ(grid.drawTextFitted(0, 1, "Next", kPlain, 8), 4);
    EXPECT_EQ(grid.toText(), "1844674…\nNext\n");
}

TEST(CellGridTest, BoxesInThreeLineStyles) {
    CellGrid grid(12, 3);
    grid.drawBox(Rect{0, 0, 4, 3}, kPlain);
    grid.drawBox(Rect{4, 0, 4, 3}, kPlain, BoxLines::Rounded);
    grid.drawBox(Rect{8, 0, 4, 3}, kPlain, BoxLines::Heavy);
    EXPECT_EQ(grid.toText(), "┌──┐╭──╮┏━━┓\n"
                             "│  ││  │┃  ┃\n"
                             "└──┘╰──╯┗━━┛\n");
}

// Text adds its attributes to those of the cell, so bold over reverse has both, and its background
// replaces the cell's if it is set. fill() replaces the background even with the default one.
TEST(CellGridTest, TextKeepsTheBackgroundUnderIt) {
    CellGrid grid(6, 1);
    const Color green = Color::rgb(48, 209, 88);
    grid.fill(Rect{0, 0, 3, 1}, Style{{}, green, kAttrNone});
    grid.fill(Rect{3, 0, 3, 1}, Style{{}, {}, kAttrReverse});
    grid.drawText(1, 0, "✓", kBold);
    grid.drawText(4, 0, "x", kBold);
    grid.drawText(0, 0, "y", Style{{}, Color::rgb(1, 2, 3), kAttrNone});
    EXPECT_EQ(grid.at(1, 0).style.background, green);
    EXPECT_EQ(grid.at(4, 0).style.attributes, kAttrBold | kAttrReverse);
    EXPECT_EQ(grid.at(0, 0).style.background, Color::rgb(1, 2, 3)) << "a set background wins";
    grid.fill(Rect{0, 0, 6, 1}, Style{});
    EXPECT_TRUE(grid.at(1, 0).style.background.isDefault) << "fill sets the background";
}

// The rectangle covers columns 0 to 2, so column 3 is the first that must stay as it was.
TEST(CellGridTest, HighlightKeepsTextAndAddsStyle) {
    CellGrid grid(6, 1);
    grid.drawText(0, 0, "Check", kBold);
    const Color blue = Color::rgb(0, 122, 255);
    grid.highlight(Rect{0, 0, 3, 1}, blue, kAttrUnderline);
    EXPECT_EQ(grid.rowText(0), "Check");
    EXPECT_EQ(grid.at(2, 0).style.background, blue);
    EXPECT_EQ(grid.at(2, 0).style.attributes, kAttrBold | kAttrUnderline);
    EXPECT_TRUE(grid.at(3, 0).style.background.isDefault);
}

} // namespace
} // namespace quorvex
