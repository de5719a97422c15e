#include "terminal/child_process.hpp"

#include "terminal/write_all.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quorvex::child_process {

namespace {

// Signals a fresh program expects at their defaults: ignored or blocked ones would otherwise
// carry over into the helper.
constexpr int kDefaultSignals[] = {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGCHLD};

// argv as execve and posix_spawn take it, ending in a null pointer.
std::vector<char*> argumentVector(const std::vector<std::string>& argv) {
    std::vector<char*> arguments;
    arguments.reserve(argv.size() + 1);
    for (const std::string& argument : argv) {
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    return arguments;
}

// posix_spawn's attributes and file actions, released on every path.
class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawnattr_init(&attributes_);
        posix_spawn_file_actions_init(&actions_);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (const int signal : kDefaultSignals) {
            sigaddset(&defaults, signal);
        }
        posix_spawnattr_setsigdefault(&attributes_, &defaults);
        sigset_t empty;
        sigemptyset(&empty);
        posix_spawnattr_setsigmask(&attributes_, &empty);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    // A group of its own, so stopping the helper stops whatever it started too.
    void ownProcessGroup() {
        posix_spawnattr_setpgroup(&attributes_, 0);
        short flags = 0;
        posix_spawnattr_getflags(&attributes_, &flags);
        posix_spawnattr_setflags(&attributes_, static_cast<short>(flags | POSIX_SPAWN_SETPGROUP));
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
        std::vector<char*> arguments = argumentVector(argv);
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

// A descriptor that turns readable once `stop` is requested, so a wait in poll() ends then.
class StopDescriptor {
public:
    explicit StopDescriptor(std::stop_token stop)
        : eventFd_{::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)},
          callback_(std::move(stop), Wake{eventFd_.fd}) {}
    StopDescriptor(const StopDescriptor&) = delete;
    StopDescriptor& operator=(const StopDescriptor&) = delete;

    int fd() const { return eventFd_.fd; }

private:
    struct Owned {
        int fd;
        ~Owned() {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    };
    struct Wake {
        int fd;
        void operator()() const {
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t written = ::write(fd, &one, sizeof one);
        }
    };
    // Closed only after the callback is gone: its destructor waits for a stop that another
    // thread is running through it.
    Owned eventFd_;
    std::stop_callback<Wake> callback_;
};

// Waits until fd is ready for `events`; false when the deadline passed or the stop was
// requested first.
bool waitFor(int fd, short events, Clock::time_point deadline, const StopDescriptor& stop) {
    std::array<pollfd, 2> descriptors{pollfd{fd, events, 0}, pollfd{stop.fd(), POLLIN, 0}};
    for (;;) {
        const int ready =
            ::poll(descriptors.data(), stop.fd() >= 0 ? 2 : 1, millisecondsUntil(deadline));
        if (ready > 0) {
            return descriptors[1].revents == 0;
        }
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

// Writes input to the non-blocking pipe until it is all taken, the helper stops reading, or
// the deadline passes (false). A helper that exits without reading must not kill us with
// SIGPIPE, so the signal is blocked here and a pending one is taken back.
bool writeInputBefore(int fd, std::string_view input, Clock::time_point deadline,
                      const StopDescriptor& stop) {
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
            if (!waitFor(fd, POLLOUT, deadline, stop)) {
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

// A helper started with one end of a pipe as its input or its output, the other streams on
// /dev/null, in a process group of its own; `pipe` is our end.
struct PipedHelper {
    pid_t pid = -1;
    int pipe = -1;
};

PipedHelper spawnPiped(const std::vector<std::string>& argv, int helperStream) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        return {};
    }
    const bool helperReads = helperStream == STDIN_FILENO;
    const int theirs = helperReads ? pipeFds[0] : pipeFds[1];
    const int ours = helperReads ? pipeFds[1] : pipeFds[0];
    SpawnSetup setup;
    setup.ownProcessGroup();
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (stream == helperStream) {
            setup.streamFrom(stream, theirs);
        } else {
            setup.streamToNull(stream, stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        }
    }
    const std::optional<pid_t> pid = setup.spawn(argv);
    ::close(theirs);
    if (!pid) {
        ::close(ours);
        return {};
    }
    ::fcntl(ours, F_SETFL, O_NONBLOCK);
    return {*pid, ours};
}

// Waits until the helper has ended, unless it is already late (`inTime` false); one that has
// not ended by the deadline, or when the stop comes, is killed with its whole process group.
// Then it is reaped: how it ended.
HelperEnding endHelper(pid_t pid, bool inTime, Clock::time_point deadline,
                       const StopDescriptor& stop) {
    // A descriptor for the child is readable once it has ended, so the wait can time out.
    const int childFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (inTime && childFd >= 0) {
        inTime = waitFor(childFd, POLLIN, deadline, stop);
    }
    if (childFd >= 0) {
        ::close(childFd);
    }
    if (!inTime) {
        ::kill(-pid, SIGKILL);
    }
    const std::optional<int> status = waitForExit(pid);
    return {inTime ? status : std::nullopt, !inTime};
}

// What the processes of a detached start tell the caller through their status pipe.
struct DetachedReport {
    enum Kind : int { notStarted, ended } kind;
    int value; // the errno for notStarted; the exit status for ended, -1 after a signal
};

// Sends a report up the status pipe; async-signal-safe, one write smaller than PIPE_BUF.
void sendReport(int statusFd, DetachedReport report) {
    [[maybe_unused]] const ssize_t sent = ::write(statusFd, &report, sizeof report);
}

// The detached program's side: its own session, streams on /dev/null, default signals, then
// exec. Like all that runs in the children of a threaded process, async-signal-safe calls only.
[[noreturn]] void execDetached(char* const* arguments, int statusFd) {
    ::setsid();
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
            ::dup2(null, fd);
        }
        if (null > STDERR_FILENO) {
            ::close(null);
        }
    }
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    for (const int signal : kDefaultSignals) {
        ::sigaction(signal, &defaultAction, nullptr);
    }
    sigset_t empty;
    sigemptyset(&empty);
    ::sigprocmask(SIG_SETMASK, &empty, nullptr);
    ::execve(arguments[0], arguments, environ);
    sendReport(statusFd, {DetachedReport::notStarted, errno});
    ::_exit(127);
}

// Milliseconds from now until the deadline on the monotonic clock, never below zero;
// async-signal-safe, unlike the C++ clocks.
int millisecondsBefore(const timespec& deadline) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const long long left =
        (deadline.tv_sec - now.tv_sec) * 1000LL + (deadline.tv_nsec - now.tv_nsec) / 1000000LL;
    return static_cast<int>(std::max(left, 0LL));
}

// The middle process: starts the program, watches it for at most `watchMs`, reports its end
// if it came, and ends, leaving the program to init.
[[noreturn]] void startAndWatch(char* const* arguments, int statusFd, int watchMs) {
    const pid_t program = ::fork();
    if (program == 0) {
        execDetached(arguments, statusFd);
    }
    if (program < 0) {
        sendReport(statusFd, {DetachedReport::notStarted, errno});
        ::_exit(0);
    }
    const int programFd =
        watchMs > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, program, 0)) : -1;
    if (programFd >= 0) {
        timespec deadline{};
        ::clock_gettime(CLOCK_MONOTONIC, &deadline);
        deadline.tv_sec += watchMs / 1000;
        deadline.tv_nsec += (watchMs % 1000) * 1000000L;
        if (deadline.tv_nsec >= 1000000000L) {
            deadline.tv_sec += 1;
            deadline.tv_nsec -= 1000000000L;
        }
        pollfd descriptor{programFd, POLLIN, 0};
        int ready = 0;
        while ((ready = ::poll(&descriptor, 1, millisecondsBefore(deadline))) < 0 &&
               errno == EINTR) {
        }
        int status = 0;
        if (ready > 0 && ::waitpid(program, &status, 0) == program) {
            sendReport(statusFd,
                       {DetachedReport::ended, WIFEXITED(status) ? WEXITSTATUS(status) : -1});
        }
    }
    ::_exit(0);
}

