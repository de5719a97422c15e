/*
 * Drives the built program inside tmux and judges it by what comes out: the text of the pane, the
 * paste buffer, the exit status and tmux's own flags for the pane. The program runs in another
 * process and draws in its own time, so tests send input, wait for text that proves it took
 * effect, and only then go on. EndToEndTest starts the program and leaves the menu on screen for
 * the test body. Tests about stopping and quitting put a shell between tmux and the program, so
 * the shell can print the exit status, and they find the program's process id through /proc, which
 * ties them to Linux.
 */
#include "terminal/child_process.hpp"
#include "terminal/terminal_config.hpp"
#include "tmux_session.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <poll.h>
#include <regex>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quorvex {
namespace {

// Runs the quorvex program in a real terminal (tmux), with no desktop, so the clipboard is
// reached through OSC 52 only.
class EndToEndTest : public ::testing::Test {
protected:
    // Both a skip and a failed assertion in SetUp keep the test body from running, so a body may
    // use `session` without checking it and may count on the menu being drawn.
    void SetUp() override {
        if (!TmuxSession::tmuxPath()) {
            GTEST_SKIP() << "tmux is not installed (scripts/ensure-deps installs it)";
        }
        start({});
        ASSERT_TRUE(session->waitForText("Made with")) << session->screen();
    }

    // Starts the program with these arguments, in place of the one running.
    void start(const std::vector<std::string>& arguments) {
        std::vector<std::string> program{QUORVEX_PROGRAM};
        program.insert(program.end(), arguments.begin(), arguments.end());
        launch(program);
    }
    // Starts argv in place of the program running.
    void launch(const std::vector<std::string>& program) {
        // Each start has a server of its own: the one before may still be going away. A
        // socket name holds no slash; parameterized tests have one in their names.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                           std::string("-") + std::to_string(starts++);
        // For example, the List run of FeatureRunTest is named
        // "FromTheMenuToTheAnswerAndBack/List", so its first session becomes
        // "FromTheMenuToTheAnswerAndBack-List-0".
        std::replace(name.begin(), name.end(), '/', '-');
        // The old session is destroyed before the new one is built; assigning alone would build
        // the new one while the old still ran.
        session.reset();
        // The UTF-8 locale matters to the tests as well as the program: they look for characters
        // such as ‹, › and ², which have no ASCII form.
        session = std::make_unique<TmuxSession>(
            name,
            std::vector<std::string>{"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "NO_COLOR",
                                     "TERM=xterm-256color", "LANG=C.UTF-8"},
            program);
        ASSERT_TRUE(session->started());
    }

    // Needs the menu on screen with its first row, Check, still selected, as it is after a start.
    // The back item is the sign that the new screen has taken over, so keys sent afterwards reach
    // its field and not the menu.
    void openCheck() {
        session->sendKeys({"Enter"});
        ASSERT_TRUE(session->waitForText("‹")) << "the Check screen, with its back item\n"
                                               << session->screen();
    }

    // 91 is 7 × 13, a composite with a small factor, so the result has a "Factor:" heading to wait
    // for. Leaves the result open over the Check screen.
    void openCheckAndEnter91() {
        openCheck();
        session->sendKeys({"9", "1", "Enter"});
        ASSERT_TRUE(session->waitForText("Factor:")) << session->screen();
    }

