#include "composed_window_test.hpp"
#include "terminal/input_parser.hpp"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

// Feeds bytes as a terminal would send them, one event at a time, letting the toolkit settle
// and redrawing between events as the event loop does.
class KeyMappingTest : public ComposedWindowTest {
protected:
    KeyMappingTest() : ComposedWindowTest(Appearance::Light) {}

    void draw() { drawWindow(60, 20); }

    InputOutcome send(const std::string& bytes) {
        InputOutcome last = InputOutcome::Ignored;
        for (const InputEvent& event : parser.feed(bytes)) {
            draw();
            last = input.handle(*harness.window(), frame, event);
            harness.settle();
        }
        draw();
        return last;
    }

    // The screens are drawn at once, as the event loop does before the first key, so the
    // focus has settled on them.
    std::shared_ptr<TestMenuScreen> showMenu() {
        auto menu = ComposedWindowTest::showMenu();
        draw();
        return menu;
    }

    std::shared_ptr<TestEntryScreen> openEntryScreen() {
        auto entry = ComposedWindowTest::openEntryScreen();
        draw();
        return entry;
    }

    std::shared_ptr<TestResultScreen> presentResult(UIViewController& over) {
        auto result = std::make_shared<TestResultScreen>();
        over.presentViewControllerAnimatedCompletion(result, true, nullptr);
        harness.settle();
        result->label->setAttributedText(verdictOf91(UIColor::systemGreenColor()));
        draw();
        return result;
    }

    InputParser parser;
};

TEST_F(KeyMappingTest, ArrowsAndVimKeysMoveInTheMenuAndEnterOpens) {
    const auto menu = showMenu();
    EXPECT_EQ(state.focus(), menu->table) << "the menu starts with its table in focus";
    EXPECT_EQ(state.tableCursor(*menu->table), 0);
    send("\x1b[B\x1b[Bjk\x1b[B");
    EXPECT_EQ(state.tableCursor(*menu->table), 3);
    send("\r");
    EXPECT_EQ(menu->selectedRows, std::vector<NSInteger>{3});
    send("\x1b[F");
    EXPECT_EQ(state.tableCursor(*menu->table), 5) << "End";
    send("\x1b[B");
    EXPECT_EQ(state.tableCursor(*menu->table), 5) << "the cursor stops at the last row";
    send("\x1b[H ");
    EXPECT_EQ(menu->selectedRows, (std::vector<NSInteger>{3, 0})) << "Home, then space opens";
}

TEST_F(KeyMappingTest, TypingGoesToTheFieldAndEnterIsItsReturnKey) {
    const auto entry = openEntryScreen();
    EXPECT_EQ(state.focus(), entry->field);
    send("91q?j\x7f\x7f\x7f");
    EXPECT_EQ(entry->field->text(), "91") << "letters are typed, not shortcuts, in a field";
    EXPECT_EQ(harness.navigationController()->viewControllers().size(), 2U);
    send("\r");
    EXPECT_EQ(entry->actions, 1);
}

TEST_F(KeyMappingTest, APasteKeepsEveryCharacterAndNeverJoinsNumbers) {
    struct Case {
        std::string pasted;
        std::string field;
    };
    const Case cases[] = {
        {"12\n34", "12 34"}, {"12\r\n34\r\n", "12 34 "}, {"12\r34", "12 34"},
        {"4\t2", "4\t2"},    {"\t91\t", "\t91\t"},       {"1\x1b[A2", "1\x1b[A2"},
    };
    const auto entry = openEntryScreen();
    for (const Case& pasted : cases) {
        entry->field->setText("");
        send("\x1b[200~" + pasted.pasted + "\x1b[201~");
        EXPECT_EQ(entry->field->text(), pasted.field);
    }
}

TEST_F(KeyMappingTest, TabMovesToTheButtonWhileTypingStillReachesTheField) {
    const auto entry = openEntryScreen();
    send("\t");
    EXPECT_EQ(state.focus(), entry->button);
    send("7");
    EXPECT_EQ(entry->field->text(), "7");
    send("\r");
    EXPECT_EQ(entry->actions, 1) << "Enter presses the focused button";
    send("\x1b[Z");
    EXPECT_EQ(state.focus(), entry->field) << "Shift-Tab goes back";
}

TEST_F(KeyMappingTest, EscPopsTheNavigationStackAndQQuitsOnlyOnTheMainMenu) {
    openEntryScreen();
    EXPECT_EQ(send("\x1b"), InputOutcome::Handled);
    EXPECT_EQ(harness.navigationController()->viewControllers().size(), 1U);
    EXPECT_EQ(send("\x1b"), InputOutcome::Handled) << "Esc on the main menu stays";
    EXPECT_EQ(send("q"), InputOutcome::Quit);
}

TEST_F(KeyMappingTest, QGoesBackFromAScreenWithoutAField) {
    const auto entry = openEntryScreen();
    entry->field->resignFirstResponder();
    entry->field->setEnabled(false);
    EXPECT_EQ(send("q"), InputOutcome::Handled);
    EXPECT_EQ(harness.navigationController()->viewControllers().size(), 1U);
}

