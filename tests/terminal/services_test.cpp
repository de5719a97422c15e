/*
 * Runs the terminal's clipboard, link, mail and child-process code against small shell scripts in
 * a scratch folder, so that what a helper was given and how it ended can be read back from files.
 * A test passes that folder as PATH in an injected environment, calls the service, then waits for
 * a serial queue or turns the main run loop until the answer arrives. Work on the queues can
 * outlive a test body and reports into the fixture, so the fixtures drain the queues first and
 * then discard what is left for the main loop. Bounds are generous where a program is expected to
 * end, and short where one is meant to hang or to outlive its watch.
 */
#include "platform/dispatch_queue.hpp"
#include "platform/run_loop.hpp"
#include "terminal/child_process.hpp"
#include "terminal/desktop_url_opener.hpp"
#include "terminal/system_pasteboard.hpp"
#include "terminal/terminal_config.hpp"
#include "terminal/xdg_mail_service.hpp"
#include "test_environment.hpp"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <poll.h>
#include <sstream>
#include <stop_token>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>

namespace quorvex {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so an absent record and an empty one look
// the same to the caller.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// A scratch folder holding fake helper programs. Each fake records its arguments (one per
// line) and its standard input next to itself, then exits with the status it was given.
class FakeTools {
public:
    // mkdtemp writes the folder's real name over the six X's, which is why the pattern is a string
    // of its own and not a temporary constant.
    FakeTools() {
        std::string pattern = (fs::temp_directory_path() / "quorvex-tools-XXXXXX").string();
        directory_ = ::mkdtemp(pattern.data());
    }
    // The records go with the scripts, so a test has to read them while its FakeTools is alive.
    ~FakeTools() { fs::remove_all(directory_); }
    // A copy would remove the folder a second time, possibly while the other owner still uses it.
    FakeTools(const FakeTools&) = delete;
    FakeTools& operator=(const FakeTools&) = delete;

    // Adding a name again overwrites its script, so a test can change a tool's exit status midway.
    // The records of an earlier run stay until the next run replaces them.
    void add(const std::string& name, int exitStatus) {
        const fs::path path = directory_ / name;
        // The script reads its input to the end before it records its arguments, and the argument
        // file gets its final name by a rename. Once NAME.args exists, both records are therefore
        // complete and a poller never reads half a line. The stream is a temporary, closed at the
        // end of the statement, so the script is no longer open for writing when it is started.
        std::ofstream(path) << "#!/bin/sh\n"
                            << "dir=$(dirname \"$0\")\n"
                            << "cat > \"$dir/" << name << ".stdin\"\n"
                            << "printf '%s\\n' \"$@\" > \"$dir/" << name << ".args.tmp\"\n"
                            << "mv \"$dir/" << name << ".args.tmp\" \"$dir/" << name << ".args\"\n"
                            << "exit " << exitStatus << "\n";
        // A new file has no execute bit, and a search of the path passes over a file without one.
        fs::permissions(path, fs::perms::owner_all);
    }

    // A tool that never takes its input nor ends.
    void addHanging(const std::string& name) {
        const fs::path path = directory_ / name;
        // With exec the sleep takes the place of the shell, so stopping this one process leaves
        // nothing behind.
        std::ofstream(path) << "#!/bin/sh\nexec sleep 600\n";
        fs::permissions(path, fs::perms::owner_all);
    }