    // Stays null when SetUp skips for want of tmux.
    std::unique_ptr<TmuxSession> session;
    // Numbers the sessions within one test, as each test gets a new fixture. A test that calls
    // start() after SetUp uses 0 and then 1.
    int starts = 0;
};

TEST_F(EndToEndTest, CheckOf91ThenBackToTheMenuAndQuit) {
    openCheckAndEnter91();
    const std::string result = session->screen();
    const auto factor = result.find("Factor:");
    const auto seven = result.find("7", factor);
    ASSERT_NE(seven, std::string::npos) << result;
    // The set is matched byte by byte, so the three UTF-8 bytes of the border │ are skipped one at
    // a time along with the spaces. The first byte left on the line below the heading must then be
    // the 7 found above.
    EXPECT_EQ(result.find_first_not_of(" │", result.find('\n', factor) + 1), seven)
        << "7 stands alone on the line under Factor:\n"
        << result;
    EXPECT_NE(result.find("Value:"), std::string::npos);
    session->sendKeys({"Escape"});
    // Both conditions are needed: 91 alone could be matched while the result is still shown, and
    // the missing heading alone would not prove that the field kept its text.
    ASSERT_TRUE(session->waitForScreen([](const std::string& shown) {
        return shown.find("Factor:") == std::string::npos && shown.find("91") != std::string::npos;
    })) << "Done gave the Check screen back with its text\n"
        << session->screen();
    session->sendKeys({"Escape"});
    ASSERT_TRUE(session->waitForText("Randomize")) << session->screen();
    session->sendKeys({"q"});
    EXPECT_EQ(session->waitForExit(), 0);
}

TEST_F(EndToEndTest, SharedResultReachesTheClipboard) {
    openCheckAndEnter91();
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitForText("Save to a file")) << session->screen();
    session->sendKeys({"Enter"});
    // The OSC 52 sequence the program writes ends up as a tmux paste buffer, so reading that
    // buffer back shows what a terminal would put on the clipboard.
    const auto copied = session->waitForPasteBuffer();
    ASSERT_TRUE(copied.has_value()) << session->screen();
    // rfind from position 0 can match only at the very start, so this tests for a prefix and
    // allows more text after the blank line.
    EXPECT_EQ(copied->rfind("The number 91 is not prime, as it divides by 7\n\n", 0), 0U)
        << *copied;
}

TEST_F(EndToEndTest, APasteOfTwoLinesIsRefusedNotJoined) {
    openCheck();
    session->paste("12\n34", true);
    // The line break shows as a space in the field. Had the lines been joined, the field would
    // read 1234 and Enter would accept it as a number.
    ASSERT_TRUE(session->waitForText("12 34")) << session->screen();
    session->sendKeys({"Enter"});
    EXPECT_TRUE(session->waitForText("Please enter numbers only")) << session->screen();
}

TEST_F(EndToEndTest, ALongTypedPasteIsTakenAtOnceAndCtrlCActsBehindIt) {
    openCheck();
    std::string digits;
    for (int i = 0; i < 40000; ++i) {
        digits.push_back(static_cast<char>('0' + i % 10));
    }
    // The loop ends on 9, so the field ends in "…78954321". The awaited "8954321" spans the join
    // and occurs nowhere in the repeating digits, so it appears only once the whole paste has
    // arrived.
    digits += "54321";
    session->paste(digits, false);
    ASSERT_TRUE(session->waitForText("8954321")) << "the end of the field\n" << session->screen();
    session->sendKeys({"C-c"});
    EXPECT_EQ(session->waitForExit(), 0);
}

TEST_F(EndToEndTest, AHalfFinishedPasteEndsAfterAPauseAndNeverHoldsCtrlC) {
    openCheck();
    // ESC [200~ opens a bracketed paste, and the closing ESC [201~ is never sent. The 12 can
    // therefore show up only if the program gives up waiting for the end by itself.
    session->sendBytes("\x1b[200~12");
    ASSERT_TRUE(session->waitForText("12")) << "the stalled paste ends\n" << session->screen();
    session->sendKeys({"3"});
    ASSERT_TRUE(session->waitForText("123")) << "typing works again\n" << session->screen();
    // A second paste is left open and Ctrl-C follows at once, so the exit shows that the key was
    // acted on and not swallowed as pasted text.
    session->sendBytes("\x1b[200~4");
    session->sendKeys({"C-c"});
    EXPECT_EQ(session->waitForExit(), 0);
}

TEST_F(EndToEndTest, CtrlCQuitsFromAnyScreen) {
    openCheckAndEnter91();
    session->sendKeys({"C-c"});
    EXPECT_EQ(session->waitForExit(), 0);
}

// The random prime on screen under its heading "Your N-digit Random Prime": N and the prime.
std::optional<std::pair<int, std::string>> shownRandomPrime(const std::string& screen) {
    // After the heading line the pattern skips exactly one line, then any non-digits such as
    // borders on the next, and takes the first run of digits there. A heading for 3 digits with │
    // 101 │ two lines below gives {3, "101"}. If the layout differs the search fails and the
    // result is empty.
    static const std::regex heading(
        R"(Your (\d+)-digit Random Prime[^\n]*\n[^\n]*\n[^0-9\n]*(\d+))");
    std::smatch match;
    if (!std::regex_search(screen, match, heading)) {
        return std::nullopt;
    }
    // The prime stays text so that its length can be compared with N. Both values are copies, so
    // the result outlives a temporary screen string passed in.
    return std::pair{std::stoi(match[1]), match[2].str()};
}

