/*
 * Drives the share sheet on the Check result of 91 with keystrokes and checks what is drawn, what
 * is saved and what reaches the clipboard. A table of SheetCase entries prepares the harness's
 * file and mail services, opens the sheet, sends keys and compares the whole 80 by 24 frame. The
 * single tests after it follow a sheet through several stages, from the activities to the path
 * field to the replace question and back. The last test starts the real program in tmux and reads
 * the saved file from the disk.
 */
#include "launched_window_test.hpp"
#include "tmux_session.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace quorvex {
namespace {

using namespace keys;
constexpr const char* kDocuments = "/home/user/Documents";
// Must stay kDocuments followed by the suggested file name: the cases put files and links under
// this key, and the sheet meets them only when its own suggestion is the same path.
constexpr const char* kSuggested = "/home/user/Documents/quorvex-check-91.txt";
// The shared text, and the file it is written to: with a final line feed.
constexpr const char* kSharedText = "The number 91 is not prime, as it divides by 7\n\n"
                                    "https://quorvex.example/app";
// Differs from kSharedText by the last line feed alone. The recording file service is compared
// with kSharedText, and only the end-to-end test, which reads a real file, compares with this.
constexpr const char* kWritten = "The number 91 is not prime, as it divides by 7\n\n"
                                 "https://quorvex.example/app\n";

// Starts from the launched window; openSheet gets to the sheet by keys alone, so the focus is
// where a user would find it: on the first activity, Copy.
class ShareSheetTest : public LaunchedWindowTest {
protected:
    // The Check result of 91 with its share sheet open (the Share item has the focus).
    void openSheet() {
        // The first Enter opens Check from the menu, 91 is typed and the second Enter runs it.
        // Waiting for "Prime:" keeps the next Enter from arriving before the result is there to
        // take it.
        ASSERT_TRUE(sendUntilShown("\r91\r", "Prime:"));
        send(kEnter);
        ASSERT_TRUE(harness.topmostAs<UIActivityViewController>());
    }
    // The harness's own object by reference, so a test can set folder, files, symbolicLinks or
    // failing before the keys are sent and read requests and files afterwards.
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
    // Also the last part of the test's name in the list of tests, so it must be unique among the
    // cases and hold nothing but letters, digits and underscores.
    const char* name;
    // Begins from the focus on Copy: one Tab reaches Save to a file, two reach Mail. Enter then
    // presses the item.
    std::string keys;
    // Compared line for line with the drawn frame, so a change of one space, of the box width or
    // of the hint line at the bottom fails the case.
    std::vector<std::string> frame;
    // The members from here on have defaults, so a case lists them only up to the last one it
    // changes. The values go by position, so a new member belongs at the end.
    std::string folder = kDocuments;
    // Paths that hold a file already; each is filled with "old\n", and a save there must first
    // ask.
    std::set<std::string> files = {};
    std::set<std::string> links = {};
    // The problem text a save ends with, shown under the path field. Without a value no failure is
    // set up.
    std::optional<std::string> failing = std::nullopt;
    bool noMailProgram = false;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SheetCase. Without it a failure would print the bytes of the whole struct in place of the case's
// name.
void PrintTo(const SheetCase& entry, std::ostream* out) {
    *out << entry.name;
}

class ShareSheetFrameTest : public ShareSheetTest,
                            public ::testing::WithParamInterface<SheetCase> {};

TEST_P(ShareSheetFrameTest, ShowsTheFrameAsText) {
    const SheetCase& entry = GetParam();
    // The services are prepared before the sheet opens, so the folder is already there when the
    // path is suggested, and the files, links and failure when the save is tried.
    files().folder = entry.folder;
    for (const std::string& path : entry.files) {
        files().files[path] = "old\n";
    }
    files().symbolicLinks = entry.links;
    files().failing = entry.failing;
    harness.services().mail->noMailProgram = entry.noMailProgram;
    openSheet();
    // The keys go in as one string, so a case covers all the stages it passes through: for
    // "\t\r\r" Tab and Enter open the path field and the second Enter tries the save, which brings
    // up the question.
    send(entry.keys);
    EXPECT_EQ(frameLines(), entry.frame) << grid->toText();
}

// In the key strings \x15 is Ctrl-U, which empties the suggested path before another is typed. The
// escape ends at the slash since that is no hexadecimal digit; a path starting with a letter from
// a to f would be swallowed into it. The long problem ends in "the end.", which must not be in the
// frame: fourteen rows of sixty cells hold 840 characters, fewer than the 2000 w, and the last
// cell shows the ellipsis. The last argument turns each case's name into the test's name.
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
    send(std::string(kTab) + kEnter);
    ASSERT_TRUE(shows(kSuggested));
    // "91.txt" is six characters long, so six Backspaces leave "quorvex-check-" and the typed
    // "97.txt" completes the new name. This holds only if the field opens with the cursor at its
    // end.
    send(std::string(6, '\x7f') + "97.txt"); // Backspace six times
    ASSERT_TRUE(shows("/home/user/Documents/quorvex-check-97.txt"));
    // Ctrl-U removes what stands before the cursor, which is the whole path here, as the cursor is
    // at its end.
    send(std::string(kCtrlU) + "/tmp/91.txt" + kEnter);
    // A request is the path with a flag that is true when the user has agreed to replace what is
    // there. One plain try is expected, with no second request after it.
    EXPECT_EQ(files().requests,
              (std::vector<std::pair<std::string, bool>>{{"/tmp/91.txt", false}}));
    // If nothing had been saved there, operator[] would add an empty string and the comparison
    // would fail, not throw.
    EXPECT_EQ(files().files["/tmp/91.txt"], kSharedText);
    EXPECT_FALSE(harness.topmostAs<UIActivityViewController>());
    EXPECT_FALSE(harness.presentedAlert()) << "a save that worked shows no alert";
}

TEST_F(ShareSheetTest, EscStepsBackFromTheQuestionToThePathToTheActivities) {
    // The file is there before the first save, so that save is refused and the sheet asks instead
    // of writing.
    files().files[kSuggested] = "old\n";
    openSheet();
    send(std::string(kTab) + kEnter + kEnter);
    ASSERT_TRUE(shows("Replace the file?"));
    send(kEnter); // Cancel has the focus: the file stays
    // Save and Cancel belong to the path stage, so Cancel in the question went back one stage and
    // did not close the sheet.
    EXPECT_TRUE(shows("Save    Cancel"));
    EXPECT_EQ(files().files[kSuggested], "old\n");
    send(kEscape);
    EXPECT_TRUE(shows("Copy    Save to a file"));
    send(kEscape);
    EXPECT_FALSE(harness.topmostAs<UIActivityViewController>());
    EXPECT_EQ(files().files[kSuggested], "old\n");
    // Cancelling the question and both Esc keys must add no request; the one that counts is the
    // Enter that found the file.
    EXPECT_EQ(files().requests.size(), 1u) << "only the refused first try reached the disk";
}

TEST_F(ShareSheetTest, ReplaceIsOneTabAwayAndThenReplaces) {
    // The link is set in symbolicLinks and nothing in files, so an entry in files at the end can
    // come only from a save.
    files().symbolicLinks = {kSuggested};
    openSheet();
    send(std::string(kTab) + kEnter + kEnter);
    ASSERT_TRUE(shows("Replace the symbolic link?"));
    // The question opens with the focus on Cancel, so an Enter pressed once too often replaces
    // nothing. Tab has to come first to reach Replace.
    send(std::string(kTab) + kEnter);
    EXPECT_EQ(files().requests.back(), std::make_pair(std::string(kSuggested), true));
    EXPECT_TRUE(files().files.contains(kSuggested));
    EXPECT_FALSE(harness.topmostAs<UIActivityViewController>());
}

TEST_F(ShareSheetTest, WithoutAMailProgramEnterThenCopies) {
    harness.services().mail->noMailProgram = true;
    openSheet();
    send(std::string(kTab) + kTab + kEnter);
    ASSERT_TRUE(shows("No mail program found."));
    // The notice stands in the sheet itself, where Copy and Save to a file are still at hand, and
    // not in an alert over it.
    EXPECT_FALSE(harness.presentedAlert());
    send(kEnter); // the focus is back on Copy
    EXPECT_EQ(harness.pasteboardString(), kSharedText);
    EXPECT_FALSE(harness.topmostAs<UIActivityViewController>());
}

TEST_F(ShareSheetTest, KeysDoNothingWhileTheTerminalIsTooSmallToShowTheSheet) {
    openSheet();
    send(std::string(kTab) + kEnter);
    ASSERT_TRUE(shows(kSuggested));
    // Thirty by ten is below the least size of 40 by 14, so the window draws a notice in place of
    // the sheet, while the sheet stays open in the path stage.
    drawAt(30, 10);
    ASSERT_TRUE(shows("needs at least 40×14"));
    // Input of several kinds that could act on the hidden sheet: a letter for the field, Enter to
    // save, Esc to go back, a mouse press at column 5 of row 5 (\x1b[<0;5;5M) and a pasted y
    // between the markers \x1b[200~ and \x1b[201~.
    send(std::string("x") + kEnter + kEscape + "\x1b[<0;5;5M\x1b[200~y\x1b[201~");
    drawAt(80, 24);
    EXPECT_TRUE(files().requests.empty()) << "Enter saved on a sheet the user could not see";
    // The space after the path matters: an x or y let through would stand right there.
    EXPECT_TRUE(shows(std::string(kSuggested) + " ")) << "the path is as it was";
    EXPECT_EQ(harness.topmostAs<UIActivityViewController>()->stage(),
              UIActivityViewController::Stage::namingFile);
    drawAt(30, 10);
    // Ctrl-C is the exception, so that a user can leave the program without making the terminal
    // larger first.
    EXPECT_EQ(send("\x03"), InputOutcome::Quit) << "Ctrl-C still quits";
}

// The real program in tmux, with the real file saving: the status line names the file.
TEST(ShareSheetEndToEndTest, SavesWithAFinalLineFeedAndSaysWhere) {
    if (!TmuxSession::tmuxPath()) {
        GTEST_SKIP() << "tmux is not installed (scripts/ensure-deps installs it)";
    }
    // mkdtemp fills in the six X in the string itself, so the pattern must be a modifiable
    // std::string.
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvex-e2e-XXXXXX").string();
    const std::filesystem::path folder = ::mkdtemp(pattern.data());
    const std::string path = (folder / "91.txt").string();
    {
        // The arguments follow the form of env: -u drops a variable, NAME=value sets one. Without
        // DISPLAY and WAYLAND_DISPLAY the program sees no graphical session, and HOME is the
        // scratch folder, so that ~ leads there. The braces around this part end the session
        // object before the file is read.
        TmuxSession session("share-save",
                            {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "TERM=xterm-256color",
                             "LANG=C.UTF-8", "HOME=" + folder.string()},
                            {QUORVEX_PROGRAM});
        ASSERT_TRUE(session.started());
        // The program runs on its own time, so each send waits for a text of the screen it is
        // meant for; keys sent earlier could land on the screen before.
        ASSERT_TRUE(session.waitForText("Made with")) << session.screen();
        session.sendBytes("\r91\r");
        ASSERT_TRUE(session.waitForText("Factor:")) << session.screen();
        // Enter presses Share, which has the focus on the result, Tab goes from Copy to Save to a
        // file and Enter opens the path field.
        session.sendBytes("\r\t\r");
        ASSERT_TRUE(session.waitForText("Save    Cancel")) << session.screen();
        // The ~ is typed as such and the program expands it: with HOME set to the folder, the
        // status line must name the full path.
        session.sendBytes(std::string(kCtrlU) + "~/91.txt\r");
        EXPECT_TRUE(session.waitForText("Saved " + path)) << session.screen();
        session.sendBytes("\x03");
        session.waitForExit();
    }
    std::ifstream in(path, std::ios::binary);
    // The empty braces make the end-of-stream iterator. A file that is not there gives an empty
    // string, which fails the comparison with kWritten.
    const std::string written{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(written, kWritten);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace quorvex
