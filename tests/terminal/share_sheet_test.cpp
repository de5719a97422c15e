/*
 * Drives the share sheet and the mail composer as a user would, by sending key bytes to the
 * launched window and checking the drawn screen and what reached the services. Most tests set up
 * recording services, open the sheet on the result for 91 and then compare a whole frame, the save
 * requests or the pasteboard. The mail tests put the xdg-email service with a scripted helper in
 * place of the recorded one, to see the screen while a message is on its way and after it was
 * taken or refused. One test runs the built program in tmux and reads the file it saved.
 */
#include "launched_window_test.hpp"
#include "platform/mf_mail_compose_view_controller.hpp"
#include "terminal/xdg_mail_service.hpp"
#include "test_environment.hpp"
#include "tmux_session.hpp"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace quorvex {
namespace {

using namespace keys;
// The folder part of kSuggested has to stay equal to this, as the sheet joins the folder with a
// file name made from the number.
constexpr const char* kDocuments = "/home/user/Documents";
constexpr const char* kSuggested = "/home/user/Documents/quorvex-check-91.txt";
// The shared text, and the file it is written to: with a final line feed.
constexpr const char* kSharedText = "The number 91 is not prime, as it divides by 7\n\n"
                                    "https://quorvex.example/app";
// The file saving is handed kSharedText without the last line feed, as the recorded contents show,
// so only a test that saves to a real file can expect this text.
constexpr const char* kWritten = "The number 91 is not prime, as it divides by 7\n\n"
                                 "https://quorvex.example/app\n";

// The harness starts each test with recording services, which a test sets up before it calls
// openSheet() and reads once its keys have been sent.
class ShareSheetTest : public LaunchedWindowTest {
protected:
    // The Check result of 91 with its share sheet open (the Share item has the focus).
    void openSheet() {
        // The first Enter leaves the start screen, 91 is typed, and the second Enter asks for the
        // result. Waiting for the text keeps the next Enter from being sent before the result is
        // up.
        ASSERT_TRUE(sendUntilShown("\r91\r", "Prime:"));
        send(kEnter);
        ASSERT_TRUE(harness.topmostAs<UIActivityViewController>());
    }
    // A reference to the service the window uses, so what a test sets here takes effect at once
    // and what the sheet asks for can be read back.
    RecordingFileSaving& files() { return *harness.services().fileSaving; }
};

// Save to a file: the path, suggested in the documents folder, to edit.
const std::vector<std::string> kPathInTheDocumentsFolder{
    " ‹ Quorvex                           Check",
    "─╭────────────────────────────────────────────────────────────────────────────╮─",
    " │                                                                            │",
    " │                                                                            │",
    " │                                   Value:                                   │",
    " │                                     91                                     │",
    " │                                                                            │",
    " │                                                                            │",
    " │              ╭─────────────────────────────────────────────╮               │",
    " │              │               Save to a file                │               │",
    " │              │                                             │               │",
    " │              │ /home/user/Documents/quorvex-check-91.txt   │               │",
    " │              │                                             │               │",
    " │              │               Save    Cancel                │               │",
    " │              ╰─────────────────────────────────────────────╯               │",
    " │                                                                            │",
    " │                                                                            │",
    " │                                                                            │",
    " │                                                                            │",
    " │                                                                            │",
    " │                                                                            │",
    " │  ⇪ Share                                                             Done  │",
    " ╰────────────────────────────────────────────────────────────────────────────╯",
    " type  ⏎ go  Tab next  Esc back  F1 keys",
};

// The same without a documents folder: the working folder.
const std::vector<std::string> kPathInTheWorkingFolder{
    " ‹ Quorvex                           Check",
    "─╭────────────────────────────────────────────────────────────────────────────╮─",
    " │                                                                            │",
    " │                                                                            │",
    " │                                   Value:                                   │",
    " │                                     91                                     │",
    " │                                                                            │",
    " │                                                                            │",
    " │                    ╭──────────────────────────────────╮                    │",
    " │                    │          Save to a file          │                    │",
    " │                    │                                  │                    │",
    " │                    │ /srv/work/quorvex-check-91.txt   │                    │",
    " │                    │                                  │                    │",
    " │                    │          Save    Cancel          │                    │",
    " │                    ╰──────────────────────────────────╯                    │",
    " │                                                                            │",
    " │                                                                            │",
    " │                                                                            │",
    " │                                                                            │",
    " │                                                                            │",
    " │                                                                            │",
    " │  ⇪ Share                                                             Done  │",
    " ╰────────────────────────────────────────────────────────────────────────────╯",
    " type  ⏎ go  Tab next  Esc back  F1 keys",
};

// Enter on a path that holds a file: the question before anything is replaced.
const std::vector<std::string> kReplaceAFile{
    " ‹ Quorvex                           Check",
    "─╭────────────────────────────────────────────────────────────────────────────╮─",
    " │                                                                            │",
    " │                                                                            │",
    " │                                   Value:                                   │",
    " │                                     91                                     │",
    " │                                                                            │",
    " │                                                                            │",
    " │       ╭───────────────────────────────────────────────────────────╮        │",
    " │       │                     Replace the file?                     │        │",
    " │       │                                                           │        │",
    " │       │ /home/user/Documents/quorvex-check-91.txt already exists. │        │",
    " │       │                                                           │        │",
    " │       │                     Cancel    Replace                     │        │",
    " │       ╰───────────────────────────────────────────────────────────╯        │",
    " │                                                                            │",
    " │                                                                            │",
    " │                                                                            │",
    " │                                                                            │",
    " │                                                                            │",
    " │                                                                            │",
    " │  ⇪ Share                                                             Done  │",
    " ╰────────────────────────────────────────────────────────────────────────────╯",
    " Tab next  ⏎ press  Esc back  ? keys",
};

// A symbolic link at the path: replacing it never writes where it points.
const std::vector<std::string> kReplaceALink{
    " ‹ Quorvex                           Check",
    "─╭────────────────────────────────────────────────────────────────────────────╮─",
    " │                                                                            │",
    " │                                                                            │",
    " │                                   Value:                                   │",
    " │                                     91                                     │",
    " │                                                                            │",
    " │       ╭───────────────────────────────────────────────────────────╮        │",
    " │       │                Replace the symbolic link?                 │        │",
    " │       │                                                           │        │",
    " │       │  /home/user/Documents/quorvex-check-91.txt is a symbolic  │        │",
    " │       │ link; the link itself is replaced, not what it points to. │        │",
    " │       │                                                           │        │",
    " │       │                     Cancel    Replace                     │        │",
    " │       ╰───────────────────────────────────────────────────────────╯        │",
    " │                                                                            │",
    " │                                                                            │",
    " │                                                                            │",
    " │                                                                            │",
    " │                                                                            │",
    " │                                                                            │",
    " │  ⇪ Share                                                             Done  │",
    " ╰────────────────────────────────────────────────────────────────────────────╯",
    " Tab next  ⏎ press  Esc back  ? keys",
};

// A failed save: the problem with the path, the sheet still up to try again.
const std::vector<std::string> kNoSuchFolder{
    " ‹ Quorvex                           Check",
    "─╭────────────────────────────────────────────────────────────────────────────╮─",
    " │                                                                            │",
    " │                                                                            │",
    " │                                   Value:                                   │",
    " │                                     91                                     │",
    " │         ╭────────────────────────────────────────────────────────╮         │",
    " │         │                     Save to a file                     │         │",
    " │         │                                                        │         │",
    " │         │                /nope/91.txt                            │         │",
    " │         │                                                        │         │",
    " │         │ Could not save /nope/91.txt: the folder /nope does not │         │",
    " │         │                         exist.                         │         │",
    " │         │                                                        │         │",
    " │         │                     Save    Cancel                     │         │",
    " │         ╰────────────────────────────────────────────────────────╯         │",
    " │                                                                            │",
    " │                                                                            │",
    " │                                                                            │",
    " │                                                                            │",
    " │                                                                            │",
    " │  ⇪ Share                                                             Done  │",
    " ╰────────────────────────────────────────────────────────────────────────────╯",
    " type  ⏎ go  Tab next  Esc back  F1 keys",
};

// Mail without a mail program: said so, Copy and Save offered instead.
const std::vector<std::string> kNoMailProgram{
    " ‹ Quorvex                           Check",
    "─╭────────────────────────────────────────────────────────────────────────────╮─",
    " │                                                                            │",
    " │                                                                            │",
    " │                                   Value:                                   │",
    " │                                     91                                     │",
    " │      ╭─────────────────────────────────────────────────────────────╮       │",
    " │      │ No mail program found. Copy the text, or save it to a file, │       │",
    " │      │                          instead.                           │       │",
    " │      │                                                             │       │",
    " │      │       The number 91 is not prime, as it divides by 7        │       │",
    " │      │                                                             │       │",
    " │      │                https://quorvex.example/app                  │       │",
    " │      │                                                             │       │",
    " │      │              Copy    Save to a file    Cancel               │       │",
    " │      ╰─────────────────────────────────────────────────────────────╯       │",
    " │                                                                            │",
    " │                                                                            │",
    " │                                                                            │",
    " │                                                                            │",
    " │                                                                            │",
    " │  ⇪ Share                                                             Done  │",
    " ╰────────────────────────────────────────────────────────────────────────────╯",
    " Tab next  ⏎ press  Esc back  ? keys",
};

// A problem longer than the screen gives way to the field and the buttons.
const std::vector<std::string> kALongProblem{
    " ‹ Quorv╭──────────────────────────────────────────────────────────────╮",
    "─╭──────│                        Save to a file                        │──────╮─",
    " │      │                                                              │      │",
    " │      │ ppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp  │      │",
    " │      │                                                              │      │",
    " │      │                       Could not save:                        │      │",
    " │      │ wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww │      │",
    " │      │ wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww │      │",
    " │      │ wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww │      │",
    " │      │ wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww │      │",
    " │      │ wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww │      │",
    " │      │ wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww │      │",
    " │      │ wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww │      │",
    " │      │ wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww │      │",
    " │      │ wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww │      │",
    " │      │ wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww │      │",
    " │      │ wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww │      │",
    " │      │ wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww │      │",
    " │      │ wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww │      │",
    " │      │ wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww… │      │",
    " │      │                                                              │      │",
    " │  ⇪ Sh│                        Save    Cancel                        │Done  │",
    " ╰──────╰──────────────────────────────────────────────────────────────╯──────╯",
    " type  ⏎ go  Tab next  Esc back  F1 keys",
};

// What the services find, the keys sent once the sheet is open, and the frame then shown.
struct SheetCase {
    // Also becomes part of the test's name, where GoogleTest takes only letters, digits and
    // underscores and wants no name twice.
    const char* name;
    // The bytes a terminal sends: a tab, a carriage return for Enter, and \x15 for Ctrl-U, which
    // empties the field.
    std::string keys;
    // The rows from top to bottom, without the blanks at their ends, the key hints in the last row
    // included.
    std::vector<std::string> frame;
    // The folder that the path is suggested in. The fields from here on have defaults, so a case
    // lists only as many as it needs.
    std::string folder = kDocuments;
    // Paths that already hold a file before the sheet opens; the test gives each one an old
    // content.
    std::set<std::string> files = {};
    // Paths at which a symbolic link lies, for which the sheet asks a question of its own.
    std::set<std::string> links = {};
    // The problem that a save answers with; without a value the save goes ahead. The longest one
    // has 2000 w's, which at 60 to a row would take 34 rows on a screen of 24, so the sheet cuts
    // it with an ellipsis.
    std::optional<std::string> failing = std::nullopt;
    bool noMailProgram = false;
};

// GoogleTest finds this by the type of its argument, so it has to stay in the namespace of
// SheetCase. Without it a failure would print the bytes of the struct.
void PrintTo(const SheetCase& entry, std::ostream* out) {
    *out << entry.name;
}

// Joins the sheet's fixture with a parameter, so a frame test can use openSheet() and files() like
// the others.
class ShareSheetFrameTest : public ShareSheetTest,
                            public ::testing::WithParamInterface<SheetCase> {};

TEST_P(ShareSheetFrameTest, ShowsTheFrameAsText) {
    const SheetCase& entry = GetParam();
    // All services are set before the sheet opens, so the case holds from the first key on.
    files().folder = entry.folder;
    for (const std::string& path : entry.files) {
        files().files[path] = "old\n";
    }
    files().symbolicLinks = entry.links;
    files().failing = entry.failing;
    harness.services().mail->noMailProgram = entry.noMailProgram;
    openSheet();
    send(entry.keys);
    // Compares the whole screen, so a change to the background, the box or the key hints shows up
    // as well. The grid is printed on failure to be read or copied.
    EXPECT_EQ(frameLines(), entry.frame) << grid->toText();
}

// The open sheet has its focus on Copy: one Tab reaches "Save to a file" and two reach Mail. So
// "\t\r" opens the path field and a further "\r" tries the save, which brings up the question when
// something lies at the path. A case with a path of its own sends \x15 first to empty the field.
// The function at the end names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Sheets, ShareSheetFrameTest,
    ::testing::Values(
        SheetCase{"PathInTheDocumentsFolder", "\t\r", kPathInTheDocumentsFolder},
        SheetCase{"PathInTheWorkingFolder", "\t\r", kPathInTheWorkingFolder, "/srv/work"},
        SheetCase{"ReplaceAFile", "\t\r\r", kReplaceAFile, kDocuments, {kSuggested}},
        SheetCase{"ReplaceALink", "\t\r\r", kReplaceALink, kDocuments, {}, {kSuggested}},
        SheetCase{"NoSuchFolder",
                  "\t\r\x15/nope/91.txt\r",
                  kNoSuchFolder,
                  kDocuments,
                  {},
                  {},
                  "Could not save /nope/91.txt: the folder /nope does not exist."},
        SheetCase{
            "NoMailProgram", "\t\t\r", kNoMailProgram, kDocuments, {}, {}, std::nullopt, true},
        // A 4 KB path and a problem longer than the screen: the problem gives way, the field
        // and the buttons stay.
        SheetCase{"ALongProblemKeepsTheButtons",
                  "\t\r\x15/" + std::string(4000, 'p') + "\r",
                  kALongProblem,
                  kDocuments,
                  {},
                  {},
                  "Could not save: " + std::string(2000, 'w') + " the end."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShareSheetTest, TheFieldEditsAsReadlineDoesAndEnterSavesThere) {
    openSheet();
    // Tab moves the focus from Copy to "Save to a file", and Enter turns the sheet into the path
    // field.
    send(std::string(kTab) + kEnter);
    ASSERT_TRUE(shows(kSuggested));
    // The suggestion ends in "91.txt", six characters. Taking them off leaves "quorvex-check-",
    // and typing "97.txt" completes the new name.
    send(std::string(6, '\x7f') + "97.txt"); // Backspace six times
    ASSERT_TRUE(shows("/home/user/Documents/quorvex-check-97.txt"));
    // Ctrl-U deletes back to the start of the field. The cursor is at the end, so the whole
    // suggestion goes and the new path stands alone.
    send(std::string(kCtrlU) + "/tmp/91.txt" + kEnter);
    // One request in all: editing asked nothing of the disk. The flag says whether something at
    // the path may be replaced, and a first try does not allow it.
    EXPECT_EQ(files().requests,
              (std::vector<std::pair<std::string, bool>>{{"/tmp/91.txt", false}}));
    EXPECT_EQ(files().files["/tmp/91.txt"], kSharedText);
    // A save that worked closes the sheet without a further key.
    EXPECT_FALSE(harness.topmostAs<UIActivityViewController>());
    EXPECT_FALSE(harness.presentedAlert()) << "a save that worked shows no alert";
}

TEST_F(ShareSheetTest, EscStepsBackFromTheQuestionToThePathToTheActivities) {
    files().files[kSuggested] = "old\n";
    openSheet();
    // The first Enter opens the path field and the second tries to save. That try is refused
    // because the file exists, which leads to the question.
    send(std::string(kTab) + kEnter + kEnter);
    ASSERT_TRUE(shows("Replace the file?"));
    send(kEnter); // Cancel has the focus: the file stays
    // Cancel goes back one step, to the path field with its own pair of buttons, and does not
    // close the sheet.
    EXPECT_TRUE(shows("Save    Cancel"));
    EXPECT_EQ(files().files[kSuggested], "old\n");
    // From the path field Esc leads back to the list of activities, and only the next Esc closes
    // the sheet.
    send(kEscape);
    EXPECT_TRUE(shows("Copy    Save to a file"));
    send(kEscape);
    EXPECT_FALSE(harness.topmostAs<UIActivityViewController>());
    EXPECT_EQ(files().files[kSuggested], "old\n");
    EXPECT_EQ(files().requests.size(), 1u) << "only the refused first try reached the disk";
}

TEST_F(ShareSheetTest, ReplaceIsOneTabAwayAndThenReplaces) {
    // No file is listed, only a link, so the question has to come from the link alone.
    files().symbolicLinks = {kSuggested};
    openSheet();
    send(std::string(kTab) + kEnter + kEnter);
    ASSERT_TRUE(shows("Replace the symbolic link?"));
    // The question opens with its focus on Cancel, so Enter alone changes nothing and a Tab is
    // needed to reach Replace.
    send(std::string(kTab) + kEnter);
    // The first try carried false and was refused; the confirmed one repeats the same path with
    // true.
    EXPECT_EQ(files().requests.back(), std::make_pair(std::string(kSuggested), true));
    // The text is recorded under the link's own path.
    EXPECT_TRUE(files().files.contains(kSuggested));
    EXPECT_FALSE(harness.topmostAs<UIActivityViewController>());
}

TEST_F(ShareSheetTest, WithoutAMailProgramEnterThenCopies) {
    harness.services().mail->noMailProgram = true;
    openSheet();
    // Two Tabs pass "Save to a file" and reach Mail.
    send(std::string(kTab) + kTab + kEnter);
    ASSERT_TRUE(shows("No mail program found."));
    // The notice is part of the sheet and not an alert on top of it, so the next key already works
    // on the sheet's buttons.
    EXPECT_FALSE(harness.presentedAlert());
    send(kEnter); // the focus is back on Copy
    // The pasteboard gets the text without the final line feed that a saved file has.
    EXPECT_EQ(harness.pasteboardString(), kSharedText);
    EXPECT_FALSE(harness.topmostAs<UIActivityViewController>());
}

TEST_F(ShareSheetTest, KeysDoNothingWhileTheTerminalIsTooSmallToShowTheSheet) {
    openSheet();
    send(std::string(kTab) + kEnter);
    ASSERT_TRUE(shows(kSuggested));
    // 30 columns by 10 rows are below the 40 by 14 the window asks for, so the message takes the
    // place of the sheet.
    drawAt(30, 10);
    ASSERT_TRUE(shows("needs at least 40×14"));
    // Each part would leave its own trace if it got through: the x and the pasted y change the
    // path, Enter saves, Esc steps back, and the mouse press at column 5, row 5 could hit
    // something on the hidden sheet.
    send(std::string("x") + kEnter + kEscape + "\x1b[<0;5;5M\x1b[200~y\x1b[201~");
    // Back at the full size the sheet is drawn again, and the checks below can see whether its
    // state has changed.
    drawAt(80, 24);
    EXPECT_TRUE(files().requests.empty()) << "Enter saved on a sheet the user could not see";
    // The blank after the path shows that nothing was added to its end.
    EXPECT_TRUE(shows(std::string(kSuggested) + " ")) << "the path is as it was";
    // Still at the path field, so the Esc was not kept for later either.
    EXPECT_EQ(harness.topmostAs<UIActivityViewController>()->stage(),
              UIActivityViewController::Stage::namingFile);
    drawAt(30, 10);
    EXPECT_EQ(send("\x03"), InputOutcome::Quit) << "Ctrl-C still quits";
}

// The real program in tmux, with the real file saving: the status line names the file.
TEST(ShareSheetEndToEndTest, SavesWithAFinalLineFeedAndSaysWhere) {
    // Without tmux the test is skipped and not failed, since it then says nothing about the
    // program.
    if (!TmuxSession::tmuxPath()) {
        GTEST_SKIP() << "tmux is not installed (scripts/ensure-deps installs it)";
    }
    // mkdtemp changes the X's in place, so the pattern needs a buffer of its own that can be
    // written to.
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvex-e2e-XXXXXX").string();
    const std::filesystem::path folder = ::mkdtemp(pattern.data());
    const std::string path = (folder / "91.txt").string();
    {
        // Both display variables are unset, so the program sees a console even when the tests run
        // on a desktop. HOME is the scratch folder, so a path that begins with ~ leads there and
        // not to the user's files.
        TmuxSession session("share-save",
                            {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "TERM=xterm-256color",
                             "LANG=C.UTF-8", "HOME=" + folder.string()},
                            {QUORVEX_PROGRAM});
        ASSERT_TRUE(session.started());
        // Each screen is waited for before the next keys are sent, as the program runs by itself
        // and keys sent too early could go to the wrong screen.
        ASSERT_TRUE(session.waitForText("Made with")) << session.screen();
        session.sendBytes("\r91\r");
        ASSERT_TRUE(session.waitForText("Factor:")) << session.screen();
        // Enter presses Share, Tab moves to "Save to a file" and Enter opens the path field.
        session.sendBytes("\r\t\r");
        ASSERT_TRUE(session.waitForText("Save    Cancel")) << session.screen();
        // The path is typed with ~ while the status line is expected to give the full one, so this
        // also checks that ~ is resolved.
        session.sendBytes(std::string(kCtrlU) + "~/91.txt\r");
        EXPECT_TRUE(session.waitForText("Saved " + path)) << session.screen();
        session.sendBytes("\x03");
        // The program has to be gone before its file is read and its home folder removed.
        session.waitForExit();
    }
    // Read as raw bytes, so the comparison covers the last line feed.
    std::ifstream in(path, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(written, kWritten);
    std::filesystem::remove_all(folder);
}

// The terminal's own mail service, on a desktop, with a stand-in for xdg-email on PATH: one
// that stays (a mail program in the foreground), one that finds no mail program (its status
// 3), one that fails. While one runs the screen still answers keys, and the composer or the
// sheet waits, Send and Cancel disabled; then the application shows what came of it.
struct MailCase {
    const char* name;
    // Shell lines put after the one that records the arguments, so the record is written whatever
    // the helper then does.
    const char* helper;
    // The composer's alert, or none when the message went.
    const char* alert;
    // The share sheet's notice, or none when the message went and the sheet closed; and
    // whether the sheet still offers Mail after it.
    const char* notice;
    // Not looked at when the message went, because the sheet is closed by then.
    bool mailStillOffered;
};

void PrintTo(const MailCase& entry, std::ostream* out) {
    *out << entry.name;
}

// The service asks for a suspender, but on a desktop it leaves the screen alone, so running the
// work in place is enough.
class NoSuspension final : public ScreenSuspender {
public:
    void runSuspended(const std::function<void()>& work) override { work(); }
};

// Each test here runs once per helper, on the usual window with the mail service exchanged.
class MailHelperTest : public ShareSheetTest, public ::testing::WithParamInterface<MailCase> {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quorvex-mail-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        const auto helper = folder / "xdg-email";
        // The arguments are recorded next to the script as "xdg-email.args" before the case's own
        // lines run, so they are complete once the helper has ended, and are there as well for the
        // one that stays.
        std::ofstream(helper) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n"
                              << GetParam().helper << "\n";
        std::filesystem::permissions(helper, std::filesystem::perms::owner_all);
        ShareSheetTest::SetUp();
        // The services in place are taken over whole and only mail is exchanged, so saving and
        // copying still go to the recording ones.
        PlatformServices services = platformServices();
        // DISPLAY makes this a desktop, where the answer comes on a later turn of the main loop;
        // on a console sendMail would hold the loop until the helper had ended, and no waiting
        // screen could be seen.
        services.mail = std::make_shared<XdgMailService>(
            environmentOf({{"PATH", folder.string()}, {"DISPLAY", ":0"}}), suspender);
        installPlatformServices(services);
    }
    void TearDown() override {
        // The helper that stays is ended here; it runs in a session of its own.
        std::ifstream pidFile(folder / "xdg-email.pid");
        // Only the helper that stays writes this file. For the others the read fails and nothing
        // is signalled; the check for a positive pid keeps kill from reaching the test's own
        // process group.
        if (pid_t pid = 0; pidFile >> pid && pid > 0) {
            ::kill(pid, SIGTERM);
        }
        std::filesystem::remove_all(folder);
    }
    // While the helper stays the screen answers keys: the help opens over the waiting screen
    // and closes again, the screen still waiting.
    void expectAnswersWhileWaiting(const std::string& waiting,
                                   const std::function<bool()>& isWaiting) {
        // The question mark opens the help only if keys are still handled, which makes it a test
        // of the loop that changes nothing on the waiting screen.
        send("?");
        EXPECT_TRUE(shows("back; quits on the main menu")) << grid->toText();
        // Asked while the help covers the screen and again after it closed, so neither opening nor
        // closing it may end the wait.
        EXPECT_TRUE(isWaiting());
        // This Esc belongs to the help on top and must not reach the screen that waits below.
        send(kEscape);
        EXPECT_FALSE(shows("back; quits on the main menu"));
        EXPECT_TRUE(shows(waiting)) << grid->toText();
        EXPECT_TRUE(isWaiting());
    }
    // Gives an empty text as long as the helper has recorded nothing, so a search in it then
    // simply finds nothing.
    std::string helperArguments() const {
        std::ifstream file(folder / "xdg-email.args");
        std::stringstream arguments;
        arguments << file.rdbuf();
        return arguments.str();
    }

    std::filesystem::path folder;
    // The service works with this very object and not with a copy, so it has to live as long as
    // the service is in use.
    NoSuspension suspender;
};

TEST_P(MailHelperTest, TheComposersMessage) {
    const MailCase& mail = GetParam();
    send("m\r");
    const auto composer = harness.topmostAs<MFMailComposeViewController>();
    ASSERT_TRUE(composer);
    // Enter presses Send, which hands the message to the helper.
    send(kEnter);
    // Only the helper that stays leaves time to look at the waiting composer. The others end at
    // once, and their answer may come on any of the next turns.
    if (mail.alert == nullptr) {
        ASSERT_TRUE(composer->isSending()) << "the message is on its way";
        // A disabled button offers no place to press, so an empty list shows that both are off.
        EXPECT_EQ(frame.hotspots.size(), 0U) << "Send and Cancel are disabled";
        expectAnswersWhileWaiting("Subject:", [&] { return composer->isSending(); });
        // Esc stands for Cancel here, and Cancel is disabled while the message is on its way.
        send(kEscape);
        EXPECT_TRUE(composer->isSending()) << "Cancel waits too";
        EXPECT_TRUE(shows("Subject:"));
    }
    // Waits for either ending, the composer gone or an alert shown; which of them is right is
    // checked below.
    ASSERT_TRUE(harness.runUntil([&] {
        return !harness.navigationController()->presentedViewController() ||
               harness.presentedAlert();
    }));
    EXPECT_NE(helperArguments().find("Hi, I have a question about your app."), std::string::npos)
        << helperArguments();
    if (mail.alert != nullptr) {
        // The wait above also ends when nothing is presented, so the alert gets further turns of
        // the loop to come up.
        ASSERT_TRUE(harness.runUntil([&] { return harness.presentedAlert() != nullptr; }));
        EXPECT_EQ(harness.presentedAlert()->title(), mail.alert);
    } else {
        // Lets what is still under way finish, so that an alert which came late would be seen by
        // the next check.
        ASSERT_TRUE(harness.settle());
        EXPECT_FALSE(harness.navigationController()->presentedViewController());
    }
}

TEST_P(MailHelperTest, TheShareSheetsMail) {
    const MailCase& mail = GetParam();
    openSheet();
    // Held here so that its state can be asked even after it has left the screen.
    const auto sheet = harness.topmostAs<UIActivityViewController>();
    send(std::string(kTab) + kTab + kEnter);
    // A case without a notice is the one whose helper stays, so the sheet can be looked at while
    // it waits.
    if (mail.notice == nullptr) {
        ASSERT_TRUE(sheet->isMailing()) << "the text is on its way";
        expectAnswersWhileWaiting("Save to a file", [&] { return sheet->isMailing(); });
    }
    ASSERT_TRUE(harness.runUntil([&] {
        // shows() reads the frame drawn last, so each turn has to draw anew; otherwise the notice
        // could be up without ever being found.
        draw();
        // The sheet closes when the message went and shows its notice when it did not, so one of
        // the two ends the wait.
        return !harness.topmostAs<UIActivityViewController>() ||
               (mail.notice != nullptr && shows(mail.notice));
    })) << grid->toText();
    EXPECT_NE(helperArguments().find("The number 91 is not prime"), std::string::npos)
        << helperArguments();
    if (mail.notice != nullptr) {
        // The search minds capitals: the notices say "mail program" in small letters, so only the
        // button can match "Mail". It goes when no mail program was found, and stays after a
        // failure so that the user can try again.
        EXPECT_EQ(shows("Mail"), mail.mailStillOffered) << grid->toText();
    }
}

// Three helpers and two tests give six runs. The one that stays is counted as having taken the
// message, so it has neither alert nor notice; exec lets it keep the pid it wrote, which TearDown
// reads. Status 3 means that no mail program was found, and 1 is a plain failure. The composer
// shows the same alert title for both, while the sheet tells them apart.
INSTANTIATE_TEST_SUITE_P(Helpers, MailHelperTest,
                         ::testing::Values(MailCase{"Stays", "echo $$ > \"$0.pid\"\nexec sleep 60",
                                                    nullptr, nullptr, true},
                                           MailCase{"NoMailProgram", "exit 3", "Email Not Sent",
                                                    "No mail program found.", false},
                                           MailCase{"Fails", "exit 1", "Email Not Sent",
                                                    "The mail program could not take the text.",
                                                    true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quorvex