    // A tool that starts a program of its own (its pid in NAME.child), then waits for it.
    void addHangingWithChild(const std::string& name) {
        const fs::path path = directory_ / name;
        // The sleep is a child of the shell here, so killing the shell alone would leave it
        // running; that is what the tests of stopping look for. The pid is renamed into place, so
        // childDescriptor() never reads an unfinished number.
        std::ofstream(path) << "#!/bin/sh\ndir=$(dirname \"$0\")\nsleep 600 &\n"
                            << "echo $! > \"$dir/" << name << ".child.tmp\"\n"
                            << "mv \"$dir/" << name << ".child.tmp\" \"$dir/" << name
                            << ".child\"\n"
                            << "wait\n";
        fs::permissions(path, fs::perms::owner_all);
    }
    // A descriptor that turns readable once the program the tool started has ended.
    int childDescriptor(const std::string& name) const {
        // Has to be called while the program still runs, as a process that has ended and been
        // reaped can no longer be opened by its pid. The tests therefore take the descriptor first
        // and stop the tool afterwards. The caller closes it.
        const fs::path record = directory_ / (name + ".child");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!fs::exists(record) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // If no record came in time, the read fails, child stays 0 and the result is -1, the same
        // as for a failed system call.
        pid_t child = 0;
        std::ifstream(record) >> child;
        // A pidfd stands for this one process, so a pid number used again later cannot mislead a
        // test that polls it.
        return child > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, child, 0)) : -1;
    }

    // Turns true shortly before the script exits, and stays true through later runs since nothing
    // removes the record.
    bool ran(const std::string& name) const { return fs::exists(directory_ / (name + ".args")); }
    std::string arguments(const std::string& name) const {
        return readFile(directory_ / (name + ".args"));
    }
    std::string input(const std::string& name) const {
        return readFile(directory_ / (name + ".stdin"));
    }
    // For helpers started without waiting: polls until the record exists, within a bound.
    bool waitUntilRan(const std::string& name) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!ran(name) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Asked once more, as the record may have appeared just when the deadline passed.
        return ran(name);
    }

    const fs::path& directory() const { return directory_; }

private:
    fs::path directory_;
};

// The boards made here call back into this fixture through a captured this, while a copy may still
// be running after the test body has ended.
class PasteboardTest : public ::testing::Test {
protected:
    using CopyOutcome = SystemPasteboard::CopyOutcome;

    // The copies run on the clipboard queue's worker: none outlives its test, and no report
    // left for the main queue reaches the next test's fixture.
    void TearDown() override {
        // The drain comes first: a copy that ends during it can still post its report to the main
        // queue, and discarding earlier would leave that report behind.
        EXPECT_TRUE(DispatchQueue::finishSerialQueues(std::chrono::seconds(10)));
        RunLoop::main().discardPendingBlocks();
    }

    // A tool that ends is never stopped: its bound is generous, as a fake tool (a script that
    // starts three programs) can take over a second on a loaded machine. Only a test of a
    // tool that hangs waits for its bound, so that one passes a short one.
    std::unique_ptr<SystemPasteboard>
    pasteboard(std::map<std::string, std::string> variables,
               std::chrono::milliseconds toolBound = std::chrono::seconds(10)) {
        // Set last, so it replaces a PATH the test gave, and clipboard tools installed on the
        // machine are not found.
        variables["PATH"] = tools.directory().string();
        auto board = std::make_unique<SystemPasteboard>(
            environmentOf(std::move(variables)),
            [this](std::string_view bytes) {
                // The bytes are kept even when the terminal is told to refuse them, and they add
                // up over all boards of a test.
                terminal += bytes;
                return terminalTakesBytes;
            },
            toolBound);
        // All boards of one test report into the same list, so its size counts copies and not
        // boards.
        board->setCopyObserver([this](CopyOutcome outcome) { reported.push_back(outcome); });
        return board;
    }

    // Turns the main loop until `count` copies have been reported, within a bound longer than
    // a tool's.
    bool waitForReports(std::size_t count) {
        return RunLoop::main().runUntil([&] { return reported.size() >= count; },
                                        std::chrono::seconds(30));
    }

    FakeTools tools;
    std::string terminal;
    // False makes the terminal refuse the request, which leaves a clipboard tool as the only way
    // out.
    bool terminalTakesBytes = true;
    std::vector<CopyOutcome> reported;
};

// Both displays are set, so this also settles which tool goes first: wl-copy succeeds and xclip is
// not started.
TEST_F(PasteboardTest, WaylandCopyIsConfirmedByWlCopy) {
    tools.add("wl-copy", 0);
    tools.add("xclip", 0);
    auto board = pasteboard({{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}});
    EXPECT_TRUE(board->setString("97"));
    // The OSC 52 request carries the text in base64. "97" is the bytes 39 37 in hex, which split
    // into the six-bit groups 14, 19 and 28: O, T and c, with one = as padding.
    EXPECT_EQ(terminal, "\x1b]52;c;OTc=\a") << "the terminal is asked as well";
    // The text can be read back at once, before the main loop has turned to deliver the tool's
    // report.
    EXPECT_EQ(board->string(), "97");
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(reported, std::vector<CopyOutcome>{CopyOutcome::confirmed});
    EXPECT_EQ(tools.input("wl-copy"), "97");
    EXPECT_FALSE(tools.ran("xclip"));
}

