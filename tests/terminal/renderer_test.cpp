#include "composed_window_test.hpp"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

class RendererTest : public ComposedWindowTest {
protected:
    RendererTest() : ComposedWindowTest(Appearance::Dark) {}

    std::string render(int columns = 40, int rows = 14) {
        drawWindow(columns, rows);
        return grid->toText();
    }
};

TEST_F(RendererTest, MainMenuUnderItsHeaderWithTheFirstRowHighlighted) {
    showMenu();
    EXPECT_EQ(render(), "                                      ⋯\n"
                        "────────────────────────────────────────\n"
                        "  Made with ❤️ by Kestrane\n"
                        "  ✓  Check                            ›\n"
                        "  ↕  List                             ›\n"
                        "  →  Next                             ›\n"
                        "  ←  Previous                         ›\n"
                        "  ÷  Factorize                        ›\n"
                        "  ✦  Randomize                        ›\n"
                        "\n\n\n\n"
                        " ↑↓ move  ⏎ open  c copy  ? keys\n")
        << "hints that do not fit make room for the help key";
    const Style tile = grid->at(2, 3).style;
    EXPECT_EQ(tile.foreground, Color::rgb(255, 255, 255)) << "white symbol";
    EXPECT_EQ(tile.background, Color::rgb(48, 209, 88)) << "on the dark palette's green";
    EXPECT_TRUE(tile.attributes & kAttrBold);
    EXPECT_EQ(grid->at(1, 5).style.background, Color::rgb(64, 200, 224)) << "Next is teal";
    EXPECT_EQ(grid->at(1, 6).style.background, Color::rgb(64, 200, 224)) << "so is Previous";
    EXPECT_EQ(grid->at(10, 3).style.background, theme.highlightBackground())
        << "the first row is highlighted";
    EXPECT_TRUE(grid->at(10, 4).style.background.isDefault);
    EXPECT_EQ(grid->at(38, 0).style.foreground, Color::rgb(10, 132, 255))
        << "the about item in the menu's blue";
}

TEST_F(RendererTest, WideEmojiKeepsTheHeaderAligned) {
    showMenu();
    render();
    EXPECT_TRUE(grid->at(12, 2).wide);
    EXPECT_TRUE(grid->at(13, 2).continuation);
    EXPECT_EQ(grid->at(15, 2).text, "b");
}

TEST_F(RendererTest, InputScreenWithFieldAsALineAndButton) {
    const auto entry = openEntryScreen();
    harness.typeText(*entry->field, "91");
    EXPECT_EQ(render(), " ‹ Back          Check\n"
                        "────────────────────────────────────────\n"
                        "       91\n"
                        "       ──────────────────────────\n"
                        "\n"
                        "                 Check\n"
                        "\n"
                        "\n\n\n\n\n\n"
                        " type  ⏎ go  Tab next  F1 keys\n");
    EXPECT_EQ(grid->at(9, 2).style.attributes & kAttrReverse, kAttrReverse)
        << "the cursor sits after the text";
    EXPECT_EQ(grid->at(17, 5).style.foreground, Color::rgb(48, 209, 88))
        << "the button in the screen's green";
}

TEST_F(RendererTest, EmptyFieldShowsItsPlaceholderBehindTheCursor) {
    openEntryScreen();
    render();
    EXPECT_EQ(grid->rowText(2), "        Enter a number");
    EXPECT_TRUE(grid->at(7, 2).style.attributes & kAttrReverse);
    EXPECT_TRUE(grid->at(8, 2).style.attributes & kAttrDim);
}

TEST_F(RendererTest, BusyScreenShowsTheSpinnerAndDimmedControls) {
    const auto entry = openEntryScreen();
    entry->button->setEnabled(false);
    entry->field->setEnabled(false);
    entry->spinner->startAnimating();
    render();
    EXPECT_EQ(grid->rowText(7), "                   ⠋");
    EXPECT_TRUE(frame.animating);
    EXPECT_TRUE(grid->at(17, 5).style.attributes & kAttrDim);
    UIView::setAnimationsEnabled(false);
    render();
    EXPECT_FALSE(frame.animating) << "screenshot mode holds the spinner still";
}

TEST_F(RendererTest, ResultScreenAsAModalPanelWithStyledValuesAndToolbar) {
    const auto entry = openEntryScreen();
    auto result = std::make_shared<TestResultScreen>();
    entry->presentViewControllerAnimatedCompletion(result, true, nullptr);
    harness.settle();
    applyTheme(*entry, UIColor::systemGreenColor());
    result->label->setAttributedText(verdictOf91(UIColor::systemGreenColor()));
    EXPECT_EQ(render(), " ‹ Back          Check\n"
                        "─╭────────────────────────────────────╮─\n"
                        " │ Value:                             │\n"
                        " │ 91                                 │\n"
                        " │ Prime:                             │\n"
                        " │ No                                 │\n"
                        " │ Factor:                            │\n"
                        " │ 7                                  │\n"
                        " │                                    │\n"
                        " │                                    │\n"
                        " │                                    │\n"
                        " │  ⇪ Share                     Done  │\n"
                        " ╰────────────────────────────────────╯\n"
                        " Tab next  ⏎ press  Esc back  ? keys\n");
    const Style value = grid->at(3, 7).style;
    EXPECT_EQ(value.foreground, Color::rgb(48, 209, 88));
    EXPECT_TRUE(value.attributes & kAttrBold);
    EXPECT_FALSE(grid->at(3, 6).style.attributes & kAttrBold) << "titles in body text";
    EXPECT_TRUE(grid->at(2, 0).style.attributes & kAttrDim) << "the screen below is dimmed";
}

