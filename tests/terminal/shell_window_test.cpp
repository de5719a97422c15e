/*
 * Feeds raw terminal bytes to the application in a 40 by 14 window and checks the ⋯ menu, the
 * sheets opened from it, the digit wheel of Randomize and the copy menu of a random prime. Some
 * tests compare whole frames, two of them drawn at a larger width; others read the state of the
 * view controllers behind the window. Tests that make a prime go through openRandom, start the
 * search with Tab and Enter, and take the result screen from waitForResult.
 */
#include "launched_window_test.hpp"
#include "screens/input/random_view_controller.hpp"
#include "screens/results/random_results_view_controller.hpp"

#include <memory>
#include <string>
#include <vector>

namespace quorvex {
namespace {

// The application itself at 40x14 in the dark palette.
class ShellWindowTest : public LaunchedWindowTest {
protected:
    ShellWindowTest() : LaunchedWindowTest(Appearance::Dark) {}

    void SetUp() override {
        // Set before the base SetUp runs, so that what it builds can take the size from them.
        columns = 40;
        rows = 14;
        LaunchedWindowTest::SetUp();
    }

    // The frame drawn afresh, as text.
    std::string drawnText() {
        draw();
        return grid->toText();
    }

    // Opens Randomize from the menu.
    std::shared_ptr<RandomViewController> openRandom() {
        // The End key goes to the last item of the menu, Randomize, and Enter opens it.
        send("\x1b[F\r");
        auto random = std::dynamic_pointer_cast<RandomViewController>(
            harness.navigationController()->topViewController());
        // EXPECT because ASSERT returns without a value and cannot stand in a function that
        // returns one; on failure the caller gets null.
        EXPECT_TRUE(random);
        return random;
    }

    // Gives null when no result screen came up, so callers assert on it. The draw at the end
    // brings the grid up to date with the settled screen.
    std::shared_ptr<RandomResultsViewController> waitForResult() {
        harness.runUntil(
            [&] { return harness.topmostAs<RandomResultsViewController>() != nullptr; });
        harness.settle();
        draw();
        return harness.topmostAs<RandomResultsViewController>();
    }
};

TEST_F(ShellWindowTest, TheAboutMenuOpensUnderItsItemWithKeyOrClick) {
    const std::string expected = "                Quorvex               ⋯\n"
                                 "───╭──────────────────────────────────╮─\n"
                                 "  M│ Quorvex - Prime Numbers v. 1.0.0 │\n"
                                 "  ✓├──────────────────────────────────┤\n"
                                 "  ↕│ ✉  Email Me                      │\n"
                                 "  →│ ★  Leave a Review                │\n"
                                 "  ←│ ⇪  Tell a Friend                 │\n"
                                 "  ÷│ ▦  More By Kestrane              │\n"
                                 "  ✦│ ◉  Add to Siri                   │\n"
                                 "   ╰──────────────────────────────────╯\n"
                                 "\n\n\n"
                                 " ↑↓ choose  ⏎ select  Esc close\n";
    send("m");
    EXPECT_EQ(drawnText(), expected);
    send("\x1b");
    EXPECT_FALSE(harness.presentedMenu());
    // An SGR mouse press (M) and release (m) of the left button at column 39 of row 1, counted
    // from 1, where ⋯ stands in the frame above.
    send("\x1b[<0;39;1M\x1b[<0;39;1m");
    EXPECT_EQ(drawnText(), expected) << "a click on ⋯";
    // From Email Me at the top, four j go down to the fifth item, Add to Siri.
    send("jjjj\r");
    EXPECT_EQ(harness.navigationController()->presentedViewController(), menu->addToSiriController);
}

TEST_F(ShellWindowTest, TheVoiceShortcutSheetShowsThePhraseAndTheCommand) {
    menu->showAddToSiri();
    harness.settle();
    EXPECT_EQ(drawAt(80, 14),
              "                                    Quorvex                                   ⋯\n"
              "─╭────────────────────────────────────────────────────────────────────────────╮─\n"
              " │                           \"Create Random Prime\"                            │\n"
              " │   quorvex --continue-activity example.quorvex.Quorvex.makeRandomShortcut   │\n"
              " │                                                                            │\n"
              " │                                    Done                                    │\n"
              " │                                                                            │\n"
              " │                                                                            │\n"
              " │                                                                            │\n"
              " │                                                                            │\n"
              " │                                                                            │\n"
              " │                                                                            │\n"
              " ╰────────────────────────────────────────────────────────────────────────────╯\n"
              " Tab next  ⏎ press  Esc back  ? keys\n");
    send("\r");
    EXPECT_FALSE(harness.navigationController()->presentedViewController()) << "Done closes it";
}

TEST_F(ShellWindowTest, TheMailComposerIsASheetWithItsThreeFields) {
    // m opens the menu with the focus on its first item, Email Me, and Enter takes it.
    send("m\r");
    EXPECT_EQ(drawAt(60, 14), "                          Quorvex                         ⋯\n"
                              "────────────────────────────────────────────────────────────\n"
                              "  Made ╭───────────────────────────────────────────╮\n"
                              "  ✓  Ch│         To: hello@quorvex.example         │      ›\n"
                              "  ↕  Li│                                           │      ›\n"
                              "  →  Ne│ Subject: Quorvex - Prime Numbers v. 1.0.0 │      ›\n"
                              "  ←  Pr│                                           │      ›\n"
                              "  ÷  Fa│   Hi, I have a question about your app.   │      ›\n"
                              "  ✦  Ra│                                           │      ›\n"
                              "       │              Send    Cancel               │\n"
                              "       ╰───────────────────────────────────────────╯\n"
                              "\n\n"
                              " Tab next  ⏎ press  Esc back  ? keys\n");
    send("\r");
    ASSERT_EQ(harness.services().mail->sent.size(), 1U) << "Send hands the mail on";
    EXPECT_EQ(harness.services().mail->sent[0].recipients,
              std::vector<std::string>{"hello@quorvex.example"});
    EXPECT_FALSE(harness.navigationController()->presentedViewController());
}

TEST_F(ShellWindowTest, TheWheelTurnsWithArrowsVimKeysAndTheMouseWheel) {
    const auto random = openRandom();
    const auto picker = random->myPickerView.lock();
    EXPECT_EQ(drawnText(), " ‹ Quorvex     Randomize\n"
                      "────────────────────────────────────────\n"
                      "                1 digit\n"
                      "               2 digits\n"
                      "             › 3 digits  ‹\n"
                      "               4 digits\n"
                      "               5 digits\n"
                      "\n"
                      "          Create Random Prime\n"
                      "\n\n\n\n"
                      " ↑↓ choose  Tab next  Esc back  ? keys\n");
    // The wheel starts on row 2, which is 3 digits, as rows count from 0. Two j and one Down arrow
    // lead to row 5.
    send("jj\x1b[B");
    EXPECT_EQ(picker->selectedRowInComponent(0), 5);
    send("k\x1b[A");
    EXPECT_EQ(picker->selectedRowInComponent(0), 3);
    // Button codes 65 and 64 are the mouse wheel turning down and up: 3 + 1 + 1 - 1 = 4.
    send("\x1b[<65;20;5M\x1b[<65;20;5M\x1b[<64;20;5M");
    EXPECT_EQ(picker->selectedRowInComponent(0), 4) << "two turns down, one up";
    // Five steps up from row 4 would be row -1.
    send("kkkkk");
    EXPECT_EQ(picker->selectedRowInComponent(0), 0) << "the wheel stops at its end";
}

TEST_F(ShellWindowTest, WhileBusyTheWheelIgnoresItsKeys) {
    const auto random = openRandom();
    const auto picker = random->myPickerView.lock();
    // Holds back the search for the prime, so the screen stays busy until releaseSerialWork lets
    // it go on.
    harness.holdSerialWork();
    send("\t\r");
    ASSERT_EQ(harness.heldSerialWork().size(), 1U);
    // Shift-Tab brings the focus back to the wheel; otherwise the keys could be ignored just for
    // being sent to the button.
    send("\x1b[Z");
    // If they were taken, j and k would cancel out and the arrow and the mouse wheel would move it
    // from row 2 to row 4.
    send("jk\x1b[B\x1b[<65;20;5M");
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);
    harness.releaseSerialWork();
    const auto result = waitForResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->myTitle, "Your 3-digit Random Prime");
}