// xclip ends with 1, so xsel is tried within the same copy, and the two attempts give one report.
TEST_F(PasteboardTest, XFallsBackFromXclipToXsel) {
    tools.add("xclip", 1);
    tools.add("xsel", 0);
    auto board = pasteboard({{"DISPLAY", ":0"}});
    EXPECT_TRUE(board->setString("The number 91 is not prime"));
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(reported, std::vector<CopyOutcome>{CopyOutcome::confirmed});
    EXPECT_EQ(tools.arguments("xclip"), "-selection\nclipboard\n");
    EXPECT_EQ(tools.arguments("xsel"), "--clipboard\n--input\n");
    EXPECT_EQ(tools.input("xsel"), "The number 91 is not prime");
}

// Covers two ways to go unconfirmed: a tool that fails, and an environment without a display,
// where no tool applies.
TEST_F(PasteboardTest, WithoutAConfirmingToolTheTerminalRequestCarriesTheCopyUnconfirmed) {
    tools.add("wl-copy", 1);
    auto failing = pasteboard({{"WAYLAND_DISPLAY", "wayland-0"}});
    EXPECT_TRUE(failing->setString("7"));
    ASSERT_TRUE(waitForReports(1));
    // This board writes to the same terminal string and report list as the first, hence the search
    // in the text and the count of 2 below.
    auto console = pasteboard({});
    EXPECT_TRUE(console->setString("907"));
    EXPECT_EQ(console->string(), "907");
    // "907" is the bytes 39 30 37 in hex, the six-bit groups 14, 19, 0 and 55, and so OTA3; three
    // bytes need no padding.
    EXPECT_NE(terminal.find("\x1b]52;c;OTA3\a"), std::string::npos);
    ASSERT_TRUE(waitForReports(2));
    EXPECT_EQ(reported,
              (std::vector<CopyOutcome>{CopyOutcome::unconfirmed, CopyOutcome::unconfirmed}))
        << "never said to be confirmed";
    // A board that was given nothing has no string at all, which differs from having an empty one.
    EXPECT_EQ(pasteboard({})->string(), std::nullopt);
}

TEST_F(PasteboardTest, FailsWhenNeitherAToolNorTheTerminalTookTheText) {
    terminalTakesBytes = false;
    auto empty = pasteboard({{"DISPLAY", ":0"}});
    EXPECT_FALSE(empty->setString("5")) << "no X clipboard tool installed";
    EXPECT_EQ(empty->string(), "5") << "kept for the application's own pasteboard";
    // The same board finds a tool that was installed after its first copy, so the path is searched
    // anew for a later copy.
    tools.add("xclip", 0);
    EXPECT_TRUE(empty->setString("6"));
    // The refused copy is reported too, so two reports are due and the last one belongs to "6".
    ASSERT_TRUE(waitForReports(2));
    EXPECT_EQ(reported.back(), CopyOutcome::confirmed);
}

TEST_F(PasteboardTest, AHangingToolNeverHoldsTheCallerAndIsStoppedAfterItsBound) {
    tools.addHanging("xclip");
    tools.add("xsel", 0);
    auto board = pasteboard({{"DISPLAY", ":0"}}, std::chrono::milliseconds(300));
    EXPECT_TRUE(board->setString("97"));
    // Reports are delivered by the main loop, which has not turned yet, so this holds however fast
    // the worker is.
    EXPECT_TRUE(reported.empty()) << "the copy goes on while the caller does";
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(reported, std::vector<CopyOutcome>{CopyOutcome::toolTimedOut});
    // xsel would have succeeded, so its absence shows that a hang ends the copy, whereas a failing
    // status moves on to the next tool.
    EXPECT_FALSE(tools.ran("xsel")) << "no second wait after a tool that hung";
}

