#include "terminal/child_process.hpp"

#include "terminal/write_all.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace quorvex::child_process {

namespace {

// posix_spawn's attributes and file actions, released on every path.
class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawnattr_init(&attributes_);
        posix_spawn_file_actions_init(&actions_);
        // Ignored or blocked signals would otherwise carry over into the helper.
        sigset_t defaults;
        sigemptyset(&defaults);
        for (const int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGCHLD}) {
            sigaddset(&defaults, signal);
        }
        posix_spawnattr_setsigdefault(&attributes_, &defaults);
        sigset_t empty;
        sigemptyset(&empty);
        posix_spawnattr_setsigmask(&attributes_, &empty);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attributes_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    void streamToNull(int fd, int flags) {
        posix_spawn_file_actions_addopen(&actions_, fd, "/dev/null", flags, 0);
    }
    void streamFrom(int fd, int source) { posix_spawn_file_actions_adddup2(&actions_, source, fd); }

    std::optional<pid_t> spawn(const std::vector<std::string>& argv) {
        if (argv.empty()) {
            return std::nullopt;
        }
        std::vector<char*> arguments;
        arguments.reserve(argv.size() + 1);
        for (const std::string& argument : argv) {
            arguments.push_back(const_cast<char*>(argument.c_str()));
        }
        arguments.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, arguments[0], &actions_, &attributes_, arguments.data(), environ) !=
            0) {
            return std::nullopt;
        }
        return pid;
    }

private:
    posix_spawnattr_t attributes_;
    posix_spawn_file_actions_t actions_;
};

std::optional<int> waitForExit(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return std::nullopt;
        }
    }
    if (!WIFEXITED(status)) {
        return std::nullopt;
    }
    return WEXITSTATUS(status);
}

using Clock = std::chrono::steady_clock;

