#pragma once

#include "platform/ns_object.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

class NSUserActivity;
class UIPickerView;
class UITableView;
struct NSIndexPath;

// What the toolkit asks of the world outside it: of the system around the process, and of
// the front end that draws it. Front ends install real implementations; tests install
// recording ones.

// The system clipboard, behind the general pasteboard.
class PasteboardService {
public:
    virtual ~PasteboardService() = default;
    // False when no clipboard confirmed that it took the text.
    virtual bool setString(const std::string& text) = 0;
    virtual std::optional<std::string> string() const = 0;
    // Empties the clipboard; by default it holds an empty text afterwards.
    virtual bool clear() { return setString(std::string()); }
    // The longest text the clipboard is handed; a longer one is refused before it is made.
    virtual std::size_t maximumTextBytes() const;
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

// How handing a message on ended. It tests true only when it was sent.
struct MailSending {
    enum Outcome { sent, noMailProgram, failed };
    Outcome outcome = failed;
    explicit operator bool() const { return outcome == sent; }
};

// Handing a message to the user's mail program.
class MailService {
public:
    virtual ~MailService() = default;
    virtual bool canSendMail() const = 0;
    // Hands the message on and tells `ended`, on the main thread, how that ended: sent, no
    // program to take it, or failed. It may answer at once, or on a later turn of the main
    // loop while a helper program is watched, so the screen stays live meanwhile.
    virtual void sendMail(const MailMessage& message, std::function<void(MailSending)> ended) = 0;
    // The longest body the mail program is handed; a longer one is refused before it is made.
    virtual std::size_t maximumBodyBytes() const;
};

// How writing a file ended.
struct FileSaving {
    enum Outcome {
        saved,
        // Something is at the path already (a file, or a symbolic link): nothing was written.
        exists,
        failed
    };
    Outcome outcome = failed;
    // Absolute: the file written, or what is in the way.
    std::string path;
    // For `exists`: whether what is in the way is a symbolic link.
    bool isSymbolicLink = false;
    // For `failed`: what went wrong, in plain words naming the path.
    std::string problem;
};

// A file being written, its text arriving in parts. Dropped before `finish`, it leaves
// nothing at the path.
class FileWriting {
public:
    virtual ~FileWriting() = default;
    // False once writing failed; `finish` then says why.
    virtual bool append(std::string_view text) = 0;
    // Ends the text with a line feed and puts the file at its path, whole. Answers saved,
    // something in the way (it appeared meanwhile), or the problem.
    virtual FileSaving finish() = 0;
};

// How a save began: the file to write into, or at once how it ended (something in the way,
// a problem) in `ending`.
struct FileSavingStart {
    std::unique_ptr<FileWriting> file;
    FileSaving ending;
};

// Writing shared text to a file the user names.
class FileSavingService {
public:
    virtual ~FileSavingService() = default;
    // Where a file of this name goes unless the user says otherwise.
    virtual std::string suggestedPath(const std::string& fileName) = 0;
    // Begins a file at `path` (absolute, or from the working folder). Whatever is at the
    // path is kept unless `replace`; a replacement is whole or nothing, and a symbolic link at
    // the path is replaced itself, never followed. A path that cannot name a file is refused
    // with the reason.
    virtual FileSavingStart startSaving(const std::string& path, bool replace) = 0;
    // The whole text at once.
    FileSaving saveText(std::string_view text, const std::string& path, bool replace);
};

// Keeping the display awake while long work runs (the idle timer).
class DisplaySleepService {
public:
    virtual ~DisplaySleepService() = default;
    virtual void setSleepInhibited(bool inhibited) = 0;
};

// Offering what the user is doing to the system, which may suggest it again (a voice
// assistant, search).
class UserActivityService {
public:
    virtual ~UserActivityService() = default;
    // The activity became the process's current one.
    virtual void activityBecameCurrent(const std::shared_ptr<NSUserActivity>& activity) = 0;
};

// Passing effects that views ask of whoever draws them and keep nothing of, so a front end
// learns of them only here.
class ViewEffectsService {
public:
    virtual ~ViewEffectsService() = default;
    // The table's scroll indicators show for a moment, telling that it scrolls.
    virtual void scrollIndicatorsFlashed(const UITableView& table) = 0;
    // A row's selection was taken away, fading out when animated.
    virtual void rowDeselected(const UITableView& table, const NSIndexPath& indexPath,
                               bool animated) = 0;
    // The application turned a wheel to a row, rolling there when animated.
    virtual void pickerRowSelected(const UIPickerView& picker, NSInteger row, NSInteger component,
                                   bool animated) = 0;
};

// The services in use. The toolkit reads them on the main thread at each use.
struct PlatformServices {
    std::shared_ptr<PasteboardService> pasteboard;
    std::shared_ptr<URLOpeningService> urlOpening;
    std::shared_ptr<MailService> mail;
    std::shared_ptr<FileSavingService> fileSaving;
    std::shared_ptr<DisplaySleepService> displaySleep;
    // Neither front end has a system to offer activities to, nor shows these effects: they
    // leave them out.
    std::shared_ptr<UserActivityService> userActivities = {};
    std::shared_ptr<ViewEffectsService> viewEffects = {};
};

// Installs the services; an empty one is replaced by the in-process default: a pasteboard
// kept in memory, no URL opening, no mail, no file saving, no display control, no activity
// offered and no effect shown.
void installPlatformServices(PlatformServices services);
const PlatformServices& platformServices();

} // namespace quorvex
