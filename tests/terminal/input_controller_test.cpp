/*
 * Feeds the application raw terminal bytes and checks what each key, paste or click does. Bytes
 * pass through the input controller to whatever is in front: help, menu, alert, presented screen
 * or navigation stack. The tests then look at focus, cursor, stack and text to see who took them.
 * Two small screens made here replace the application where its own screens could not show a rule.
 * Some tests send several keys at once, and these must work as if typed one by one.
 */
#include "launched_window_test.hpp"
#include "look/make_alert.hpp"
#include "screens/input/check_view_controller.hpp"
#include "screens/input/factorize_view_controller.hpp"
#include "screens/input/neighbour_view_controllers.hpp"
#include "screens/input/random_view_controller.hpp"
#include "screens/results/check_results_view_controller.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {
namespace {

constexpr const char* kEsc = "\x1b";

// The application at 60x20, fed bytes as a terminal sends them.
class KeyMappingTest : public LaunchedWindowTest {
protected:
    void SetUp() override {
        // The size is set before the base class sets up, so that it is in place from the start.
        // The click positions in the mouse test are counted for this size.
        columns = 60;
        rows = 20;
        LaunchedWindowTest::SetUp();
    }

    std::size_t stackSize() const {
        // The main menu alone counts as 1, and a screen opened from it makes 2. Presented screens
        // and alerts are not on this stack.
        return harness.navigationController()->viewControllers().size();
    }
    // Goes by the type of the top screen on the navigation stack, and is false as well when there
    // is none.
    template <class Screen>
    bool onTop() const {
        return std::dynamic_pointer_cast<Screen>(
                   harness.navigationController()->topViewController()) != nullptr;
    }
    // The Check screen, opened from the menu.
    std::shared_ptr<CheckViewController> openCheck() {
        open(0);
        // The cast gives null when another screen is on top, which is why callers assert the
        // result before using it.
        return std::dynamic_pointer_cast<CheckViewController>(
            harness.navigationController()->topViewController());
    }
    // The verdict of 91 over the Check screen.
    std::shared_ptr<CheckViewController> openVerdict() {
        auto check = openCheck();
        // 91 is 7 times 13, so the verdict shows a factor. This is EXPECT and not ASSERT because
        // ASSERT returns without a value, which a function with a result cannot do.
        EXPECT_TRUE(sendUntilShown("91\r", "Factor:")) << grid->toText();
        return check;
    }
};

TEST_F(KeyMappingTest, ArrowsAndVimKeysMoveInTheMenuAndEnterOpens) {
    const auto& table = *menu->myTableView;
    EXPECT_EQ(state.focus(), menu->myTableView) << "the menu starts with its table in focus";
    EXPECT_EQ(state.tableCursor(table), 0);
    // Two arrows, j, k and one more arrow: 1, 2, 3, 2, 3.
    send("\x1b[B\x1b[Bjk\x1b[B");
    EXPECT_EQ(state.tableCursor(table), 3);
    send("\r");
    EXPECT_TRUE(onTop<PreviousViewController>()) << "the fourth row";
    send(kEsc);
    EXPECT_EQ(state.tableCursor(table), 3) << "back on the row it opened";
    // The menu has six rows, so End goes to index 5.
    send("\x1b[F");
    EXPECT_EQ(state.tableCursor(table), 5) << "End";
    send("\x1b[B");
    EXPECT_EQ(state.tableCursor(table), 5) << "the cursor stops at the last row";
    send("\x1b[H ");
    EXPECT_TRUE(onTop<CheckViewController>()) << "Home, then space opens";
}

TEST_F(KeyMappingTest, TypingGoesToTheFieldAndEnterIsItsReturnKey) {
    const auto check = openCheck();
    ASSERT_TRUE(check);
    const auto field = check->myTextField.lock();
    EXPECT_EQ(state.focus(), field);
    // Three backspaces take away j, ? and q in turn. Had any of them acted as a shortcut, a digit
    // would be gone or the screen would have changed.
    send("91q?j\x7f\x7f\x7f");
    EXPECT_EQ(field->text(), "91") << "letters are typed, not shortcuts, in a field";
    EXPECT_EQ(stackSize(), 2U);
    EXPECT_TRUE(sendUntilShown("\r", "Factor:"));
    EXPECT_TRUE(harness.topmostAs<CheckResultsViewController>());
}

TEST_F(KeyMappingTest, APasteKeepsEveryCharacterAndNeverJoinsNumbers) {
    struct Case {
        std::string pasted;
        std::string field;
    };
    // A line break turns into one space, also when it is CR and LF together, so "12" and "34"
    // never become 1234. Tabs stay as they are, and an arrow sequence inside a paste is text, not
    // a key.
    const Case cases[] = {
        {"12\n34", "12 34"}, {"12\r\n34\r\n", "12 34 "}, {"12\r34", "12 34"},
        {"4\t2", "4\t2"},    {"\t91\t", "\t91\t"},       {"1\x1b[A2", "1\x1b[A2"},
    };
    const auto check = openCheck();
    ASSERT_TRUE(check);
    const auto field = check->myTextField.lock();
    for (const Case& pasted : cases) {
        send("\x15"); // Ctrl-U empties the field
        // The terminal puts these markers around pasted text, which is how a paste is told from
        // typing.
        send("\x1b[200~" + pasted.pasted + "\x1b[201~");
        EXPECT_EQ(field->text(), pasted.field);
    }
}

TEST_F(KeyMappingTest, TabMovesToTheButtonWhileTypingStillReachesTheField) {
    const auto check = openCheck();
    ASSERT_TRUE(check);
    const auto field = check->myTextField.lock();
    send("\t");
    EXPECT_EQ(state.focus(), check->actionButton.lock());
    send("7");
    // The digit reaches the field although the button has the focus.
    EXPECT_EQ(field->text(), "7");
    send("\x1b[Z");
    EXPECT_EQ(state.focus(), field) << "Shift-Tab goes back";
    send("\t");
    // The field still holds the 7 typed above, and that is the number checked.
    EXPECT_TRUE(sendUntilShown("\r", "Prime:")) << "Enter presses the focused button";
}

TEST_F(KeyMappingTest, EscPopsTheNavigationStackAndQQuitsOnlyOnTheMainMenu) {
    openCheck();
    EXPECT_EQ(send(kEsc), InputOutcome::Handled);
    EXPECT_EQ(stackSize(), 1U);
    EXPECT_EQ(send(kEsc), InputOutcome::Handled) << "Esc on the main menu stays";
    // On the main menu q is the one that leaves the program, as Esc has nothing left to pop there.
    EXPECT_EQ(send("q"), InputOutcome::Quit);
}

TEST_F(KeyMappingTest, QGoesBackFromAScreenWithoutAField) {
    open(5);
    ASSERT_TRUE(onTop<RandomViewController>());
    EXPECT_EQ(send("q"), InputOutcome::Handled);
    EXPECT_EQ(stackSize(), 1U);
}

TEST_F(KeyMappingTest, EscClosesAnAlertWithItsOnlyAction) {
    const auto check = openCheck();
    ASSERT_TRUE(check);
    // Enter on an empty field brings up the alert.
    ASSERT_TRUE(sendUntilShown("\r", "Please enter your number"));
    send("5");
    EXPECT_EQ(check->myTextField.lock()->text(), "") << "the field under an alert takes no typing";
    // Opening the screen may already have posted this notice, so only the difference counts.
    const std::size_t before = harness.notificationCount(kTryShowingKeyboard);
    send(kEsc);
    EXPECT_EQ(harness.notificationCount(kTryShowingKeyboard), before + 1) << "OK's handler ran";
    EXPECT_EQ(harness.presentedAlert(), nullptr);
    EXPECT_EQ(stackSize(), 2U) << "no pop as well";
}

TEST_F(KeyMappingTest, EscOnAResultScreenPressesDone) {
    const auto check = openVerdict();
    ASSERT_NE(check->presentedViewController(), nullptr);
    send(kEsc);
    // One Esc closes only the result; the Check screen below it stays on the stack.
    EXPECT_EQ(check->presentedViewController(), nullptr);
    EXPECT_EQ(stackSize(), 2U);
}

TEST_F(KeyMappingTest, ToolbarItemsTakeTheFocusInTurn) {
    const auto check = openVerdict();
    send("\r");
    EXPECT_TRUE(harness.topmostAs<UIActivityViewController>())
        << "the first toolbar item, Share, has the focus";
    // The share sheet has to be gone and the window drawn again before the next keys, which are
    // meant for the toolbar under it.
    ASSERT_TRUE(harness.cancelShareSheet());
    ASSERT_TRUE(harness.settle());
    draw();
    // Tab moves from Share to Done, and Enter presses it.
    send("\t\r");
    EXPECT_EQ(check->presentedViewController(), nullptr) << "then Done";
}

TEST_F(KeyMappingTest, MOpensTheNavigationBarMenu) {
    send("m");
    ASSERT_TRUE(harness.presentedMenu().has_value());
    send(kEsc);
    EXPECT_FALSE(harness.presentedMenu().has_value()) << "Esc closes the menu";
    // All three keys come in one piece, so the menu that the first one opens must already take the
    // arrow and the Enter after it.
    send("m\x1b[B\r");
    EXPECT_EQ(harness.services().urlOpening->opened.size(), 1U) << "Leave a Review";
    EXPECT_FALSE(harness.presentedMenu().has_value());
    EXPECT_EQ(stackSize(), 1U) << "keys in a menu stay in it";
}

TEST_F(KeyMappingTest, HelpKeysAndCtrlC) {
    send("?");
    EXPECT_TRUE(state.helpVisible());
    EXPECT_TRUE(shows("Ctrl-C        quit")) << grid->toText();
    send("j");
    EXPECT_FALSE(state.helpVisible()) << "any key closes the help";
    send("\x1bOP");
    EXPECT_TRUE(state.helpVisible()) << "F1";
    // The help is open here, yet Ctrl-C is not used up by closing it.
    EXPECT_EQ(send("\x03"), InputOutcome::Quit) << "Ctrl-C quits even with the help open";
    // The controller only reports that it should quit or suspend and leaves the act to its caller,
    // so the test can go on after both.
    EXPECT_EQ(send("\x1a"), InputOutcome::Suspend) << "Ctrl-Z";
}

TEST_F(KeyMappingTest, MouseClicksRowsAndWheelsTheCursorUntilSwitchedOff) {
    // A mouse report holds button, column and row, counted from 1, and ends with M for a press or
    // m for a release.
    send("\x1b[<0;12;8M\x1b[<0;12;8m");
    EXPECT_TRUE(onTop<FactorizeViewController>()) << "the Factorize row";
    send("\x1b[<0;3;1M\x1b[<0;3;1m");
    ASSERT_EQ(stackSize(), 1U) << "a click on the back item";
    // Button 65 is the wheel turned down. It moves the cursor without opening the row under the
    // pointer.
    send("\x1b[<65;12;8M");
    EXPECT_EQ(state.tableCursor(*menu->myTableView), 5);
    send("\x1b[<0;59;1M");
    EXPECT_TRUE(harness.presentedMenu().has_value()) << "a click on the about item";
    send("\x1b[<0;2;18M");
    EXPECT_FALSE(harness.presentedMenu().has_value()) << "a click beside the menu closes it";
    // This is F2, which switches the mouse off.
    send("\x1b[12~");
    EXPECT_FALSE(state.mouseEnabled());
    send("\x1b[<0;12;4M\x1b[<0;12;4m");
    EXPECT_EQ(stackSize(), 1U) << "clicks ignored with mouse off";
}

// The application reads its wheel when the button is pressed and takes no notice of a turn,
// so a bare wheel that records the notices shows that each turn by key reaches the delegate
// as the user's choice.
class RecordingWheel : public UIViewController,
                       public UIPickerViewDataSource,
                       public UIPickerViewDelegate {
public:
    void loadView() override {
        auto root = std::make_shared<UIView>();
        picker = std::make_shared<UIPickerView>();
        const auto self = sharedAs<RecordingWheel>();
        picker->setDataSource(std::static_pointer_cast<UIPickerViewDataSource>(self));
        picker->setDelegate(std::static_pointer_cast<UIPickerViewDelegate>(self));
        root->addSubview(picker);
        setView(root);
        // The delegate is set by now, but a row chosen by the program is not the user's choice, so
        // this 2 must not show up in chosenRows.
        picker->selectRowInComponentAnimated(2, 0, false);
    }
    NSInteger numberOfComponentsInPickerView(UIPickerView& /*picker*/) override { return 1; }
    NSInteger pickerViewNumberOfRowsInComponent(UIPickerView& /*picker*/,
                                                NSInteger /*component*/) override {
        return 20;
    }
    std::optional<std::string> pickerViewTitleForRowForComponent(UIPickerView& /*picker*/,
                                                                 NSInteger row,
                                                                 NSInteger /*component*/) override {
        return std::to_string(row);
    }
    void pickerViewDidSelectRowInComponent(UIPickerView& /*picker*/, NSInteger row,
                                           NSInteger /*component*/) override {
        // Keeps every notice in order, so a doubled or missing one would show.
        chosenRows.push_back(row);
    }

    std::shared_ptr<UIPickerView> picker;
    std::vector<NSInteger> chosenRows;
};

class BareWheelTest : public DrawnWindowTest {};

TEST_F(BareWheelTest, ArrowsTellTheDelegateOfEachTurn) {
    const auto wheel = std::make_shared<RecordingWheel>();
    harness.show(wheel);
    draw();
    // From row 2 the keys lead to 3, 4, 3, 2, 1 and 0. The fourth Up finds the wheel at its first
    // row, so it turns nothing and tells the delegate nothing.
    send("\x1b[Bjk\x1b[A\x1b[A\x1b[A\x1b[A");
    EXPECT_EQ(wheel->chosenRows, (std::vector<NSInteger>{3, 4, 3, 2, 1, 0}));
}

// A screen whose controls' titles mislead: the keys go by the toolkit's roles and
// identifiers, never by what a title reads.
class MisleadingTitles : public UIViewController {
public:
    void loadView() override {
        auto root = std::make_shared<UIView>();
        const auto self = sharedAs<MisleadingTitles>();
        auto done = std::make_shared<UIButton>();
        done->setTitleForState("Done", UIControlStateNormal);
        done->addTargetActionForControlEvents(self, &MisleadingTitles::pressedDone,
                                              UIControlEventTouchUpInside);
        auto close = std::make_shared<UIButton>();
        close->setTitleForState("Close", UIControlStateNormal);
        // Only the role marks this as the button for Esc; "Done" above has a likely title but no
        // role.
        close->setRole(UIButtonRoleCancel);
        close->addTargetActionForControlEvents(self, &MisleadingTitles::pressedClose,
                                               UIControlEventTouchUpInside);
        auto number = std::make_shared<UIButton>();
        number->setTitleForState("907", UIControlStateNormal);
        // The titles are crossed on purpose: "Copy" has no identifier, and "Duplicate" carries the
        // one for copying.
        number->setMenu(UIMenu::menuWithTitleImageIdentifierOptionsChildren(
            "", std::nullopt, std::nullopt, UIMenuOptionsDisplayInline,
            {record("Copy", std::nullopt), record("Duplicate", UIActionIdentifierCopy)}));
        number->setShowsMenuAsPrimaryAction(true);
        for (const auto& button : {done, close, number}) {
            root->addSubview(button);
        }
        setView(root);
    }
    void pressedDone() { pressed.emplace_back("Done"); }
    void pressedClose() {
        // The press is recorded before the screen goes away, so a test can check both.
        pressed.emplace_back("Close");
        dismissViewControllerAnimatedCompletion(false, nullptr);
    }