TEST_F(EndToEndTest, AQuickActionShowsARandomPrimeOfOneToTenDigits) {
    start({"--quick-action", "create-random-prime"});
    ASSERT_TRUE(session->waitForText("-digit Random Prime")) << session->screen();
    // One snapshot serves all the checks below, so the heading, the prime and the screen behind
    // them come from the same frame.
    const std::string screen = session->screen();
    const auto shown = shownRandomPrime(screen);
    ASSERT_TRUE(shown) << screen;
    EXPECT_GE(shown->first, 1);
    EXPECT_LE(shown->first, 10);
    EXPECT_EQ(shown->second.size(), static_cast<std::size_t>(shown->first)) << screen;
    EXPECT_NE(screen.find("Randomize"), std::string::npos) << "over the random screen\n" << screen;
    session->sendKeys({"Escape"});
    ASSERT_TRUE(session->waitForText("Create Random Prime")) << session->screen();
    session->sendKeys({"Escape"});
    ASSERT_TRUE(session->waitForText("Made with")) << "the menu is underneath\n"
                                                   << session->screen();
}

TEST_F(EndToEndTest, TheAboutMenuShowsItsTitleAndFiveActionsInOrder) {
    session->sendKeys({"m"});
    ASSERT_TRUE(session->waitForText("Add to Siri")) << session->screen();
    const std::string screen = session->screen();
    std::size_t last = screen.find("Quorvex - Prime Numbers v. ");
    ASSERT_NE(last, std::string::npos) << screen;
    for (const std::string title :
         {"Email Me", "Leave a Review", "Tell a Friend", "More By Kestrane", "Add to Siri"}) {
        // Each search starts where the previous title was found, so a title that is present but
        // out of order fails too.
        const std::size_t at = screen.find(title, last);
        ASSERT_NE(at, std::string::npos) << title << " after the one before\n" << screen;
        last = at;
    }
}

TEST_F(EndToEndTest, RandomizeWithOneDigitGivesTwoThreeFiveOrSeven) {
    session->sendKeys({"End", "Enter"});
    ASSERT_TRUE(session->waitForText("3 digits")) << session->screen();
    // The picker opens at 3 digits and each k lowers it by one: 3, 2, 1. The wait that follows
    // looks for the singular "1 digit" between the selection marks, so Enter is not sent while
    // another count is selected.
    session->sendKeys({"k", "k"});
    ASSERT_TRUE(session->waitForScreen([](const std::string& shown) {
        return shown.find("›  1 digit  ‹") != std::string::npos;
    })) << session->screen();
    session->sendKeys({"Tab", "Enter"});
    ASSERT_TRUE(session->waitForText("Your 1-digit Random Prime")) << session->screen();
    const auto shown = shownRandomPrime(session->screen());
    ASSERT_TRUE(shown) << session->screen();
    EXPECT_TRUE(shown->second == "2" || shown->second == "3" || shown->second == "5" ||
                shown->second == "7")
        << shown->second;
}

// One feature from the menu to its answer and back: the menu row (Down presses from Check),
// the keys typed on its screen, what the answer shows, then Esc twice back to the menu.
struct FeatureRun {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    // 0 would be Check, the row selected when the menu opens.
    int row;
    std::vector<std::string> keys;
    // Must not be empty, and its first text must not occur on the input screen: the test takes
    // that text's disappearance as the sign that the answer has closed.
    std::vector<std::string> shown;
};

// googletest finds this through the argument's namespace and uses it in messages in place of a
// dump of the struct's bytes.
void PrintTo(const FeatureRun& run, std::ostream* out) {
    *out << run.name;
}

// EndToEndTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class FeatureRunTest : public EndToEndTest, public ::testing::WithParamInterface<FeatureRun> {};

TEST_P(FeatureRunTest, FromTheMenuToTheAnswerAndBack) {
    const FeatureRun& run = GetParam();
    for (int step = 0; step < run.row; ++step) {
        session->sendKeys({"Down"});
    }
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitForText("‹")) << session->screen();
    session->sendKeys(run.keys);
    for (const std::string& text : run.shown) {
        ASSERT_TRUE(session->waitForText(text)) << text << "\n" << session->screen();
    }
    session->sendKeys({"Escape"});
    ASSERT_TRUE(session->waitForScreen([&run](const std::string& shown) {
        return shown.find(run.shown.front()) == std::string::npos;
    })) << session->screen();
    session->sendKeys({"Escape"});
    ASSERT_TRUE(session->waitForText("Made with")) << session->screen();
}