TEST_F(ShellWindowTest, EnterOrAClickOnThePrimeOpensItsCopyMenu) {
    openRandom();
    // Two k go from 3 digits to 1 digit, so the prime fills one cell and can be found by comparing
    // single cells below.
    send("kk\t\r");
    const auto result = waitForResult();
    ASSERT_TRUE(result);
    const std::string prime = std::to_string(result->myNumber.value_or(0));
    ASSERT_EQ(prime.size(), 1U);
    send("\r");
    const auto copyMenu = harness.presentedMenu();
    ASSERT_TRUE(copyMenu);
    EXPECT_EQ(copyMenu->source.lock(), result->resultButton.lock());
    send("\r");
    EXPECT_EQ(harness.pasteboardString(), prime);

    // A click on the prime (one digit, one cell) opens the same menu.
    ASSERT_FALSE(harness.presentedMenu());
    std::string at;
    // Rows 0 and 1 are the title bar and the line under it. Both loops stop at the first match, as
    // at is then no longer empty.
    for (int y = 2; y < grid->rows() && at.empty(); ++y) {
        for (int x = 0; x < grid->columns() && at.empty(); ++x) {
            if (grid->at(x, y).text == prime) {
                // Cells count from 0 and mouse reports from 1: a prime in cell 19 of row 5 is
                // clicked at "20;6".
                at = std::to_string(x + 1) + ";" + std::to_string(y + 1);
            }
        }
    }
    ASSERT_FALSE(at.empty()) << grid->toText();
    send("\x1b[<0;" + at + "M\x1b[<0;" + at + "m");
    ASSERT_TRUE(harness.presentedMenu()) << "clicked at " << at << "\n" << grid->toText();
    EXPECT_EQ(harness.presentedMenu()->menu->children().at(0)->title(), "Copy");
}

} // namespace
} // namespace quorvex