// How a detached start went: whether the program started, and its exit status if it ended
// while watched (nothing after a signal).
struct DetachedStart {
    bool started = false;
    bool ended = false;
    std::optional<int> status;
};

// Starts argv through a middle process that ends once it has watched the program for at
// most `watch`, so the program is adopted by init: nothing of ours waits for it afterwards,
// however long it runs, and it leaves no zombie. The status pipe's writers close it on exec
// and at their end; what they wrote before says how the start went.
DetachedStart startThroughMiddle(const std::vector<std::string>& argv,
                                 std::chrono::milliseconds watch, std::stop_token stop) {
    if (argv.empty()) {
        return {};
    }
    // Prepared before the fork: the children may not allocate.
    const std::vector<char*> arguments = argumentVector(argv);
    int status[2];
    if (::pipe2(status, O_CLOEXEC) != 0) {
        return {};
    }
    const pid_t middle = ::fork();
    if (middle == 0) {
        ::close(status[0]);
        startAndWatch(arguments.data(), status[1], static_cast<int>(watch.count()));
    }
    ::close(status[1]);
    DetachedStart start{middle > 0, false, std::nullopt};
    DetachedReport report{};
    const StopDescriptor stopping(std::move(stop));
    // The middle process ends by the end of its watch; a stop ends it sooner, and the program
    // runs on by itself.
    const auto watchEnd = Clock::now() + watch + std::chrono::seconds(1);
    for (;;) {
        if (middle > 0 && !waitFor(status[0], POLLIN, watchEnd, stopping)) {
            ::kill(middle, SIGKILL);
            break;
        }
        const ssize_t got = ::read(status[0], &report, sizeof report);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got != static_cast<ssize_t>(sizeof report)) {
            break;
        }
        if (report.kind == DetachedReport::notStarted) {
            start.started = false;
        } else {
            start.ended = true;
            start.status = report.value >= 0 ? std::optional<int>(report.value) : std::nullopt;
        }
    }
    ::close(status[0]);
    if (middle > 0) {
        waitForExit(middle);
    }
    return start;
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
                          std::chrono::milliseconds bound, std::stop_token stop) {
    const auto deadline = Clock::now() + bound;
    const StopDescriptor stopping(std::move(stop));
    const PipedHelper helper = spawnPiped(argv, STDIN_FILENO);
    if (helper.pid < 0) {
        return {};
    }
    const bool inTime = writeInputBefore(helper.pipe, input, deadline, stopping);
    ::close(helper.pipe);
    return endHelper(helper.pid, inTime, deadline, stopping);
}