TEST_F(PasteboardTest, QuittingStopsTheToolCopyingWithWhatItStartedAndSkipsTheCopiesWaiting) {
    tools.addHangingWithChild("xclip");
    auto board = pasteboard({{"DISPLAY", ":0"}});
    // The first copy hangs in its tool and the other forty-nine line up behind it on the same
    // serial queue.
    for (int press = 0; press < 50; ++press) {
        EXPECT_TRUE(board->setString(std::to_string(press)));
    }
    // Waits until the tool has really started its own program; stopping earlier might find nothing
    // to stop.
    const int child = tools.childDescriptor("xclip");
    ASSERT_GE(child, 0) << "the tool started its program";
    board->stopCopies();
    // Fifty copies of a 10 s bound each: only stopping makes this quick.
    EXPECT_TRUE(DispatchQueue::waitForSerialWork(std::chrono::seconds(5)));
    // A pidfd becomes readable when its process ends, so poll returns 1 then and 0 if the program
    // still runs after ten seconds.
    pollfd ended{child, POLLIN, 0};
    EXPECT_EQ(::poll(&ended, 1, 10000), 1) << "the tool's own program was stopped with it";
    ::close(child);
    // Gives a report that was posted in spite of the stop its chance to arrive; without this turn
    // the empty list would prove nothing.
    RunLoop::main().runOnce();
    EXPECT_TRUE(reported.empty()) << "nothing is told after quitting";
}

TEST(URLOpenerTest, OpensOnlyOnADesktop) {
    FakeTools tools;
    tools.add("xdg-open", 0);
    const std::string path = tools.directory().string();
    // xdg-open is on the path here, so the lack of a display is the only reason to refuse.
    DesktopURLOpener console(environmentOf({{"PATH", path}}));
    EXPECT_FALSE(console.openURL("https://example.org/quorvex"));
    DesktopURLOpener desktop(environmentOf({{"PATH", path}, {"WAYLAND_DISPLAY", "wayland-0"}}));
    // An address that begins with a dash is refused, as xdg-open would read it as an option.
    EXPECT_FALSE(desktop.openURL("--help"));
    EXPECT_TRUE(desktop.openURL("https://example.org/quorvex"));
    // openURL returns before xdg-open is done, so its record has to be waited for.
    ASSERT_TRUE(tools.waitUntilRan("xdg-open"));
    EXPECT_EQ(tools.arguments("xdg-open"), "https://example.org/quorvex\n");
    DesktopURLOpener missing(environmentOf({{"PATH", "/nonexistent"}, {"DISPLAY", ":0"}}));
    EXPECT_FALSE(missing.openURL("https://example.org/quorvex"));
    // The watch over xdg-open runs on a serial queue, which is drained before the scratch folder
    // is removed.
    EXPECT_TRUE(DispatchQueue::finishSerialQueues(std::chrono::seconds(10)));
}

