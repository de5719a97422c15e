#include "tmux_session.hpp"

#include "terminal/child_process.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quorvex {

namespace {

// Runs argv and returns its standard output when it exits with 0.
std::optional<std::string> runAndCapture(const std::vector<std::string>& argv) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The tmux server started here keeps the signal mask it is given: with SIGCHLD blocked (as
    // it may be where the tests run) it would never reap its panes' programs nor learn how
    // they ended. So tmux starts with nothing blocked and the signals at their defaults.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    for (const int signal : {SIGCHLD, SIGPIPE, SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&signals, signal);
    }
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> arguments;
    for (const std::string& argument : argv) {
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, arguments[0], &actions, &attributes, arguments.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    std::string output;
    std::array<char, 4096> buffer{};
    ssize_t count = 0;
    while (spawned == 0 && (count = ::read(pipeFds[0], buffer.data(), buffer.size())) > 0) {
        output.append(buffer.data(), static_cast<std::size_t>(count));
    }
    ::close(pipeFds[0]);
    int status = 0;
    if (spawned != 0 || ::waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return output;
}

// Milliseconds left before the deadline, for poll().
int millisecondsUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

} // namespace

template <class Probe>
auto TmuxSession::waitUntil(Probe probe, std::chrono::milliseconds bound,
                            std::optional<std::chrono::milliseconds> recheck) -> decltype(probe()) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (true) {
        auto result = probe();
        // Once the pane's output has ended, nothing the probe looks at changes again.
        if (result || output_ < 0 || std::chrono::steady_clock::now() >= deadline) {
            return result;
        }
        waitForOutput(recheck ? std::min(deadline, std::chrono::steady_clock::now() + *recheck)
                              : deadline);
    }
}

void TmuxSession::waitForOutput(std::chrono::steady_clock::time_point deadline) {
    pollfd watched{output_, POLLIN, 0};
    if (::poll(&watched, 1, millisecondsUntil(deadline)) != 1) {
        return;
    }
    std::array<char, 4096> buffer{};
    ssize_t count = 0;
    while ((count = ::read(output_, buffer.data(), buffer.size())) > 0) {
    }
    if (count == 0) {
        // The pane has gone (killed): one more look, and no more waits.
        ::close(output_);
        output_ = -1;
    }
}

std::optional<std::string> TmuxSession::tmuxPath() {
    const char* path = std::getenv("PATH");
    return child_process::findExecutable("tmux", path != nullptr ? path : "/usr/bin:/bin");
}

TmuxSession::TmuxSession(const std::string& name, const std::vector<std::string>& environment,
                         const std::vector<std::string>& program)
    : tmux_(tmuxPath().value_or("")),
      socket_("quorvex-" + std::to_string(::getpid()) + "-" + name) {
    if (tmux_.empty()) {
        return;
    }
    if (!makeOutputPipe()) {
        return;
    }
    // The server is set up before the program starts: a clipboard that OSC 52 reaches, the
    // pane kept after the program ends so its exit status can be read, and the pipe the waits
    // sleep on, which gets a copy of the program's output and a line when the pane dies.
    const std::string toPipe = "'" + outputPipe_ + "'";
    std::vector<std::string> command{"-f",
                                     "/dev/null",
                                     "new-session",
                                     "-d",
                                     "-x",
                                     "80",
                                     "-y",
                                     "24",
                                     "-s",
                                     "e2e",
                                     "sleep 600",
                                     ";",
                                     "set",
                                     "-s",
                                     "set-clipboard",
                                     "on",
                                     ";",
                                     "set",
                                     "-g",
                                     "remain-on-exit",
                                     "on",
                                     ";",
                                     "set-hook",
                                     "-g",
                                     "pane-died",
                                     "run-shell \"echo > " + toPipe + "\"",
                                     ";",
                                     "respawn-pane",
                                     "-k",
                                     "-t",
                                     "e2e",
                                     "--",
                                     "env"};
    command.insert(command.end(), environment.begin(), environment.end());
    command.insert(command.end(), program.begin(), program.end());
    command.insert(command.end(), {";", "pipe-pane", "-O", "-t", "e2e", "exec cat > " + toPipe});
    started_ = tmux(command).has_value();
}