// The expected answers can be checked by hand: 12 = 2² × 3 gives two rows, one for each distinct
// prime; the next prime after 13 is 17, as 14, 15 and 16 are composite; the last one before 100 is
// 97.
INSTANTIATE_TEST_SUITE_P(
    Features, FeatureRunTest,
    ::testing::Values(
        FeatureRun{"Factorize", 4, {"1", "2", "Enter"}, {"Count: 2", "1. 2²", "2. 3"}},
        FeatureRun{"List",
                   1,
                   {"1", "0", "Enter", "1", "Enter", "Tab", "Tab", "Enter"},
                   {"Count: 5", "5. 7"}},
        FeatureRun{"Next", 2, {"1", "3", "Enter"}, {"Next prime:", "17"}},
        FeatureRun{"Previous", 3, {"1", "0", "0", "Enter"}, {"Previous prime:", "97"}}),
    [](const ::testing::TestParamInfo<FeatureRun>& info) { return std::string(info.param.name); });

TEST(EndToEndLocaleTest, ALocaleThatIsNotUtf8GetsFramesInAscii) {
    if (!TmuxSession::tmuxPath()) {
        GTEST_SKIP() << "tmux is not installed (scripts/ensure-deps installs it)";
    }
    // LC_ALL and LC_CTYPE take precedence over LANG, so they are removed for LANG=C to decide the
    // character set. The fixture is not used here because it sets a UTF-8 locale.
    TmuxSession session("ascii",
                        {"-u", "LC_ALL", "-u", "LC_CTYPE", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                         "TERM=xterm-256color", "LANG=C"},
                        {QUORVEX_PROGRAM});
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.waitForText("Made with <3")) << session.screen();
    const std::string shown = session.screen();
    // The cast is needed where char is signed: there, bytes from 0x80 up are negative and would
    // pass the comparison.
    EXPECT_TRUE(std::all_of(shown.begin(), shown.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80;
    })) << shown;
    session.sendKeys({"C-c"});
    EXPECT_EQ(session.waitForExit(), 0);
}

// The program as a job of a shell with job control, the way a user starts it: the shell
// writes its process id to `pidFile`, runs the program, says how it stopped, and waits for a
// line before `fg`.
std::vector<std::string> asAJob(const std::string& shell, const std::string& pidFile) {
    // After -c and its script, the program becomes $0 and the pid file $1, so neither path is
    // spliced into the script text. `set -m` turns on job control, which a shell running a script
    // lacks by default; it lets the shell notice the stop and take the terminal back. The pid is
    // written before the program starts, and the last `read` keeps the pane open so that "ended:"
    // can still be seen.
    return {shell,
            "--norc",
            "--noprofile",
            "-c",
            "printf %s $$ > \"$1\"; set -m; \"$0\"; echo \"stopped: $?\"; read -r line; fg; "
            "echo \"ended: $?\"; read -r line",
            QUORVEX_PROGRAM,
            pidFile};
}

// A tmux format expanded for the session's pane ("#{mouse_any_flag}").
std::string paneFormat(const TmuxSession& session, const std::string& format) {
    // Asks the session's own server through a separate tmux client, so the answer is tmux's view
    // of the pane and not the program's. tmux must have been found beforehand, as its path is used
    // unchecked.
    const auto answer =
        child_process::runForOutput({*TmuxSession::tmuxPath(), "-L", session.socketName(),
                                     "display-message", "-p", "-t", "e2e", format},
                                    256, std::chrono::seconds(10));
    std::string value = answer.output;
    // tmux ends the printed line with a newline; without it the value can be compared directly
    // with strings such as "11".
    if (!value.empty() && value.back() == '\n') {
        value.pop_back();
    }
    return value;
}

// The first child of a process, from /proc.
std::optional<pid_t> firstChildOf(const std::string& pid) {
    // The kernel lists here the children started by the process's main thread, separated by
    // spaces. A missing process and one without children both make the read fail, which gives an
    // empty result.
    std::ifstream children("/proc/" + pid + "/task/" + pid + "/children");
    pid_t child = 0;
    if (!(children >> child)) {
        return std::nullopt;
    }
    return child;
}

