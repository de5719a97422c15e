/*
 * Checks the path from a grid of cells to the bytes written for it. The diff compares two grids
 * and gives runs of changed cells, and the flusher, which remembers what it last drew, turns such
 * runs into cursor moves, styles and text. A writer that stores each call lets the tests count the
 * writes as well as compare their bytes.
 */
#include "terminal/escape_codes.hpp"
#include "terminal/escape_flusher.hpp"
#include "terminal/screen_diff.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quorvex {
namespace {

const Style kPlain{};

TEST(ScreenDiffTest, EveryRowWithoutAPreviousGrid) {
    CellGrid grid(4, 2);
    // A run is a row, a first column and a number of cells, so each of these covers a whole row of
    // 4.
    EXPECT_EQ(changedRuns(nullptr, grid), (std::vector<CellRun>{{0, 0, 4}, {1, 0, 4}}));
    // A previous grid of another size cannot be compared cell by cell, so both rows count as
    // changed.
    CellGrid smaller(3, 2);
    EXPECT_EQ(changedRuns(&smaller, grid).size(), 2U);
}

TEST(ScreenDiffTest, OnlyChangedCellsAndWholeWideCharacters) {
    CellGrid before(10, 2);
    before.drawText(0, 0, "Check 91", kPlain);
    CellGrid after = before;
    EXPECT_TRUE(changedRuns(&before, after).empty());
    after.drawText(6, 0, "97", kPlain);
    after.drawText(4, 1, "素", kPlain);
    // "97" over "91" changes only the second digit, at column 6 + 1 = 7. The wide character fills
    // columns 4 and 5, which stay together in one run.
    EXPECT_EQ(changedRuns(&before, after), (std::vector<CellRun>{{0, 7, 1}, {1, 4, 2}}));
    CellGrid restyled = before;
    restyled.highlight(Rect{0, 0, 2, 1}, Color::rgb(1, 2, 3), 0);
    // The text is the same, so a change of style alone is enough to make a run.
    EXPECT_EQ(changedRuns(&before, restyled), (std::vector<CellRun>{{0, 0, 2}}));
}

class RecordingWriter {
public:
    EscapeFlusher::Writer writer() {
        return [this](std::string_view bytes) { writes.emplace_back(bytes); };
    }
    std::vector<std::string> writes;
};

TEST(EscapeFlusherTest, WritesOnlyWhatChanged) {
    RecordingWriter output;
    EscapeFlusher flusher(output.writer(), ColorMode::TrueColor, 256);
    CellGrid grid(12, 2);
    grid.drawText(0, 0, "Value:", kPlain);
    grid.drawText(0, 1, "91", Style{Color::rgb(52, 199, 89), {}, kAttrBold});
    flusher.flush(grid);
    ASSERT_EQ(output.writes.size(), 1U);
    // Searching backwards from position 0 can match only there, so this tests how the write
    // begins.
    EXPECT_EQ(output.writes[0].rfind(escape::kClearScreen, 0), 0U);
    EXPECT_NE(output.writes[0].find("\x1b[0;1;38;2;52;199;89m91"), std::string::npos);

    flusher.flush(grid);
    EXPECT_EQ(output.writes.size(), 1U) << "nothing changed, nothing written";

    grid.drawText(1, 1, "7", Style{Color::rgb(52, 199, 89), {}, kAttrBold});
    flusher.flush(grid);
    ASSERT_EQ(output.writes.size(), 2U);
    // Cursor positions count from 1, so column 1 of row 1 in the grid is 2;2 here. The attributes
    // are reset at both ends, so no style leaks into later output.
    EXPECT_EQ(output.writes[1], "\x1b[0m\x1b[2;2H\x1b[0;1;38;2;52;199;89m7\x1b[0m");

    flusher.invalidate();
    flusher.flush(grid);
    EXPECT_NE(output.writes.back().find("Value:"), std::string::npos) << "redrawn in full";
}

TEST(EscapeFlusherTest, PlacesTheCursorAfterAnEmojiOfUncertainWidth) {
    RecordingWriter output;
    EscapeFlusher flusher(output.writer(), ColorMode::None, 0);
    CellGrid grid(10, 1);
    // The first flush draws the empty grid in full, so that the next write holds only the changes.
    flusher.flush(grid);
    grid.drawText(0, 0, "a❤️b", kPlain);
    flusher.flush(grid);
    // Terminals disagree on whether this emoji takes one cell or two. Its second cell is blanked
    // first, then the emoji is drawn at column 2, and "b" gets its own move to column 4, wherever
    // the cursor ended up.
    EXPECT_EQ(output.writes.back(), "\x1b[0m\x1b[1;1Ha\x1b[1;3H \x1b[1;2H❤️\x1b[1;4Hb\x1b[0m");
}

struct ColorModeCase {
    const char* name;
    ColorMode mode;
    int paletteSize;
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

class EscapeFlusherColorTest : public ::testing::TestWithParam<ColorModeCase> {};

TEST_P(EscapeFlusherColorTest, WritesTheModesColoursAndAlwaysTheAttributes) {
    const ColorModeCase& mode = GetParam();
    RecordingWriter output;
    EscapeFlusher flusher(output.writer(), mode.mode, mode.paletteSize);
    CellGrid grid(10, 1);
    grid.drawText(0, 0, "Check", Style{Color::rgb(52, 199, 89), Color::rgb(0, 0, 0), kAttrBold});
    flusher.flush(grid);
    ASSERT_EQ(output.writes.size(), 1U);
    const std::string& written = output.writes[0];
    EXPECT_NE(written.find("Check"), std::string::npos) << mode.name;
    EXPECT_NE(written.find("\x1b[0;1"), std::string::npos) << mode.name << ": bold";
    for (const std::string& sequence : mode.present) {
        EXPECT_NE(written.find(sequence), std::string::npos) << mode.name << ": " << sequence;
    }
    for (const std::string& sequence : mode.absent) {
        EXPECT_EQ(written.find(sequence), std::string::npos) << mode.name << ": " << sequence;
    }
}

// With 8 colours the short codes 30 to 37 and 40 to 47 are used, so the longer 38 and 48 forms
// must be absent. Without colour the style ends right after bold.
INSTANTIATE_TEST_SUITE_P(
    Modes, EscapeFlusherColorTest,
    ::testing::Values(
        ColorModeCase{"24-bit", ColorMode::TrueColor, 256, {";38;2;52;199;89;48;2;0;0;0m"}, {}},
        ColorModeCase{"256 colours", ColorMode::Palette, 256, {";38;5;", ";48;5;"}, {";38;2;"}},
        ColorModeCase{"8 colours", ColorMode::Palette, 8, {";3", ";4"}, {";38;", ";48;"}},
        ColorModeCase{"no colour", ColorMode::None, 0, {"\x1b[0;1mC"}, {";38;", ";3", ";4"}}));

} // namespace
} // namespace quorvex