TEST_F(KeyMappingTest, EscClosesAnAlertWithItsOnlyAction) {
    const auto entry = openEntryScreen();
    int handled = 0;
    auto alert = UIAlertController::alertControllerWithTitleMessagePreferredStyle(
        "Invalid Number", "Please enter your number", UIAlertControllerStyleAlert);
    alert->addAction(UIAlertAction::actionWithTitleStyleHandler(
        "OK", UIAlertActionStyleDefault, [&handled](const auto&) { ++handled; }));
    entry->presentViewControllerAnimatedCompletion(alert, true, nullptr);
    harness.settle();
    send("5");
    EXPECT_EQ(entry->field->text(), "") << "the field under an alert takes no typing";
    send("\x1b");
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(harness.presentedAlert(), nullptr);
    EXPECT_EQ(harness.navigationController()->viewControllers().size(), 2U) << "no pop as well";
}

TEST_F(KeyMappingTest, EscOnAResultScreenPressesDone) {
    const auto entry = openEntryScreen();
    presentResult(*entry);
    EXPECT_NE(entry->presentedViewController(), nullptr);
    send("\x1b");
    EXPECT_EQ(entry->presentedViewController(), nullptr);
    EXPECT_EQ(harness.navigationController()->viewControllers().size(), 2U);
}

TEST_F(KeyMappingTest, ToolbarItemsTakeTheFocusInTurn) {
    const auto entry = openEntryScreen();
    const auto result = presentResult(*entry);
    send("\r");
    EXPECT_EQ(result->shares, 1) << "the first toolbar item has the focus";
    send("\t\r");
    EXPECT_EQ(entry->presentedViewController(), nullptr) << "then Done";
}

TEST_F(KeyMappingTest, MOpensTheNavigationBarMenu) {
    const auto menu = showMenu();
    send("m");
    ASSERT_TRUE(harness.presentedMenu().has_value());
    send("\x1b");
    EXPECT_FALSE(harness.presentedMenu().has_value()) << "Esc closes the menu";
    send("m\x1b[B\r");
    EXPECT_EQ(menu->chosenMenuItems, std::vector<std::string>{"Tell a Friend"});
    EXPECT_FALSE(harness.presentedMenu().has_value());
    EXPECT_TRUE(menu->selectedRows.empty()) << "keys in a menu stay in it";
}

TEST_F(KeyMappingTest, CCopiesTheSelectedRowThroughItsLongPressMenu) {
    const auto menu = showMenu();
    send("jc");
    EXPECT_EQ(harness.pasteboardString(), "List");
    EXPECT_FALSE(harness.presentedMenu().has_value());
}

TEST_F(KeyMappingTest, HelpKeysAndCtrlC) {
    showMenu();
    send("?");
    EXPECT_TRUE(state.helpVisible());
    EXPECT_NE(grid->toText().find("Ctrl-C        quit"), std::string::npos);
    send("j");
    EXPECT_FALSE(state.helpVisible()) << "any key closes the help";
    send("\x1bOP");
    EXPECT_TRUE(state.helpVisible()) << "F1";
    EXPECT_EQ(send("\x03"), InputOutcome::Quit) << "Ctrl-C quits even with the help open";
    EXPECT_EQ(send("\x1a"), InputOutcome::Suspend) << "Ctrl-Z";
}

TEST_F(KeyMappingTest, MouseClicksRowsAndWheelsTheCursorUntilSwitchedOff) {
    const auto menu = showMenu();
    send("\x1b[<0;12;8M\x1b[<0;12;8m");
    EXPECT_EQ(menu->selectedRows, std::vector<NSInteger>{4}) << "the Factorize row";
    send("\x1b[<65;12;8M");
    EXPECT_EQ(state.tableCursor(*menu->table), 5);
    send("\x1b[<0;59;1M");
    EXPECT_TRUE(harness.presentedMenu().has_value()) << "a click on the about item";
    send("\x1b[<0;2;18M");
    EXPECT_FALSE(harness.presentedMenu().has_value()) << "a click beside the menu closes it";
    send("\x1b[12~");
    EXPECT_FALSE(state.mouseEnabled());
    send("\x1b[<0;12;4M");
    EXPECT_EQ(menu->selectedRows, std::vector<NSInteger>{4}) << "clicks ignored with mouse off";
}

TEST_F(KeyMappingTest, ArrowsTurnThePickerAndTellItsDelegate) {
    showMenu();
    auto screen = std::make_shared<TestPickerScreen>();
    harness.navigationController()->pushViewControllerAnimated(screen, true);
    harness.settle();
    send("\x1b[Bjk\x1b[A\x1b[A\x1b[A\x1b[A");
    EXPECT_EQ(screen->chosenRows, (std::vector<NSInteger>{3, 4, 3, 2, 1, 0}));
    EXPECT_EQ(screen->picker->selectedRowInComponent(0), 0) << "the wheel stops at its end";
    send("\x1b[<65;30;5M");
    EXPECT_EQ(screen->picker->selectedRowInComponent(0), 1) << "the mouse wheel turns it too";
}

TEST_F(KeyMappingTest, ClickOnTheBackItemPops) {
    openEntryScreen();
    send("\x1b[<0;3;1M");
    EXPECT_EQ(harness.navigationController()->viewControllers().size(), 1U);
}

} // namespace
} // namespace quorvex
