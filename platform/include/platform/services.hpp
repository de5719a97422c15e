#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {

// What the toolkit asks of the world outside the process. The terminal front end installs
// real implementations; tests install recording ones.

// The system clipboard, behind the general pasteboard.
class PasteboardService {
public:
    virtual ~PasteboardService() = default;
    // False when no clipboard confirmed that it took the text.
    virtual bool setString(const std::string& text) = 0;
    virtual std::optional<std::string> string() const = 0;
    // Empties the clipboard; by default it holds an empty text afterwards.
    virtual bool clear() { return setString(std::string()); }
};

// Opening an address in the user's browser.
class URLOpeningService {
public:
    virtual ~URLOpeningService() = default;
    // False when nothing could open it.
    virtual bool openURL(const std::string& url) = 0;
};

struct MailMessage {
    std::vector<std::string> recipients;
    std::string subject;
    std::string body;
};

// Handing a message to the user's mail program.
class MailService {
public:
    virtual ~MailService() = default;
    virtual bool canSendMail() const = 0;
    // False when the mail program could not be started.
    virtual bool sendMail(const MailMessage& message) = 0;
};

// Writing shared text to a file the user can find again.
class FileSavingService {
public:
    virtual ~FileSavingService() = default;
    // The path written, or nothing when the file could not be written.
    virtual std::optional<std::string> saveText(const std::string& text) = 0;
};

// Keeping the display awake while long work runs (the idle timer).
class DisplaySleepService {
public:
    virtual ~DisplaySleepService() = default;
    virtual void setSleepInhibited(bool inhibited) = 0;
};

// The services in use. The toolkit reads them on the main thread at each use.
struct PlatformServices {
    std::shared_ptr<PasteboardService> pasteboard;
    std::shared_ptr<URLOpeningService> urlOpening;
    std::shared_ptr<MailService> mail;
    std::shared_ptr<FileSavingService> fileSaving;
    std::shared_ptr<DisplaySleepService> displaySleep;
};

// Installs the services; an empty one is replaced by the in-process default: a pasteboard
// kept in memory, no URL opening, no mail, no file saving, and no display control.
void installPlatformServices(PlatformServices services);
const PlatformServices& platformServices();

} // namespace quorvex
