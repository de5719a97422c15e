#include "tmux_session.hpp"

#include "terminal/child_process.hpp"

#include <array>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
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
    std::vector<char*> arguments;
    for (const std::string& argument : argv) {
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, arguments[0], &actions, nullptr, arguments.data(), environ);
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

template <class Probe>
auto pollUntil(Probe probe, std::chrono::milliseconds bound) -> decltype(probe()) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (true) {
        auto result = probe();
        if (result || std::chrono::steady_clock::now() >= deadline) {
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace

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
    // The server is set up before the program starts: a clipboard that OSC 52 reaches, and
    // the pane kept after the program ends so its exit status can be read.
    std::vector<std::string> command{
        "-f",        "/dev/null", "new-session",  "-d", "-x",
        "80",        "-y",        "24",           "-s", "e2e",
        "sleep 600", ";",         "set",          "-s", "set-clipboard",
        "on",        ";",         "set",          "-g", "remain-on-exit",
        "on",        ";",         "respawn-pane", "-k", "-t",
        "e2e",       "--",        "env"};
    command.insert(command.end(), environment.begin(), environment.end());
    command.insert(command.end(), program.begin(), program.end());
    started_ = tmux(command).has_value();
}

TmuxSession::~TmuxSession() {
    if (started_) {
        tmux({"kill-server"});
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
        const auto value = static_cast<unsigned char>(byte);
        command.push_back({kDigits[value >> 4U], kDigits[value & 0xFU]});
    }
    tmux(command);
}

void TmuxSession::paste(const std::string& text, bool bracketed) {
    // Through a file: a long text would not fit in one tmux command.
    std::string path = "/tmp/quorvex-paste-XXXXXX";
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
    std::vector<std::string> command{"paste-buffer", "-d", "-b", "pasted", "-t", "e2e"};
    if (bracketed) {
        command.push_back("-p");
    }
    tmux(command);
}

std::string TmuxSession::screen() {
    return tmux({"capture-pane", "-p", "-t", "e2e"}).value_or("");
}

std::string TmuxSession::scrollback() {
    return tmux({"capture-pane", "-p", "-S", "-", "-t", "e2e"}).value_or("");
}

bool TmuxSession::waitForScreen(const std::function<bool(const std::string&)>& condition,
                                std::chrono::milliseconds bound) {
    return pollUntil([&] { return condition(screen()); }, bound);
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
    const auto status = pollUntil(
        [&]() -> std::optional<std::string> {
            const auto dead =
                tmux({"display-message", "-p", "-t", "e2e", "#{pane_dead}:#{pane_dead_status}"});
            if (!dead || dead->rfind("1:", 0) != 0) {
                return std::nullopt;
            }
            return dead->substr(2);
        },
        bound);
    if (!status) {
        return std::nullopt;
    }
    return std::atoi(status->c_str());
}

std::optional<std::string> TmuxSession::waitForPasteBuffer(std::chrono::milliseconds bound) {
    return pollUntil(
        [&]() -> std::optional<std::string> {
            const auto buffer = tmux({"show-buffer"});
            return buffer && !buffer->empty() ? buffer : std::nullopt;
        },
        bound);
}

} // namespace quorvex
