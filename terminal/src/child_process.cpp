#include "terminal/child_process.hpp"

#include "terminal/write_all.hpp"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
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

// Writes all of input to the pipe; a helper that exits without reading must not kill us
// with SIGPIPE, so the signal is blocked here and a pending one is taken back.
void writeInput(int fd, std::string_view input) {
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    writeAll(fd, input);
    const timespec noWait{0, 0};
    while (sigtimedwait(&pipeSignal, nullptr, &noWait) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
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

std::optional<int> runWithInput(const std::vector<std::string>& argv, std::string_view input) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    SpawnSetup setup;
    setup.streamFrom(STDIN_FILENO, pipeFds[0]);
    setup.streamToNull(STDOUT_FILENO, O_WRONLY);
    setup.streamToNull(STDERR_FILENO, O_WRONLY);
    const std::optional<pid_t> pid = setup.spawn(argv);
    ::close(pipeFds[0]);
    if (pid) {
        writeInput(pipeFds[1], input);
    }
    ::close(pipeFds[1]);
    return pid ? waitForExit(*pid) : std::nullopt;
}

bool startDetached(const std::vector<std::string>& argv) {
    SpawnSetup setup;
    setup.streamToNull(STDIN_FILENO, O_RDONLY);
    setup.streamToNull(STDOUT_FILENO, O_WRONLY);
    setup.streamToNull(STDERR_FILENO, O_WRONLY);
    const std::optional<pid_t> pid = setup.spawn(argv);
    if (!pid) {
        return false;
    }
    std::thread([child = *pid] { waitForExit(child); }).detach();
    return true;
}

std::optional<int> runInTerminal(const std::vector<std::string>& argv) {
    SpawnSetup setup;
    const std::optional<pid_t> pid = setup.spawn(argv);
    return pid ? waitForExit(*pid) : std::nullopt;
}

} // namespace quorvex::child_process