TEST_F(RendererTest, AlertAsACentredBoxInTheScreensColour) {
    const auto entry = openEntryScreen();
    applyTheme(*entry, UIColor::systemTealColor());
    auto alert = UIAlertController::alertControllerWithTitleMessagePreferredStyle(
        "Invalid Number", "Please enter your number", UIAlertControllerStyleAlert);
    alert->addAction(
        UIAlertAction::actionWithTitleStyleHandler("OK", UIAlertActionStyleDefault, nullptr));
    entry->presentViewControllerAnimatedCompletion(alert, true, nullptr);
    harness.settle();
    EXPECT_EQ(render(), " ‹ Back          Check\n"
                        "────────────────────────────────────────\n"
                        "       Enter a number\n"
                        "      ╭──────────────────────────╮\n"
                        "      │      Invalid Number      │\n"
                        "      │                          │\n"
                        "      │ Please enter your number │\n"
                        "      │                          │\n"
                        "      │            OK            │\n"
                        "      ╰──────────────────────────╯\n"
                        "\n\n\n"
                        " Tab next  ⏎ press  Esc back  ? keys\n");
    EXPECT_EQ(grid->at(19, 8).text, "O");
    EXPECT_EQ(grid->at(19, 8).style.foreground, Color::rgb(64, 200, 224))
        << "the OK button takes the screen's teal";
    EXPECT_TRUE(grid->at(19, 8).style.attributes & kAttrReverse) << "and has the focus";
    EXPECT_TRUE(grid->at(7, 2).style.attributes & kAttrDim) << "the screen below is dimmed";
}

TEST_F(RendererTest, OpenMenuBoxSitsUnderItsItem) {
    const auto menu = showMenu();
    menu->aboutButton->performPrimaryAction();
    render();
    EXPECT_EQ(grid->rowText(1), "───╭──────────────────────────────────╮─");
    EXPECT_EQ(grid->rowText(2), "  M│ Quorvex - Prime Numbers v. 1.0.0 │");
    EXPECT_EQ(grid->rowText(3), "  ✓├──────────────────────────────────┤");
    EXPECT_EQ(grid->rowText(4), "  ↕│ ✉  Email Me                      │");
    EXPECT_EQ(grid->rowText(5), "  →│ ⇪  Tell a Friend                 │");
    EXPECT_EQ(grid->rowText(6), "  ←╰──────────────────────────────────╯");
    EXPECT_EQ(grid->at(6, 4).style.background, theme.highlightBackground())
        << "the first action is highlighted";
}

TEST_F(RendererTest, PickerAsAWheelAroundTheSelectedRow) {
    showMenu();
    auto screen = std::make_shared<TestPickerScreen>();
    harness.navigationController()->pushViewControllerAnimated(screen, true);
    harness.settle();
    render();
    EXPECT_EQ(grid->rowText(2), "                1 digit");
    EXPECT_EQ(grid->rowText(3), "               2 digits");
    EXPECT_EQ(grid->rowText(4), "             › 3 digits  ‹");
    EXPECT_EQ(grid->rowText(5), "               4 digits");
    EXPECT_EQ(grid->rowText(6), "               5 digits");
    EXPECT_TRUE(grid->at(17, 4).style.attributes & kAttrBold);
    EXPECT_EQ(grid->at(17, 4).style.background, theme.highlightBackground()) << "in focus";
    EXPECT_TRUE(grid->at(17, 3).style.attributes & kAttrDim);
}

TEST_F(RendererTest, TooSmallTerminalShowsAMessage) {
    showMenu();
    EXPECT_EQ(render(30, 8), "\n"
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
    showMenu();
    state.setStatus("Saved /tmp/\x1b]2;X\a.txt");
    const std::string shown = render(60, 14);
    const std::string lastLine = shown.substr(shown.rfind('\n', shown.size() - 2) + 1);
    EXPECT_EQ(lastLine, " Saved /tmp/\\x1b]2;X\\x07.txt\n");
}

TEST_F(RendererTest, LongTableScrollsToTheCursorAndMarksMoreRows) {
    std::vector<TestMenuScreen::Row> rows;
    for (int index = 1; index <= 40; ++index) {
        rows.push_back({std::to_string(index) + ".", "checkmark", UIColor::systemPurpleColor()});
    }
    auto menu = std::make_shared<TestMenuScreen>(rows);
    harness.show(std::make_shared<UINavigationController>(menu));
    render();
    EXPECT_EQ(grid->rowText(12), "  ✓  10.                              ›▼");
    state.setTableCursor(*menu->table, 39);
    render();
    EXPECT_EQ(grid->rowText(3), "  ✓  31.                              ›▲");
    EXPECT_EQ(grid->rowText(12), "  ✓  40.                              ›");
    EXPECT_EQ(menu->table->firstVisibleRow(), 30);
}

} // namespace
} // namespace quorvex
