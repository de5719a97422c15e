#include "terminal/document_file_saver.hpp"

#include "terminal/child_process.hpp"
#include "terminal/terminal_config.hpp"
#include "terminal/write_all.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace quorvex {

namespace {

bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// What stopped a save, in the words a user knows.
std::string reasonFor(int error, const std::string& path) {
    switch (error) {
    case ENOENT:
        return "the folder " + folderOf(path) + " does not exist";
    case ENOTDIR:
        return "part of " + folderOf(path) + " is not a folder";
    case EACCES:
    case EPERM:
        return "permission denied";
    case ENOSPC:
    case EDQUOT:
        return "the disk is full";
    case EROFS:
        return "the disk is read-only";
    case ENAMETOOLONG:
        return "the name is too long";
    case EISDIR:
        return "that is a folder";
    case 0:
        return "the file could not be written";
    default:
        return std::generic_category().message(error);
    }
}

FileSaving failure(const std::string& path, int error) {
    return {FileSaving::failed, path, false,
            "Could not save " + path + ": " + reasonFor(error, path) + "."};
}

// Writes the text with its final line feed and closes the file; false with errno set.
bool writeText(int fd, const std::string& text, bool durable) {
    errno = 0;
    // A text file ends with a line feed, so that tools and shells read its last line.
    bool written = writeAll(fd, text) && (text.ends_with('\n') || writeAll(fd, "\n"));
    // A file about to replace another is on the disk before the rename makes it the one.
    written = written && (!durable || ::fsync(fd) == 0);
    const int error = errno;
    const bool closed = ::close(fd) == 0;
    if (!written) {
        errno = error;
    }
    return written && closed;
}

FileSaving createNew(const std::string& text, const std::string& path) {
    // O_EXCL: whatever appeared at the path since it was looked at, a link included, stays.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) {
        struct stat info {};
        const bool isLink = ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
        return {FileSaving::exists, path, isLink, {}};
    }
    if (fd < 0) {
        return failure(path, errno);
    }
    if (!writeText(fd, text, false)) {
        const int error = errno;
        ::unlink(path.c_str());
        return failure(path, error);
    }
    return {FileSaving::saved, path, false, {}};
}

// A new file beside the old one, renamed over it: rename replaces the last component itself,
// so a symbolic link there is replaced, not followed.
FileSaving replaceWhole(const std::string& text, const std::string& path, const struct stat& old) {
    const std::string name = path.substr(path.find_last_of('/') + 1);
    std::string temporary = folderOf(path) + "/." + name + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return failure(path, errno);
    }
    // The file keeps its permission bits; set-user-ID and the like are not carried over.
    ::fchmod(fd, S_ISREG(old.st_mode) ? (old.st_mode & 0777) : 0644);
    if (!writeText(fd, text, true) || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return failure(path, error);
    }
    return {FileSaving::saved, path, false, {}};
}

// xdg-user-dir's answer is taken only as one absolute path to a folder that exists.
std::optional<std::string> folderFromOutput(std::string output) {
    if (output.ends_with('\n')) {
        output.pop_back();
    }
    const bool control = std::any_of(output.begin(), output.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
    if (output.empty() || output.front() != '/' || control || !isDirectory(output)) {
        return std::nullopt;
    }
    while (output.size() > 1 && output.ends_with('/')) {
        output.pop_back();
    }
    return output;
}

} // namespace

DocumentFileSaver::DocumentFileSaver(EnvironmentLookup environment,
                                     std::chrono::milliseconds folderQueryBound)
    : environment_(std::move(environment)), folderQueryBound_(folderQueryBound) {}

std::optional<std::string> DocumentFileSaver::documentsFolder() const {
    const std::optional<std::string> tool = child_process::findExecutable(
        "xdg-user-dir", environment_("PATH").value_or("/usr/bin:/bin"));
    if (!tool) {
        return std::nullopt;
    }
    const child_process::HelperOutput run = child_process::runForOutput(
        {*tool, "DOCUMENTS"}, terminal_config::kDocumentsFolderQueryLimit, folderQueryBound_);
    if (run.ending.status != 0) {
        return std::nullopt;
    }
    return folderFromOutput(run.output);
}

std::string DocumentFileSaver::suggestedPath(const std::string& fileName) {
    std::error_code error;
    const std::string folder =
        documentsFolder().value_or(std::filesystem::current_path(error).string());
    return folder.empty() || folder.ends_with('/') ? folder + fileName : folder + '/' + fileName;
}

std::string DocumentFileSaver::absolutePath(const std::string& path) const {
    const std::string home = environment_("HOME").value_or("");
    if (!home.empty() && (path == "~" || path.starts_with("~/"))) {
        return home + path.substr(1);
    }
    if (path.starts_with('/')) {
        return path;
    }
    std::error_code error;
    return (std::filesystem::current_path(error) / path).string();
}

FileSaving DocumentFileSaver::saveText(const std::string& text, const std::string& path,
                                       bool replace) {
    if (path.empty()) {
        return {FileSaving::failed, path, false, "Please enter where to save the file."};
    }
    const std::string target = absolutePath(path);
    struct stat info {};
    const bool present = ::lstat(target.c_str(), &info) == 0;
    FileSaving saving;
    if (present && S_ISDIR(info.st_mode)) {
        saving = failure(target, EISDIR);
    } else if (present && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
        // A device, a pipe or a socket is never replaced by a file.
        saving = {FileSaving::failed, target, false,
                  "Could not save " + target + ": that is not a file."};
    } else if (present && !replace) {
        saving = {FileSaving::exists, target, S_ISLNK(info.st_mode), {}};
    } else if (present) {
        saving = replaceWhole(text, target, info);
    } else {
        saving = createNew(text, target);
    }
    if (saving.outcome == FileSaving::saved && saveObserver_) {
        saveObserver_(saving.path);
    }
    return saving;
}

} // namespace quorvex