TEST(EndToEndJobControlTest, AStopSentFromOutsideGivesTheTerminalBackAndFgRedrawsItAll) {
    const char* path = std::getenv("PATH");
    const auto shell = child_process::findExecutable("bash", path != nullptr ? path : "/bin");
    if (!TmuxSession::tmuxPath() || !shell) {
        GTEST_SKIP() << "tmux and bash are needed (scripts/ensure-deps installs tmux)";
    }
    // mkstemp replaces the X's in place, so the string must be writable, and the name it then
    // holds is the one handed to the shell.
    std::string pidFile = "/tmp/quorvex-shell-pid-XXXXXX";
    const int fd = ::mkstemp(pidFile.data());
    ASSERT_GE(fd, 0);
    ::close(fd);
    TmuxSession session(
        "job-control",
        {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "TERM=xterm-256color", "LANG=C.UTF-8"},
        asAJob(*shell, pidFile));
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.waitForText("Made with")) << session.screen();
    // The shell wrote its pid before it started the program, so once the menu is visible the file
    // is complete and can be read and removed.
    std::string shellPid;
    std::ifstream(pidFile) >> shellPid;
    std::remove(pidFile.c_str());
    const auto program = firstChildOf(shellPid);
    ASSERT_TRUE(program) << "the shell " << shellPid << " runs the program";

    session.sendKeys({"Enter", "1", "2", "3"});
    ASSERT_TRUE(session.waitForText("123")) << session.screen();
    // Shows that mouse reporting was on before the stop; otherwise the 0 checked afterwards would
    // prove nothing.
    ASSERT_EQ(paneFormat(session, "#{mouse_any_flag}"), "1");
    ASSERT_EQ(::kill(*program, SIGTSTP), 0);
    // A shell reports a job stopped by a signal as 128 plus the signal's number, and SIGTSTP is 20
    // on Linux: 148.
    ASSERT_TRUE(session.waitForText("stopped: 148")) << "the shell has the terminal\n"
                                                     << session.screen();
    EXPECT_EQ(paneFormat(session, "#{mouse_any_flag}#{alternate_on}"), "00")
        << "no mouse reports and the shell's own screen while stopped";

    // Ends the shell's `read`, after which it runs `fg`.
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitForScreen([](const std::string& shown) {
        return shown.find("Check") != std::string::npos && shown.find("123") != std::string::npos &&
               shown.find("‹") != std::string::npos && shown.find("stopped:") == std::string::npos;
    })) << "the whole screen is drawn again after fg\n"
        << session.screen();
    EXPECT_EQ(paneFormat(session, "#{mouse_any_flag}#{alternate_on}"), "11");
    session.sendKeys({"C-c"});
    EXPECT_TRUE(session.waitForText("ended: 0")) << session.screen();
}

// Each glyph takes several bytes in UTF-8, hence strings and not chars. A snapshot catches the
// spinner at an arbitrary step, so finding one of them is enough.
constexpr std::array kSpinnerGlyphs{"⠋", "⠙", "⠹", "⠸", "⠼", "⠴", "⠦", "⠧", "⠇", "⠏"};

// Whether one of the process's threads has this name (a serial queue's worker has its label).
bool hasThread(const std::string& pid, const std::string& name) {
    // `comm` holds the thread's name cut to 15 characters, and reading it stops at whitespace, so
    // `name` must be short and a single word. If the process is already gone, the error code turns
    // the listing into an empty one and the answer is false.
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + pid + "/task", error)) {
        std::string comm;
        std::ifstream(task.path() / "comm") >> comm;
        if (comm == name) {
            return true;
        }
    }
    return false;
}

// Whether the busy spinner turns on the screen.
bool showsTheSpinner(const std::string& screen) {
    return std::any_of(kSpinnerGlyphs.begin(), kSpinnerGlyphs.end(),
                       [&](const char* glyph) { return screen.find(glyph) != std::string::npos; });
}

// Waits until the process has ended (its parent may not have reaped it yet), within the bound.
bool waitForTheEnd(pid_t pid, std::chrono::milliseconds bound) {
    // A pidfd becomes readable as soon as the process terminates, even while it is a zombie.
    // Probing with kill(pid, 0) would keep succeeding until the parent had reaped it.
    const int ending = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (ending < 0) {
        return errno == ESRCH; // gone already
    }
    pollfd watched{ending, POLLIN, 0};
    // poll returns 1 once the process has ended, at once if it already has; 0 on a timeout and -1
    // on an error both count as not ended.
    const bool ended = ::poll(&watched, 1, static_cast<int>(bound.count())) == 1;
    ::close(ending);
    return ended;
}

