#include "terminal/document_file_saver.hpp"

#include "terminal/child_process.hpp"
#include "terminal/terminal_config.hpp"
#include "terminal/utf8.hpp"
#include "terminal/write_all.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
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

// A path quoted in a problem: a long one by its end, so the reason stays short enough to read.
std::string quoted(const std::string& path) {
    if (path.size() <= terminal_config::kQuotedPathBytes) {
        return path;
    }
    std::size_t start = path.size() - terminal_config::kQuotedPathBytes;
    while (start < path.size() && (static_cast<unsigned char>(path[start]) & 0xC0) == 0x80) {
        ++start;
    }
    return "…" + path.substr(start);
}

// What stopped a save, in the words a user knows.
std::string reasonFor(int error, const std::string& path) {
    switch (error) {
    case ENOENT:
        return "the folder " + quoted(folderOf(path)) + " does not exist";
    case ENOTDIR:
        return "part of " + quoted(folderOf(path)) + " is not a folder";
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
            "Could not save " + quoted(path) + ": " + reasonFor(error, path) + "."};
}

FileSaving refusal(const std::string& path, const std::string& problem) {
    return {FileSaving::failed, path, false, problem};
}

bool isBlank(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

// Control characters (C0, DEL, C1) would name a file no one can type or see; bytes that are
// not UTF-8 one no one can show.
std::optional<std::string> badCharacters(std::string_view path) {
    for (std::size_t at = 0; at < path.size();) {
        std::size_t consumed = 0;
        const char32_t code = decodeUtf8At(path.substr(at), consumed);
        if (code == kReplacementCharacter && path.substr(at, consumed) != "\xEF\xBF\xBD") {
            return "The path holds bytes that are not UTF-8 text.";
        }
        if (code < 0x20 || (code >= 0x7F && code < 0xA0)) {
            return "The path cannot hold control characters.";
        }
        at += consumed;
    }
    return std::nullopt;
}

// Why the path, as typed, cannot name a file to write; nothing when it can.
std::optional<std::string> pathProblem(const std::string& path) {
    if (isBlank(path)) {
        return "Please enter where to save the file.";
    }
    if (auto problem = badCharacters(path)) {
        return problem;
    }
    if (path.size() >= PATH_MAX) {
        return "The path is too long: at most " + std::to_string(PATH_MAX - 1) + " bytes.";
    }
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end - start > NAME_MAX) {
            return "A name in the path is too long: at most " + std::to_string(NAME_MAX) +
                   " bytes.";
        }
        start = end + 1;
    }
    const std::string name = path.substr(path.find_last_of('/') + 1);
    if (isBlank(name) && !path.ends_with('/')) {
        return "Please name the file.";
    }
    return std::nullopt;
}

mode_t currentUmask() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// The file is written under a temporary name beside its path and put there only when whole:
// renamed over what it replaces, or moved in only if nothing is there (a link to it, then
// the temporary name goes). Dropped unfinished, it is removed.
class TemporaryFileWriting final : public FileWriting {
public:
    TemporaryFileWriting(int fd, std::string temporary, std::string path, bool replace,
                         std::function<void(const std::string&)> observer)
        : fd_(fd), temporary_(std::move(temporary)), path_(std::move(path)), replace_(replace),
          observer_(std::move(observer)) {}
    ~TemporaryFileWriting() override {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        if (!temporary_.empty()) {
            ::unlink(temporary_.c_str());
        }
    }
    TemporaryFileWriting(const TemporaryFileWriting&) = delete;
    TemporaryFileWriting& operator=(const TemporaryFileWriting&) = delete;

    bool append(std::string_view text) override {
        if (error_ != 0 || text.empty()) {
            return error_ == 0;
        }
        errno = 0;
        if (!writeAll(fd_, text)) {
            error_ = errno == 0 ? EIO : errno;
            return false;
        }
        endsWithLineFeed_ = text.back() == '\n';
        return true;
    }

    FileSaving finish() override {
        // A text file ends with a line feed, so that tools and shells read its last line.
        if (!endsWithLineFeed_) {
            append("\n");
        }
        // The file is on the disk before a rename makes it the one at the path.
        if (error_ == 0 && ::fsync(fd_) != 0) {
            error_ = errno;
        }
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        if (error_ == 0 && !closed) {
            error_ = errno;
        }
        if (error_ != 0) {
            return failure(path_, error_);
        }
        const FileSaving saving = replace_ ? moveOver() : moveIn();
        if (saving.outcome == FileSaving::saved && observer_) {
            observer_(saving.path);
        }
        return saving;
    }

private:
    FileSaving moveOver() {
        if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
            return failure(path_, errno);
        }
        temporary_.clear();
        return {FileSaving::saved, path_, false, {}};
    }

    // Moved in only if nothing is at the path: whatever appeared there meanwhile, a link
    // included, stays. A file system that cannot rename so gets a link and an unlink instead.
    FileSaving moveIn() {
        int moved =
            ::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE);
        if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) {
            moved = ::link(temporary_.c_str(), path_.c_str());
            if (moved == 0) {
                ::unlink(temporary_.c_str());
            }
        }
        if (moved != 0) {
            const int error = errno;
            if (error == EEXIST) {
                struct stat info {};
                const bool isLink = ::lstat(path_.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
                return {FileSaving::exists, path_, isLink, {}};
            }
            return failure(path_, error);
        }
        temporary_.clear();
        return {FileSaving::saved, path_, false, {}};
    }

    int fd_;
    std::string temporary_;
    std::string path_;
    bool replace_;
    std::function<void(const std::string&)> observer_;
    int error_ = 0;
    // An empty text still gets its line feed.
    bool endsWithLineFeed_ = false;
};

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

FileSavingStart DocumentFileSaver::startSaving(const std::string& path, bool replace) {
    if (const auto problem = pathProblem(path)) {
        return {nullptr, refusal(path, *problem)};
    }
    const std::string target = absolutePath(path);
    struct stat info {};
    const bool present = ::lstat(target.c_str(), &info) == 0;
    if (present && S_ISDIR(info.st_mode)) {
        return {nullptr, failure(target, EISDIR)};
    }
    if (present && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
        // A device, a pipe or a socket is never replaced by a file.
        return {nullptr,
                refusal(target, "Could not save " + quoted(target) + ": that is not a file.")};
    }
    if (present && !replace) {
        return {nullptr, {FileSaving::exists, target, S_ISLNK(info.st_mode), {}}};
    }
    const std::string folder = folderOf(target);
    std::string temporary =
        folder + "/." + target.substr(target.find_last_of('/') + 1, 200) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // The folder is there but takes no new file (a file system such as /proc).
        if (error == ENOENT && isDirectory(folder)) {
            return {nullptr,
                    refusal(target, "Could not save " + quoted(target) +
                                        ": no file can be made in " + quoted(folder) + ".")};
        }
        return {nullptr, failure(target, error)};
    }
    // A replacement keeps the permission bits of the file it replaces (set-user-ID and the
    // like are not carried over); a new file gets those a new file gets here.
    ::fchmod(fd,
             present && S_ISREG(info.st_mode) ? (info.st_mode & 0777) : (0644 & ~currentUmask()));
    return {std::make_unique<TemporaryFileWriting>(fd, std::move(temporary), target, present,
                                                   saveObserver_),
            {}};
}

} // namespace quorvex
