#include "terminal/document_file_saver.hpp"

#include "terminal/terminal_config.hpp"
#include "terminal/write_all.hpp"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvex {

namespace {

bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string timestamp(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
    return std::string(text.data(), length);
}

} // namespace

DocumentFileSaver::DocumentFileSaver(EnvironmentLookup environment, Clock clock)
    : environment_(std::move(environment)), clock_(std::move(clock)) {}

DocumentFileSaver::Clock DocumentFileSaver::defaultClock() {
    return [] { return std::time(nullptr); };
}

std::optional<std::string> DocumentFileSaver::folder() const {
    for (const char* variable : {"XDG_DOCUMENTS_DIR", "HOME"}) {
        const std::optional<std::string> value = environment_(variable);
        if (value && !value->empty() && isDirectory(*value)) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<std::string> DocumentFileSaver::saveText(const std::string& text) {
    std::optional<std::string> path = write(text);
    if (path && saveObserver_) {
        saveObserver_(*path);
    }
    return path;
}

std::optional<std::string> DocumentFileSaver::write(const std::string& text) const {
    const std::optional<std::string> directory = folder();
    if (!directory) {
        return std::nullopt;
    }
    const std::string stem = *directory + "/quorvex-share-" + timestamp(clock_());
    for (int attempt = 1; attempt <= terminal_config::kMaxSaveNameAttempts; ++attempt) {
        const std::string path =
            stem + (attempt == 1 ? "" : std::string("-").append(std::to_string(attempt))) + ".txt";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) {
            continue;
        }
        if (fd < 0) {
            return std::nullopt;
        }
        // A text file ends with a line feed, so that tools and shells read its last line.
        const bool written = writeAll(fd, text) && (text.ends_with('\n') || writeAll(fd, "\n"));
        const bool closed = ::close(fd) == 0;
        if (!written || !closed) {
            ::unlink(path.c_str());
            return std::nullopt;
        }
        return path;
    }
    return std::nullopt;
}

} // namespace quorvex
