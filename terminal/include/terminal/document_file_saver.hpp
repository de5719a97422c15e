#pragma once

#include "platform/services.hpp"
#include "terminal/environment.hpp"

#include <ctime>
#include <functional>

namespace quorvex {

// Saves shared text as a new file in the user's documents folder ($XDG_DOCUMENTS_DIR, else
// $HOME), named after the moment: quorvex-share-YYYYmmdd-HHMMSS.txt. An existing file is
// never replaced; a second save in the same second gets "-2", "-3"... before the extension.
// The file always ends with a line feed.
class DocumentFileSaver final : public FileSavingService {
public:
    using Clock = std::function<std::time_t()>;

    explicit DocumentFileSaver(EnvironmentLookup environment, Clock clock = defaultClock());

    std::optional<std::string> saveText(const std::string& text) override;

    // Told of each file written, so the screen can say where it went.
    void setSaveObserver(std::function<void(const std::string& path)> observer) {
        saveObserver_ = std::move(observer);
    }

    static Clock defaultClock();

private:
    std::optional<std::string> folder() const;
    std::optional<std::string> write(const std::string& text) const;

    EnvironmentLookup environment_;
    Clock clock_;
    std::function<void(const std::string&)> saveObserver_;
};

} // namespace quorvex
