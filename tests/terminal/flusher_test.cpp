#include "terminal/escape_codes.hpp"
#include "terminal/escape_flusher.hpp"
#include "terminal/ncurses_flusher.hpp"
#include "terminal/screen_diff.hpp"

#include <clocale>
#include <cstdio>
#include <curses.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace quorvex {
namespace {

const Style kPlain{};

TEST(ScreenDiffTest, EveryRowWithoutAPreviousGrid) {
    CellGrid grid(4, 2);
    EXPECT_EQ(changedRuns(nullptr, grid), (std::vector<CellRun>{{0, 0, 4}, {1, 0, 4}}));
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
    EXPECT_EQ(changedRuns(&before, after), (std::vector<CellRun>{{0, 7, 1}, {1, 4, 2}}));
    CellGrid restyled = before;
    restyled.highlight(Rect{0, 0, 2, 1}, Color::rgb(1, 2, 3), 0);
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
    EXPECT_EQ(output.writes[0].rfind(escape::kClearScreen, 0), 0U);
    EXPECT_NE(output.writes[0].find("\x1b[0;1;38;2;52;199;89m91"), std::string::npos);

    flusher.flush(grid);
    EXPECT_EQ(output.writes.size(), 1U) << "nothing changed, nothing written";

    grid.drawText(1, 1, "7", Style{Color::rgb(52, 199, 89), {}, kAttrBold});
    flusher.flush(grid);
    ASSERT_EQ(output.writes.size(), 2U);
    EXPECT_EQ(output.writes[1], "\x1b[0m\x1b[2;2H\x1b[0;1;38;2;52;199;89m7\x1b[0m");

    flusher.invalidate();
    flusher.flush(grid);
    EXPECT_NE(output.writes.back().find("Value:"), std::string::npos) << "redrawn in full";
}

TEST(EscapeFlusherTest, PlacesTheCursorAfterAnEmojiOfUncertainWidth) {
    RecordingWriter output;
    EscapeFlusher flusher(output.writer(), ColorMode::None, 0);
    CellGrid grid(10, 1);
    flusher.flush(grid);
    grid.drawText(0, 0, "a❤️b", kPlain);
    flusher.flush(grid);
    EXPECT_EQ(output.writes.back(), "\x1b[0m\x1b[1;1Ha\x1b[1;3H \x1b[1;2H❤️\x1b[1;4Hb\x1b[0m");
}

// Runs ncurses on a scratch file instead of a terminal and reads what it wrote.
class NcursesFlusherTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::setlocale(LC_CTYPE, "C.UTF-8");
        output_ = std::tmpfile();
        input_ = std::fopen("/dev/null", "r");
        ASSERT_NE(output_, nullptr);
        screen_ = newterm("xterm-256color", output_, input_);
        ASSERT_NE(screen_, nullptr);
        set_term(screen_);
    }

    void TearDown() override {
        endwin();
        delscreen(screen_);
        std::fclose(output_);
        std::fclose(input_);
    }

    // Everything written since the last call.
    std::string takeOutput() {
        std::fflush(output_);
        std::string bytes;
        char buffer[4096];
        ssize_t count = 0;
        while ((count = ::pread(fileno(output_), buffer, sizeof buffer,
                                static_cast<off_t>(read_ + bytes.size()))) > 0) {
            bytes.append(buffer, static_cast<std::size_t>(count));
        }
        read_ += bytes.size();
        return bytes;
    }

    FILE* output_ = nullptr;
    FILE* input_ = nullptr;
    SCREEN* screen_ = nullptr;
    std::size_t read_ = 0;
};

TEST_F(NcursesFlusherTest, SecondFlushWritesOnlyTheChangedCell) {
    NcursesFlusher flusher(ColorMode::Palette, fileno(output_));
    CellGrid grid(COLS, LINES);
    grid.drawText(2, 3, "Factorize", Style{Color::rgb(0, 122, 255), {}, kAttrBold});
    grid.drawText(2, 4, "Randomize", kPlain);
    flusher.flush(grid);
    const std::string first = takeOutput();
    EXPECT_NE(first.find("Factorize"), std::string::npos);
    EXPECT_NE(first.find("Randomize"), std::string::npos);

    grid.drawText(2, 4, "Q", kPlain);
    flusher.flush(grid);
    const std::string second = takeOutput();
    EXPECT_NE(second.find('Q'), std::string::npos);
    EXPECT_EQ(second.find("Factorize"), std::string::npos);
    EXPECT_EQ(second.find("andomize"), std::string::npos);
    EXPECT_LT(second.size(), 40U);
}

TEST_F(NcursesFlusherTest, WritesTheHeaderEmojiItselfAndPutsTheCursorBack) {
    NcursesFlusher flusher(ColorMode::Palette, fileno(output_));
    CellGrid grid(COLS, LINES);
    grid.drawText(1, 0, "Made with ❤️ by Kestrane", kPlain);
    flusher.flush(grid);
    const std::string first = takeOutput();
    const std::size_t heart = first.find("\x1b[1;12H❤️");
    ASSERT_NE(heart, std::string::npos) << "the emoji is placed at its own column";
    EXPECT_NE(first.find("by Kestrane"), std::string::npos);
    EXPECT_LT(first.find("by Kestrane"), heart) << "ncurses wrote the row with a blank first";

    grid.drawText(1, 2, "x", kPlain);
    flusher.flush(grid);
    EXPECT_EQ(takeOutput().find("❤️"), std::string::npos) << "an untouched row is left alone";

    grid.drawText(20, 0, "K", kPlain);
    flusher.flush(grid);
    EXPECT_NE(takeOutput().find("❤️"), std::string::npos)
        << "a change in the row repaints the emoji that ncurses may have overwritten";
}

TEST_F(NcursesFlusherTest, NoColorWritesAttributesButNoColours) {
    NcursesFlusher flusher(ColorMode::None, fileno(output_));
    CellGrid grid(COLS, LINES);
    grid.drawText(0, 0, "Check", Style{Color::rgb(52, 199, 89), Color::rgb(0, 0, 0), kAttrBold});
    flusher.flush(grid);
    const std::string output = takeOutput();
    EXPECT_NE(output.find("Check"), std::string::npos);
    EXPECT_EQ(output.find("38;5;"), std::string::npos);
    EXPECT_EQ(output.find("\x1b[3"), std::string::npos);
}

} // namespace
} // namespace quorvex