TEST(URLOpenerTest, AnAddressXdgOpenRefusesIsToldOnTheMainQueue) {
    FakeTools tools;
    tools.add("xdg-open", 3);
    DesktopURLOpener desktop(
        environmentOf({{"PATH", tools.directory().string()}, {"DISPLAY", ":0"}}));
    std::vector<std::string> refused;
    // The observer holds refused by reference, so a report may run only while this test's scope
    // lasts.
    desktop.setFailureObserver([&](const std::string& url) { refused.push_back(url); });
    EXPECT_TRUE(desktop.openURL("https://example.org/review"));
    EXPECT_TRUE(refused.empty()) << "xdg-open is watched off the main thread";
    ASSERT_TRUE(
        RunLoop::main().runUntil([&] { return !refused.empty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(refused, std::vector<std::string>{"https://example.org/review"});
    // An address taken is not told.
    tools.add("xdg-open", 0);
    EXPECT_TRUE(desktop.openURL("https://example.org/quorvex"));
    // Once the queue is drained and the main loop has turned, a report for the second address
    // would have arrived, so a size of 1 means that none was made.
    ASSERT_TRUE(DispatchQueue::finishSerialQueues(std::chrono::seconds(10)));
    RunLoop::main().runOnce();
    EXPECT_EQ(refused.size(), 1U);
}

// Runs the work in place and counts the calls, so a test can tell whether the service took the
// terminal away from the screen.
class RecordingSuspender final : public ScreenSuspender {
public:
    void runSuspended(const std::function<void()>& work) override {
        ++suspensions;
        work();
    }
    int suspensions = 0;
};

// What the mail service answered, and whether it did within sendMail or on a later turn of
// the main queue (turned until it came, within a bound).
struct MailAnswer {
    // Stays empty when no answer came within the bound.
    std::optional<MailSending> sending;
    bool atOnce = false;
};

MailAnswer sendAndWait(XdgMailService& mail, const MailMessage& message) {
    // The slot is shared with the callback, so an answer that comes after the wait was given up
    // still writes to live memory.
    const auto answer = std::make_shared<std::optional<MailSending>>();
    mail.sendMail(message, [answer](MailSending sending) { *answer = sending; });
    // Has to be read before the loop turns, since afterwards an immediate answer and a later one
    // look alike.
    const bool atOnce = answer->has_value();
    RunLoop::main().runUntil([&] { return answer->has_value(); }, std::chrono::seconds(10));
    return {*answer, atOnce};
}

class MailServiceTest : public ::testing::Test {
protected:
    // A desktop's watch runs on the service's queue: none outlives its test.
    void TearDown() override {
        EXPECT_TRUE(DispatchQueue::finishSerialQueues(std::chrono::seconds(10)));
        RunLoop::main().discardPendingBlocks();
        // The service leaves a mail program that stays running on purpose, so the test has to end
        // it, or it would sleep on for ten minutes.
        for (const pid_t pid : staying) {
            ::kill(pid, SIGTERM);
        }
    }
    // A stand-in for xdg-email that stays, as a mail program in the foreground does, and
    // tells its process id through a pipe the test waits on.
    void addStaying() {
        const fs::path path = tools.directory() / "xdg-email";
        // exec keeps the process id, so the number the shell writes is also that of the sleep
        // which follows.
        std::ofstream(path) << "#!/bin/sh\necho $$ > \"$0.pid\"\nexec sleep 600\n";
        fs::permissions(path, fs::perms::owner_all);
        const fs::path record = tools.directory() / "xdg-email.pid";
        // The pipe has to exist before the script runs, or the script's redirection would create a
        // plain file there.
        ASSERT_EQ(::mkfifo(record.c_str(), 0600), 0);
        // Opened without blocking, as no writer exists yet and a plain open for reading would wait
        // for one. Close-on-exec keeps this end out of the helpers.
        pidPipe = ::open(record.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(pidPipe, 0);
    }
    // Its process id once it runs (ended with the test).
    pid_t waitForStaying() {
        // Gives 0 when nothing is written within ten seconds. One byte less than the buffer is
        // read, so the zeros it starts with always end the text for atoi.
        pollfd watched{pidPipe, POLLIN, 0};
        pid_t pid = 0;
        char text[32] = {};
        if (::poll(&watched, 1, 10000) == 1 && ::read(pidPipe, text, sizeof text - 1) > 0) {
            pid = std::atoi(text);
        }
        ::close(pidPipe);
        // Only a real pid is kept: kill with 0 would signal the test's own process group.
        if (pid > 0) {
            staying.push_back(pid);
        }
        return pid;
    }
    // The service is built directly in the caller's variable, so returning it takes neither a copy
    // nor a move.
    XdgMailService desktopMail() {
        return XdgMailService(
            environmentOf({{"PATH", tools.directory().string()}, {"DISPLAY", ":0"}}), suspender);
    }

    FakeTools tools;
    RecordingSuspender suspender;
    std::vector<pid_t> staying;
    // Open from addStaying() until waitForStaying() closes it, so a test calls the latter once.
    int pidPipe = -1;
    const MailMessage message{{"maker@example.org"}, "s", "b"};
};

TEST_F(MailServiceTest, CanSendOnlyWithXdgEmail) {
    XdgMailService none(environmentOf({{"PATH", "/nonexistent"}}), suspender);
    EXPECT_FALSE(none.canSendMail());
    const MailAnswer answer = sendAndWait(none, message);
    // With nothing to start there is nothing to wait for, so the answer comes from within
    // sendMail.
    EXPECT_TRUE(answer.atOnce);
    EXPECT_EQ(answer.sending->outcome, MailSending::noMailProgram);
}

TEST_F(MailServiceTest, OnAConsoleTheScreenIsSuspendedWhileTheMailProgramRuns) {
    tools.add("xdg-email", 0);
    XdgMailService mail(environmentOf({{"PATH", tools.directory().string()}}), suspender);
    ASSERT_TRUE(mail.canSendMail());
    const MailMessage maker{{"maker@example.org"},
                            "Quorvex - Prime Numbers v. 1.0.0",
                            "Hi, I have a question about your app."};
    const MailAnswer answer = sendAndWait(mail, maker);
    EXPECT_TRUE(answer.atOnce) << "the mail program had the terminal until it ended";
    // The star reaches the MailSending, whose truth means that the mail was taken; the optional
    // alone would only say that an answer came.
    EXPECT_TRUE(*answer.sending);
    EXPECT_EQ(suspender.suspensions, 1);
    // Subject and body each travel as one argument, spaces included, with the recipient last.
    EXPECT_EQ(tools.arguments("xdg-email"),
              "--utf8\n--subject\nQuorvex - Prime Numbers v. 1.0.0\n--body\n"
              "Hi, I have a question about your app.\nmaker@example.org\n");
    const MailAnswer option = sendAndWait(mail, {{"-x"}, "s", "b"});
    EXPECT_FALSE(*option.sending) << "a recipient is never taken as option";
    EXPECT_TRUE(option.atOnce);
}

TEST_F(MailServiceTest, NoMailProgramIsReportedAndItsComplaintNeverReachesTheScreen) {
    const fs::path complaining = tools.directory() / "xdg-email";
    std::ofstream(complaining) << "#!/bin/sh\necho 'xdg-email: no method available' >&2\nexit 3\n";
    fs::permissions(complaining, fs::perms::owner_all);
    XdgMailService mail(environmentOf({{"PATH", tools.directory().string()}}), suspender);
    // What the helper writes to its error stream would go where ours goes: the terminal.
    const fs::path errors = tools.directory() / "errors";
    // Keeps the real error stream so it can be put back right after the call; the checks that
    // follow then report to the usual place.
    const int saved = ::dup(STDERR_FILENO);
    // Close-on-exec applies to this descriptor alone. The copy that dup2 puts at STDERR_FILENO is
    // without it, so a helper inherits that one as it would the terminal's.
    const int captured = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(captured, 0);
    ::dup2(captured, STDERR_FILENO);
    const MailAnswer answer = sendAndWait(mail, message);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    ::close(captured);
    EXPECT_EQ(answer.sending->outcome, MailSending::noMailProgram);
    EXPECT_EQ(readFile(errors), "");
    // The same name now ends with 1, which counts as a failure and not as the absence of a mail
    // program.
    tools.add("xdg-email", 1);
    EXPECT_EQ(sendAndWait(mail, message).sending->outcome, MailSending::failed);
}

// xdg-email's status says whether it found a mail program, on a console and on a desktop;
// a desktop's answer comes on a later turn, the console's once the program has ended.
TEST_F(MailServiceTest, TellsAMissingMailProgramFromAFailure) {
    struct Case {
        const char* display;
        int status;
        MailSending::Outcome outcome;
    };
    // An empty DISPLAY counts as a console and ":0" as a desktop, and each side meets the statuses
    // 0, 3 and 4.
    for (const Case& entry :
         {Case{"", 0, MailSending::sent}, Case{"", 3, MailSending::noMailProgram},
          Case{"", 4, MailSending::failed}, Case{":0", 0, MailSending::sent},
          Case{":0", 3, MailSending::noMailProgram}, Case{":0", 4, MailSending::failed}}) {
        const std::string display = entry.display;
        SCOPED_TRACE("DISPLAY=" + display + " status " + std::to_string(entry.status));
        tools.add("xdg-email", entry.status);
        XdgMailService mail(
            environmentOf({{"PATH", tools.directory().string()}, {"DISPLAY", display}}), suspender);
        const MailAnswer answer = sendAndWait(mail, {{}, "", "The number 7 is prime"});
        ASSERT_TRUE(answer.sending);
        EXPECT_EQ(answer.sending->outcome, entry.outcome);
        EXPECT_EQ(answer.atOnce, display.empty());
        // The empty subject is still passed as an argument, which gives the blank line after
        // --subject.
        EXPECT_EQ(tools.arguments("xdg-email"),
                  "--utf8\n--subject\n\n--body\nThe number 7 is prime\n")
            << "a message without recipients leaves them to the user";
    }
    // Three of the six cases have an empty display, and each of those suspends the screen once.
    EXPECT_EQ(suspender.suspensions, 3) << "only on the console";
}

TEST_F(MailServiceTest, OnADesktopAMailProgramThatStaysNeverHoldsTheMainLoop) {
    addStaying();
    XdgMailService mail = desktopMail();
    std::optional<MailSending> answer;
    mail.sendMail(message, [&answer](MailSending sending) { answer = sending; });
    bool turned = false;
    // Queued after sendMail, so it can run in time only if sendMail returned and left the loop
    // free.
    DispatchQueue::main().asyncBlock([&] { turned = true; });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return turned; }, std::chrono::seconds(10)));
    EXPECT_FALSE(answer) << "the main queue turned while xdg-email ran";
    // Shows that the program did start, and enters its pid in the list that TearDown ends.
    EXPECT_GT(waitForStaying(), 0);
    ASSERT_TRUE(
        RunLoop::main().runUntil([&] { return answer.has_value(); }, std::chrono::seconds(10)));
    EXPECT_TRUE(*answer) << "still running after a while: the mail program has the message";
    EXPECT_EQ(suspender.suspensions, 0);
}

TEST_F(MailServiceTest, QuittingStopsWatchingAndNothingAnswers) {
    addStaying();
    XdgMailService mail = desktopMail();
    bool answered = false;
    mail.sendMail(message, [&answered](MailSending) { answered = true; });
    // The program must be running before the watch is stopped, or there would be no watch to cut
    // short.
    ASSERT_GT(waitForStaying(), 0);
    mail.stopWatching();
    // Half the hand-over bound: a watch that merely ran out its time would take twice as long and
    // fail here.
    EXPECT_TRUE(DispatchQueue::finishSerialQueues(
        std::chrono::milliseconds(terminal_config::kMailHandOverBoundMs / 2)))
        << "the watch ends before its bound";
    RunLoop::main().runOnce();
    EXPECT_FALSE(answered);
}

TEST(ChildProcessTest, AHelperOnTheTerminalHasCtrlCAndCtrlBackslashToItself) {
    FakeTools tools;
    const fs::path helper = tools.directory() / "interrupting";
    // Ctrl-C and Ctrl-\ on a terminal reach its whole foreground group, us with the helper.
    std::ofstream(helper) << "#!/bin/sh\ntrap '' INT QUIT\nkill -INT 0\nkill -QUIT 0\nexit 0\n";
    fs::permissions(helper, fs::perms::owner_all);
    // The signals are raised in a forked child, so if they are handled wrongly they end that child
    // and not the test runner.
    const pid_t child = ::fork();
    // _exit leaves at once, without the exit handlers and buffered output the child inherited from
    // the test program.
    if (child == 0) {
        // A group of its own, so the signals reach nothing but this child and its helper.
        ::setpgid(0, 0);
        ::_exit(child_process::runInTerminal({helper.string()}) == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // If the signals had reached the caller with their default effect, the child would have ended
    // by a signal and this would fail.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(ChildProcessTest, FindsOnlyExecutableFilesOnThePath) {
    FakeTools tools;
    tools.add("tool", 0);
    std::ofstream(tools.directory() / "plain") << "not executable\n";
    // Two empty entries and a folder that does not exist come before the right one, and the search
    // has to get past them.
    const std::string path = "::/nonexistent:" + tools.directory().string();
    EXPECT_EQ(child_process::findExecutable("tool", path), (tools.directory() / "tool").string());
    EXPECT_EQ(child_process::findExecutable("plain", path), std::nullopt);
    EXPECT_EQ(child_process::findExecutable("../tool", path), std::nullopt);
}

TEST(ChildProcessTest, AHelperThatIgnoresItsInputDoesNotKillTheCaller) {
    FakeTools tools;
    const fs::path quitter = tools.directory() / "quitter";
    std::ofstream(quitter) << "#!/bin/sh\nexit 4\n";
    fs::permissions(quitter, fs::perms::owner_all);
    // That is 1,048,576 bytes, more than a pipe holds by default, so the caller is still writing
    // when the script ends. Such a write raises SIGPIPE, which by default ends the writer.
    const std::string large(1 << 20, 'x');
    const std::chrono::seconds bound(10);
    EXPECT_EQ(child_process::runWithInput({quitter.string()}, large, bound).status, 4);
    // A program that could not be started has no status, which keeps it apart from one that ran
    // and failed.
    EXPECT_EQ(child_process::runWithInput({"/nonexistent/tool"}, "x", bound).status, std::nullopt);
}

TEST(ChildProcessTest, AStoppedHelperEndsWithTheProgramsItStarted) {
    FakeTools tools;
    tools.addHangingWithChild("hanging");
    const std::string path = (tools.directory() / "hanging").string();
    std::stop_source stop;
    child_process::HelperEnding ending;
    // The call blocks until its helper ends, so it runs on a thread while the test asks for the
    // stop from outside.
    std::thread waiting([&] {
        ending =
            child_process::runWithInput({path}, "x", std::chrono::seconds(60), stop.get_token());
    });
    const int child = tools.childDescriptor("hanging");
    stop.request_stop();
    // Joined before the assertion below, which returns on failure: a thread destroyed while still
    // joinable ends the whole process. After the join, ending can also be read without a race.
    waiting.join();
    ASSERT_GE(child, 0) << "the helper started its program";
    // A requested stop is told in the same way as a bound that ran out: timedOut is set and there
    // is no status.
    EXPECT_TRUE(ending.timedOut);
    EXPECT_EQ(ending.status, std::nullopt);
    pollfd ended{child, POLLIN, 0};
    EXPECT_EQ(::poll(&ended, 1, 10000), 1) << "its program ended with it";
    ::close(child);
    // A helper run for its output is stopped alike, long before its bound.
    EXPECT_TRUE(child_process::runForOutput({path}, 16, std::chrono::seconds(60), stop.get_token())
                    .ending.timedOut);
}

TEST(ChildProcessTest, ADetachedProgramIsNoChildOfOursAndAFailedStartIsReported) {
    FakeTools tools;
    tools.add("opener", 0);
    const fs::path plain = tools.directory() / "plain";
    std::ofstream(plain) << "not executable\n";
    ASSERT_TRUE(child_process::startDetached({(tools.directory() / "opener").string(), "a"}));
    // Nothing is left for us to reap or wait for: the program was adopted by init.
    errno = 0;
    // With WNOHANG a result of 0 would mean that a living child is left; -1 with ECHILD means
    // there is none at all.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    EXPECT_TRUE(tools.waitUntilRan("opener"));
    EXPECT_EQ(tools.arguments("opener"), "a\n");
    // A program that is not there, a file that cannot be executed and an empty command are each
    // told to the caller, though a detached program is never waited for.
    EXPECT_FALSE(child_process::startDetached({"/nonexistent/tool"}));
    EXPECT_FALSE(child_process::startDetached({plain.string()}));
    EXPECT_FALSE(child_process::startDetached({}));
}

TEST(ChildProcessTest, AWatchedProgramReportsItsEndOrRunsOnAsNoChildOfOurs) {
    FakeTools tools;
    tools.add("quick", 5);
    const std::chrono::seconds generous(10);
    const child_process::HelperEnding quick =
        child_process::startWatchingBriefly({(tools.directory() / "quick").string()}, generous);
    EXPECT_EQ(quick.status, 5);
    EXPECT_FALSE(quick.timedOut);
    // A program that waits for a line on a pipe outlives its watch, then ends when given one.
    const fs::path gate = tools.directory() / "gate";
    ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
    const fs::path waiting = tools.directory() / "waiting";
    // Opening a named pipe for reading waits until someone opens it for writing, which holds the
    // script at its first line. The record it touches has the name that waitUntilRan() looks for.
    std::ofstream(waiting) << "#!/bin/sh\nread line < \"$(dirname \"$0\")/gate\"\n"
                           << "touch \"$(dirname \"$0\")/waiting.args\"\n";
    fs::permissions(waiting, fs::perms::owner_all);
    const child_process::HelperEnding running =
        child_process::startWatchingBriefly({waiting.string()}, std::chrono::milliseconds(100));
    EXPECT_EQ(running.status, std::nullopt);
    // Has to stop the test: without the program as a reader, opening the gate for writing below
    // would block for good.
    ASSERT_TRUE(running.timedOut) << "the gate below waits for the program";
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    std::ofstream(gate) << "go\n";
    EXPECT_TRUE(tools.waitUntilRan("waiting"));
    EXPECT_EQ(child_process::startWatchingBriefly({"/nonexistent/tool"}, generous).status,
              std::nullopt);
}

} // namespace
} // namespace quorvex
