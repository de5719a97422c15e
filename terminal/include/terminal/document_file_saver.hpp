#pragma once

#include "platform/services.hpp"
#include "terminal/environment.hpp"
#include "terminal/terminal_config.hpp"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace quorvex {

// Saves shared text at the path the user names. A path is suggested in the user's documents
// folder, as `xdg-user-dir DOCUMENTS` names it when that folder exists, else in the working
// folder. A path may start with ~/ for the home folder; a relative one is taken from the
// working folder.
//
// A path that cannot name a file is refused with the reason: blank, without a file name,
// with control characters or bytes that are not UTF-8, or longer than the system takes.
// Nothing at the path is touched unless the user asked to replace it. The text is written to
// a new file beside the path and put there only when whole: a new file is linked in only if
// nothing is there (a symbolic link counts as something, and is never followed); a
// replacement is renamed over the old one, so the path holds the old text or the new, never
// half of it, and a symbolic link there is itself replaced. A folder, a device or a pipe at
// the path is never replaced. The file always ends with a line feed.
class DocumentFileSaver final : public FileSavingService {
public:
    // xdg-user-dir gets `folderQueryBound` to answer.
    explicit DocumentFileSaver(
        EnvironmentLookup environment,
        std::chrono::milliseconds folderQueryBound =
            std::chrono::milliseconds(terminal_config::kDocumentsFolderQueryBoundMs));

    std::string suggestedPath(const std::string& fileName) override;
    FileSavingStart startSaving(const std::string& path, bool replace) override;

    // Told of each file written, so the screen can say where it went.
    void setSaveObserver(std::function<void(const std::string& path)> observer) {
        saveObserver_ = std::move(observer);
    }

private:
    std::optional<std::string> documentsFolder() const;
    std::string absolutePath(const std::string& path) const;

    EnvironmentLookup environment_;
    std::chrono::milliseconds folderQueryBound_;
    std::function<void(const std::string&)> saveObserver_;
};

} // namespace quorvex