bool TmuxSession::makeOutputPipe() {
    std::string folder = (std::filesystem::temp_directory_path() / "quorvex-pane-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        return false;
    }
    outputFolder_ = folder;
    outputPipe_ = folder + "/output";
    if (::mkfifo(outputPipe_.c_str(), 0600) != 0) {
        return false;
    }
    // Open before any writer: tmux's writers then never wait for us.
    output_ = ::open(outputPipe_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    return output_ >= 0;
}

TmuxSession::~TmuxSession() {
    if (started_) {
        tmux({"kill-server"});
    }
    if (output_ >= 0) {
        ::close(output_);
    }
    if (!outputFolder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(outputFolder_, ignored);
    }
}

std::optional<std::string> TmuxSession::tmux(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {tmux_, "-L", socket_});
    return runAndCapture(arguments);
}

void TmuxSession::sendKeys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        tmux({"send-keys", "-t", "e2e", key});
    }
}

void TmuxSession::sendBytes(const std::string& bytes) {
    std::vector<std::string> command{"send-keys", "-t", "e2e", "-H"};
    for (const char byte : bytes) {
        static constexpr char kDigits[] = "0123456789abcdef";
        // Without the cast, a byte from 0x80 up could be negative and index outside the digits.
        // The byte 0x1b becomes "1b": 1 from the upper half, 11 from the lower.
        const auto value = static_cast<unsigned char>(byte);
        command.push_back({kDigits[value >> 4U], kDigits[value & 0xFU]});
    }
    tmux(command);
}

void TmuxSession::paste(const std::string& text, bool bracketed) {
    // Through a file: a long text would not fit in one tmux command.
    std::string path = "/tmp/quorvex-paste-XXXXXX";
    // mkstemp writes the chosen name over the X's, so path names the real file from here on.
    const int fd = ::mkstemp(path.data());
    if (fd < 0) {
        return;
    }
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (written) {
        tmux({"load-buffer", "-b", "pasted", path});
    }
    ::unlink(path.c_str());
    // -d deletes the buffer once pasted, so waitForPasteBuffer does not later find the test's own
    // text.
    std::vector<std::string> command{"paste-buffer", "-d", "-b", "pasted", "-t", "e2e"};
    if (bracketed) {
        command.push_back("-p");
    }
    tmux(command);
}

std::string TmuxSession::screen() {
    // A failed capture reads as an empty screen, so a wait for some text simply tries again.
    return tmux({"capture-pane", "-p", "-t", "e2e"}).value_or("");
}

std::string TmuxSession::scrollback() {
    return tmux({"capture-pane", "-p", "-S", "-", "-t", "e2e"}).value_or("");
}

bool TmuxSession::waitForScreen(const std::function<bool(const std::string&)>& condition,
                                std::chrono::milliseconds bound) {
    return waitUntil([&] { return condition(screen()); }, bound);
}

bool TmuxSession::waitForText(const std::string& text, std::chrono::milliseconds bound) {
    return waitForScreen(
        [&text](const std::string& shown) { return shown.find(text) != std::string::npos; }, bound);
}

void TmuxSession::killPane() {
    // The server ends with its last pane, so a second window keeps it for later commands.
    tmux({"new-window", "-d", "sleep 600", ";", "kill-pane", "-t", "e2e"});
}

std::optional<int> TmuxSession::waitForExit(std::chrono::milliseconds bound) {
    // The pane's death writes nothing: tmux is asked again every little while.
    const auto status = waitUntil(
        [&]() -> std::optional<std::string> {
            const auto dead =
                tmux({"display-message", "-p", "-t", "e2e", "#{pane_dead}:#{pane_dead_status}"});
            if (!dead || dead->rfind("1:", 0) != 0) {
                return std::nullopt;
            }
            return dead->substr(2);
        },
        bound, std::chrono::milliseconds(20));
    if (!status) {
        return std::nullopt;
    }
    return std::atoi(status->c_str());
}

std::optional<std::string> TmuxSession::waitForPasteBuffer(std::chrono::milliseconds bound) {
    return waitUntil(
        [&]() -> std::optional<std::string> {
            const auto buffer = tmux({"show-buffer"});
            return buffer && !buffer->empty() ? buffer : std::nullopt;
        },
        bound);
}

} // namespace quorvex