    std::vector<std::string> pressed;

private:
    std::shared_ptr<UIAction> record(const std::string& title,
                                     std::optional<std::string> identifier) {
        // The handler holds a plain pointer to this screen, because a shared one would make a
        // cycle through the view and its buttons. The screen must therefore outlive its actions.
        return UIAction::actionWithTitleImageIdentifierHandler(
            title, std::nullopt, std::move(identifier),
            [this, title](UIAction& /*action*/) { pressed.push_back(title); });
    }
};

class BareRolesTest : public DrawnWindowTest {
protected:
    void SetUp() override {
        harness.show(root);
        // The screen is presented over another one, so that a test can see whether it was
        // dismissed. The root has to be shown first to present anything.
        root->presentViewControllerAnimatedCompletion(screen, false, nullptr);
        ASSERT_TRUE(harness.settle());
        draw();
    }

    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    std::shared_ptr<MisleadingTitles> screen = std::make_shared<MisleadingTitles>();
};

TEST_F(BareRolesTest, CCopiesWithTheActionIdentifiedAsCopy) {
    send("c");
    // The key runs the action itself, without the menu being opened first.
    EXPECT_EQ(screen->pressed, std::vector<std::string>{"Duplicate"});
}

TEST_F(BareRolesTest, EscPressesTheCancelButton) {
    send(kEsc);
    // A single entry also shows that Esc pressed the button just once.
    EXPECT_EQ(screen->pressed, std::vector<std::string>{"Close"});
    EXPECT_FALSE(root->presentedViewController());
}

} // namespace
} // namespace quorvex