bool startDetached(const std::vector<std::string>& argv) {
    return startThroughMiddle(argv, std::chrono::milliseconds(0), {}).started;
}

HelperEnding startWatchingBriefly(const std::vector<std::string>& argv,
                                  std::chrono::milliseconds bound, std::stop_token stop) {
    const DetachedStart start = startThroughMiddle(argv, bound, std::move(stop));
    if (!start.started) {
        return {};
    }
    if (!start.ended) {
        return {std::nullopt, true};
    }
    return {start.status, false};
}

std::optional<int> runInTerminal(const std::vector<std::string>& argv) {
    SpawnSetup setup;
    setup.streamToNull(STDERR_FILENO, O_WRONLY);
    // As system(3) does: while the helper has the terminal, Ctrl-C and Ctrl-\ are its own and
    // never quit us (it gets them at their defaults).
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction savedInterrupt {};
    struct sigaction savedQuit {};
    ::sigaction(SIGINT, &ignore, &savedInterrupt);
    ::sigaction(SIGQUIT, &ignore, &savedQuit);
    const std::optional<pid_t> pid = setup.spawn(argv);
    const std::optional<int> status = pid ? waitForExit(*pid) : std::nullopt;
    ::sigaction(SIGINT, &savedInterrupt, nullptr);
    ::sigaction(SIGQUIT, &savedQuit, nullptr);
    return status;
}

HelperOutput runForOutput(const std::vector<std::string>& argv, std::size_t limit,
                          std::chrono::milliseconds bound, std::stop_token stop) {
    const auto deadline = Clock::now() + bound;
    const StopDescriptor stopping(std::move(stop));
    const PipedHelper helper = spawnPiped(argv, STDOUT_FILENO);
    if (helper.pid < 0) {
        return {};
    }
    // Read to the end of the output (the helper's, and any child's it left holding the pipe),
    // keeping the first `limit` bytes.
    HelperOutput result;
    bool inTime = true;
    std::array<char, 4096> buffer{};
    for (;;) {
        if (!waitFor(helper.pipe, POLLIN, deadline, stopping)) {
            inTime = false;
            break;
        }
        const ssize_t got = ::read(helper.pipe, buffer.data(), buffer.size());
        if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) {
            break;
        }
        if (got > 0 && result.output.size() < limit) {
            result.output.append(buffer.data(), std::min(static_cast<std::size_t>(got),
                                                         limit - result.output.size()));
        }
    }
    ::close(helper.pipe);
    result.ending = endHelper(helper.pid, inTime, deadline, stopping);
    return result;
}

} // namespace quorvex::child_process
