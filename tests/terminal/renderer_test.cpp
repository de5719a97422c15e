#include "launched_window_test.hpp"
#include "screens/results/list_results_view_controller.hpp"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quorvex {
namespace {

// The application in the dark palette at 40x14. Its frames as text are in
// application_frames_test.cpp and shell_window_test.cpp; here are the styles of their cells.
class RendererTest : public LaunchedWindowTest {
protected:
    RendererTest() : LaunchedWindowTest(Appearance::Dark) {}

    void SetUp() override {
        columns = 40;
        rows = 14;
        LaunchedWindowTest::SetUp();
    }
};

constexpr Color kWhite = Color::rgb(255, 255, 255);
constexpr Color kGreen = Color::rgb(48, 209, 88);
constexpr Color kTeal = Color::rgb(64, 200, 224);
constexpr Color kBlue = Color::rgb(10, 132, 255);
const Color kHighlight = TerminalTheme(Appearance::Dark, ColorMode::Palette).highlightBackground();

// Keys from the main menu, and the style of one cell of the frame they lead to.
struct CellCase {
    const char* name;
    std::string keys;
    // Shown once the keys have had their effect (a result computed on its queue).
    std::string awaited;
    int x;
    int y;
    // The cell's text, so the check lands on the cell it means.
    std::string text;
    std::optional<Color> foreground = std::nullopt;
    std::optional<Color> background = std::nullopt;
    std::uint8_t withAttributes = kAttrNone;
    std::uint8_t withoutAttributes = kAttrNone;
};

void PrintTo(const CellCase& entry, std::ostream* out) {
    *out << entry.name;
}

class CellStyleTest : public RendererTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(CellStyleTest, DrawsTheCellInItsStyle) {
    const CellCase& expected = GetParam();
    ASSERT_TRUE(sendUntilShown(expected.keys, expected.awaited)) << grid->toText();
    const Cell& cell = grid->at(expected.x, expected.y);
    EXPECT_EQ(cell.text, expected.text) << grid->toText();
    if (expected.foreground) {
        EXPECT_EQ(cell.style.foreground, *expected.foreground);
    }
    if (expected.background) {
        EXPECT_EQ(cell.style.background, *expected.background);
    }
    EXPECT_EQ(cell.style.attributes & expected.withAttributes, expected.withAttributes);
    EXPECT_EQ(cell.style.attributes & expected.withoutAttributes, 0);
}

constexpr const char* kNext = "\x1b[B\x1b[B\r";
constexpr const char* kRandomize = "\x1b[F\r";

INSTANTIATE_TEST_SUITE_P(
    Screens, CellStyleTest,
    ::testing::Values(
        // The menu: white bold symbols on tiles of each row's colour, the cursor's row
        // highlighted, the about item in the menu's blue.
        CellCase{"MenuTileSymbolWhiteOnGreen", "", "Check", 2, 3, "✓", kWhite, kGreen, kAttrBold},
        CellCase{"NextTileTeal", "", "Check", 1, 5, " ", std::nullopt, kTeal},
        CellCase{"PreviousTileTeal", "", "Check", 1, 6, " ", std::nullopt, kTeal},
        CellCase{"FirstRowHighlighted", "", "Check", 10, 3, " ", std::nullopt, kHighlight},
        CellCase{"SecondRowPlain", "", "Check", 10, 4, " ", std::nullopt, Color::terminalDefault()},
        CellCase{"AboutItemBlue", "", "Check", 38, 0, "⋯", kBlue},
        CellCase{"AboutMenuFirstActionHighlighted", "m", "Email Me", 5, 4, "✉", std::nullopt,
                 kHighlight},
        // An input screen: the caret after the text, the placeholder dimmed behind the caret,
        // the button in the screen's colour.
        CellCase{"CaretAfterTheText", "\r91", "91", 10, 2, " ", std::nullopt, std::nullopt,
                 kAttrReverse},
        CellCase{"CaretOnAnEmptyField", "\r", "Enter", 8, 2, " ", std::nullopt, std::nullopt,
                 kAttrReverse},
        CellCase{"PlaceholderDimmed", "\r", "Enter", 9, 2, "E", std::nullopt, std::nullopt,
                 kAttrDim, kAttrReverse},
        CellCase{"ButtonFilledWithTheScreensGreen", "\r", "Enter", 17, 5, "C", kWhite, kGreen,
                 kAttrBold},
        // A result panel: values bold in the screen's colour, titles in body text, the screen
        // below dimmed.
        CellCase{"VerdictValueBoldGreen", "\r91\r", "Value:", 19, 5, "9", kGreen, std::nullopt,
                 kAttrBold},
        CellCase{"VerdictTitlePlain", "\r91\r", "Value:", 17, 4, "V", std::nullopt, std::nullopt,
                 kAttrNone, kAttrBold},
        CellCase{"ScreenUnderTheResultDimmed", "\r91\r", "Value:", 3, 0, "Q", std::nullopt,
                 std::nullopt, kAttrDim},
        // An alert: OK in the screen's teal with the focus, the screen below dimmed.
        CellCase{"AlertButtonTealWithTheFocus", std::string(kNext) + "\r", "OK", 19, 8, "O", kTeal,
                 std::nullopt, kAttrReverse},
        CellCase{"ScreenUnderTheAlertDimmed", std::string(kNext) + "\r", "OK", 3, 0, "Q",
                 std::nullopt, std::nullopt, kAttrDim},
        // The wheel: the selected row bold and highlighted while in focus, the others dimmed.
        CellCase{"WheelSelectedRowBoldHighlighted", kRandomize, "digits", 17, 4, "d", std::nullopt,
                 kHighlight, kAttrBold},
        CellCase{"WheelOtherRowsDimmed", kRandomize, "digits", 17, 3, "d", std::nullopt,
                 std::nullopt, kAttrDim}),
    [](const ::testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });

TEST_F(RendererTest, WideEmojiKeepsTheHeaderAligned) {
    EXPECT_TRUE(grid->at(12, 2).wide);
    EXPECT_TRUE(grid->at(13, 2).continuation);
    EXPECT_EQ(grid->at(15, 2).text, "b");
}

TEST_F(RendererTest, BusyScreenShowsTheSpinnerAndDimmedControls) {
    harness.holdSerialWork();
    send("\r91\r");
    ASSERT_EQ(harness.heldSerialWork().size(), 1U);
    EXPECT_EQ(grid->rowText(7), "                   ⠋") << grid->toText();
    EXPECT_TRUE(frame.animating);
    EXPECT_TRUE(grid->at(17, 5).style.attributes & kAttrDim) << "the button";
    EXPECT_TRUE(grid->at(8, 2).style.attributes & kAttrDim) << "the field";
    UIView::setAnimationsEnabled(false);
    draw();
    EXPECT_FALSE(frame.animating) << "screenshot mode holds the spinner still";
}

TEST_F(RendererTest, TooSmallTerminalShowsAMessage) {
    EXPECT_EQ(drawAt(30, 8), "\n"
                             "\n"
                             " Quorvex needs at least 40×14\n"
                             "cells; this terminal has 30×8.\n"
                             "Enlarge it, or press Ctrl-C to\n"
                             "            quit.\n"
                             "\n"
                             "\n");
    EXPECT_TRUE(frame.focusStops.empty()) << "nothing to press on the message";
}

TEST_F(RendererTest, TheStatusLineShowsControlCharactersEscaped) {
    state.setStatus("Saved /tmp/\x1b]2;X\a.txt");
    drawAt(60, 14);
    EXPECT_EQ(grid->rowText(13), " Saved /tmp/\\x1b]2;X\\x07.txt");
}

TEST_F(RendererTest, LongTableScrollsToTheCursorAndMarksMoreRows) {
    drawAt(80, 24);
    ASSERT_TRUE(sendUntilShown("\x1b[B\r100\r1\r", "Count: 26"));
    const auto result = harness.topmostAs<ListResultsViewController>();
    ASSERT_TRUE(result);
    const auto table = result->resultsTableView.lock();
    EXPECT_EQ(grid->rowText(6),
              " │  1. 1                                                                      │");
    EXPECT_EQ(grid->rowText(17),
              " │  12. 31                                                                  ▼ │");
    send("\x1b[F");
    EXPECT_EQ(state.tableCursor(*table), 25);
    EXPECT_EQ(grid->rowText(6),
              " │  15. 43                                                                  ▲ │");
    EXPECT_EQ(grid->rowText(17),
              " │  26. 97                                                                    │");
    EXPECT_EQ(table->firstVisibleRow(), 14);
}

} // namespace
} // namespace quorvex