// One way of quitting: keys, a signal sent from outside, or the terminal closed.
struct QuitWay {
    const char* name;
    std::vector<std::string> keys;
    // 0 means that no signal is sent.
    int signal = 0;
    bool closesTheTerminal = false;
};

void PrintTo(const QuitWay& way, std::ostream* out) {
    *out << way.name;
}

// The program run by a shell that says how it ended (tmux does not always learn the status
// of a pane's program).
class QuitDuringAListTest : public EndToEndTest, public ::testing::WithParamInterface<QuitWay> {
protected:
    // Replaces the base SetUp, so the program is started once, under the shell. The `echo` after
    // it keeps the shell alive as the program's parent, which both the status line and the search
    // for the child process rely on.
    void SetUp() override {
        if (!TmuxSession::tmuxPath()) {
            GTEST_SKIP() << "tmux is not installed (scripts/ensure-deps installs it)";
        }
        launch({"/bin/sh", "-c", "\"$0\"; echo \"ended: $?\"", QUORVEX_PROGRAM});
        ASSERT_TRUE(session->waitForText("Made with")) << session->screen();
    }
};

// Quitting while a List searches for many seconds (ten billion numbers at the top, the
// sieving primes up to 2^32) stops the search: the process is gone well within the bound it
// would otherwise be given, ending by the signal that asked it to, and the terminal is the
// shell's again.
TEST_P(QuitDuringAListTest, StopsTheSearchAndEndsAtOnce) {
    const QuitWay& way = GetParam();
    session->sendKeys({"Down", "Enter"});
    ASSERT_TRUE(session->waitForText("‹")) << session->screen();
    session->sendKeys({"18446744063709551615", "Enter", "18446744073709551615", "Enter"});
    // Read while the pane still exists: one of the ways destroys it, and the wait for the end
    // needs the process id afterwards.
    const auto program = firstChildOf(paneFormat(*session, "#{pane_pid}"));
    ASSERT_TRUE(program) << "the shell runs the program";
    const std::string pid = std::to_string(*program);
    // The quit must land in the middle of the search, or the test would pass without stopping
    // anything. The spinner shows that the screen is busy, and the thread shows that a worker
    // exists.
    ASSERT_TRUE(session->waitForScreen([&](const std::string& shown) {
        return showsTheSpinner(shown) && hasThread(pid, "download");
    })) << "the search is under way\n"
        << session->screen();
    ASSERT_EQ(paneFormat(*session, "#{alternate_on}#{mouse_any_flag}"), "11");

    const auto quitting = std::chrono::steady_clock::now();
    if (way.closesTheTerminal) {
        session->killPane();
    }
    session->sendKeys(way.keys);
    if (way.signal != 0) {
        // The signal goes to the program alone and not to the shell, which has to survive to print
        // the status.
        ASSERT_EQ(::kill(*program, way.signal), 0);
    }
    // Only half the bound is allowed, so a program that ended merely because the full bound ran
    // out would fail here.
    ASSERT_TRUE(
        waitForTheEnd(*program, std::chrono::milliseconds(terminal_config::kWorkFinishBoundMs / 2)))
        << "still running after "
        << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 quitting)
               .count()
        << " ms";
    // With the pane gone there is no status line or terminal state left to read.
    if (way.closesTheTerminal) {
        return;
    }
    // Ctrl-C as a key is an ordinary quit with status 0. A signal gives 128 plus its number: 130
    // for SIGINT, 143 for SIGTERM, 129 for SIGHUP.
    const std::string ended = "ended: " + std::to_string(way.signal != 0 ? 128 + way.signal : 0);
    // The predicate ignores the screen it is given and reads the scrollback afresh each time, so
    // the line is found even if it has left the visible part.
    EXPECT_TRUE(session->waitForScreen([&](const std::string&) {
        return session->scrollback().find(ended) != std::string::npos;
    })) << "it ends by the signal it was sent\n"
        << session->scrollback();
    EXPECT_EQ(paneFormat(*session, "#{alternate_on}#{mouse_any_flag}"), "00")
        << "the shell's own screen, no mouse reports";
}

INSTANTIATE_TEST_SUITE_P(Ways, QuitDuringAListTest,
                         ::testing::Values(QuitWay{"CtrlC", {"C-c"}},
                                           QuitWay{"Interrupt", {}, SIGINT},
                                           QuitWay{"Terminate", {}, SIGTERM},
                                           QuitWay{"HangUp", {}, SIGHUP},
                                           QuitWay{"ClosingTheTerminal", {}, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quorvex