// Milliseconds left before the deadline, for poll().
int millisecondsUntil(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Waits until fd is ready for `events` or the deadline passes; false on the deadline.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    pollfd descriptor{fd, events, 0};
    for (;;) {
        const int ready = ::poll(&descriptor, 1, millisecondsUntil(deadline));
        if (ready > 0) {
            return true;
        }
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

// Writes input to the non-blocking pipe until it is all taken, the helper stops reading, or
// the deadline passes (false). A helper that exits without reading must not kill us with
// SIGPIPE, so the signal is blocked here and a pending one is taken back.
bool writeInputBefore(int fd, std::string_view input, Clock::time_point deadline) {
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    bool inTime = true;
    while (!input.empty()) {
        const ssize_t written = ::write(fd, input.data(), input.size());
        if (written >= 0) {
            input.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno == EAGAIN) {
            if (!waitFor(fd, POLLOUT, deadline)) {
                inTime = false;
                break;
            }
        } else if (errno != EINTR) {
            break; // the helper closed its input
        }
    }
    const timespec noWait{0, 0};
    while (sigtimedwait(&pipeSignal, nullptr, &noWait) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return inTime;
}

// Waits until the child has ended or the deadline passes; false on the deadline. A
// descriptor for the child is readable once it has ended, so the wait can time out.
bool endsBefore(pid_t pid, Clock::time_point deadline) {
    const int childFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (childFd < 0) {
        return true; // no way to time the wait: wait for the end
    }
    const bool ended = waitFor(childFd, POLLIN, deadline);
    ::close(childFd);
    return ended;
}

std::optional<pid_t> spawnDetached(const std::vector<std::string>& argv) {
    SpawnSetup setup;
    setup.streamToNull(STDIN_FILENO, O_RDONLY);
    setup.streamToNull(STDOUT_FILENO, O_WRONLY);
    setup.streamToNull(STDERR_FILENO, O_WRONLY);
    return setup.spawn(argv);
}

// A child left running is reaped by a detached thread whenever it ends.
void reapLater(pid_t pid) {
    std::thread([pid] { waitForExit(pid); }).detach();
}

} // namespace

std::optional<std::string> findExecutable(std::string_view name, std::string_view pathVariable) {
    if (name.empty() || name.find('/') != std::string_view::npos) {
        return std::nullopt;
    }
    std::size_t start = 0;
    while (start <= pathVariable.size()) {
        const std::size_t end = std::min(pathVariable.find(':', start), pathVariable.size());
        const std::string_view directory = pathVariable.substr(start, end - start);
        start = end + 1;
        if (directory.empty()) {
            continue; // an empty entry would mean the working directory: never searched
        }
        std::string candidate = std::string(directory) + '/' + std::string(name);
        struct stat info {};
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

HelperEnding runWithInput(const std::vector<std::string>& argv, std::string_view input,
                          std::chrono::milliseconds bound) {
    const auto deadline = Clock::now() + bound;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        return {};
    }
    SpawnSetup setup;
    setup.streamFrom(STDIN_FILENO, pipeFds[0]);
    setup.streamToNull(STDOUT_FILENO, O_WRONLY);
    setup.streamToNull(STDERR_FILENO, O_WRONLY);
    const std::optional<pid_t> pid = setup.spawn(argv);
    ::close(pipeFds[0]);
    if (!pid) {
        ::close(pipeFds[1]);
        return {};
    }
    ::fcntl(pipeFds[1], F_SETFL, O_NONBLOCK);
    bool inTime = writeInputBefore(pipeFds[1], input, deadline);
    ::close(pipeFds[1]);
    // A descriptor for the child is readable once it has ended, so the wait can time out.
    const int childFd = static_cast<int>(::syscall(SYS_pidfd_open, *pid, 0));
    if (inTime && childFd >= 0) {
        inTime = waitFor(childFd, POLLIN, deadline);
    }
    if (childFd >= 0) {
        ::close(childFd);
    }
    if (!inTime) {
        ::kill(*pid, SIGKILL);
    }
    const std::optional<int> status = waitForExit(*pid);
    return {inTime ? status : std::nullopt, !inTime};
}

bool startDetached(const std::vector<std::string>& argv) {
    const std::optional<pid_t> pid = spawnDetached(argv);
    if (!pid) {
        return false;
    }
    reapLater(*pid);
    return true;
}

HelperEnding startWatchingBriefly(const std::vector<std::string>& argv,
                                  std::chrono::milliseconds bound) {
    const std::optional<pid_t> pid = spawnDetached(argv);
    if (!pid) {
        return {};
    }
    if (!endsBefore(*pid, Clock::now() + bound)) {
        reapLater(*pid);
        return {std::nullopt, true};
    }
    return {waitForExit(*pid), false};
}

std::optional<int> runInTerminal(const std::vector<std::string>& argv) {
    SpawnSetup setup;
    const std::optional<pid_t> pid = setup.spawn(argv);
    return pid ? waitForExit(*pid) : std::nullopt;
}

HelperOutput runForOutput(const std::vector<std::string>& argv, std::size_t limit,
                          std::chrono::milliseconds bound) {
    const auto deadline = Clock::now() + bound;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        return {};
    }
    SpawnSetup setup;
    setup.streamToNull(STDIN_FILENO, O_RDONLY);
    setup.streamFrom(STDOUT_FILENO, pipeFds[1]);
    setup.streamToNull(STDERR_FILENO, O_WRONLY);
    const std::optional<pid_t> pid = setup.spawn(argv);
    ::close(pipeFds[1]);
    if (!pid) {
        ::close(pipeFds[0]);
        return {};
    }
    // Read to the end of the output (the helper's, and any child's it left holding the pipe),
    // keeping the first `limit` bytes.
    HelperOutput result;
    bool inTime = true;
    std::array<char, 4096> buffer{};
    for (;;) {
        if (!waitFor(pipeFds[0], POLLIN, deadline)) {
            inTime = false;
            break;
        }
        const ssize_t got = ::read(pipeFds[0], buffer.data(), buffer.size());
        if (got == 0 || (got < 0 && errno != EINTR)) {
            break;
        }
        if (got > 0 && result.output.size() < limit) {
            result.output.append(buffer.data(), std::min(static_cast<std::size_t>(got),
                                                         limit - result.output.size()));
        }
    }
    ::close(pipeFds[0]);
    inTime = inTime && endsBefore(*pid, deadline);
    if (!inTime) {
        ::kill(*pid, SIGKILL);
    }
    const std::optional<int> status = waitForExit(*pid);
    result.ending = {inTime ? status : std::nullopt, !inTime};
    return result;
}

} // namespace quorvex::child_process
