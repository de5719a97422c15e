/*
 * Holds the process's one set of platform services, reached through platformServices(), and fills
 * in stand-by implementations for services left null. Installing a set and first reading it both
 * go through withDefaults(), which is why callers can use the service pointers without testing
 * them. The base classes' shared behaviour is here as well: the default size limits, and saving a
 * text in one go by starting a file, appending to it and finishing it.
 */
#include "platform/services.hpp"

#include "platform/toolkit_constants.hpp"

namespace quorvex {

namespace {

// The defaults: what a process without a front end can do by itself.
class MemoryPasteboard : public PasteboardService {
public:
    bool setString(const std::string& text) override {
        text_ = text;
        return true;
    }
    std::optional<std::string> string() const override { return text_; }
    bool clear() override {
        text_.reset();
        return true;
    }

private:
    // Empty until a text is set and again after clear(); an empty string that was set still counts
    // as a value.
    std::optional<std::string> text_;
};

class NoURLOpening : public URLOpeningService {
public:
    bool openURL(const std::string&) override { return false; }
};

class NoMail : public MailService {
public:
    bool canSendMail() const override { return false; }
    // Reports the outcome before returning, so a caller must have its own state ready before it
    // calls.
    void sendMail(const MailMessage&, std::function<void(MailSending)> ended) override {
        ended({MailSending::noMailProgram});
    }
};

class NoFileSaving : public FileSavingService {
public:
    std::string suggestedPath(const std::string& fileName) override { return fileName; }
    // No file object comes back, which sends callers straight to the ending with its path and the
    // problem to show.
    FileSavingStart startSaving(const std::string& path, bool) override {
        return {nullptr, {FileSaving::failed, path, false, "Files cannot be saved here."}};
    }
};

class NoDisplayControl : public DisplaySleepService {
public:
    void setSleepInhibited(bool) override {}
};

class NoActivityOffers : public UserActivityService {
public:
    void activityBecameCurrent(const std::shared_ptr<NSUserActivity>&) override {}
};

class NoViewEffects : public ViewEffectsService {
public:
    void scrollIndicatorsFlashed(const UITableView&) override {}
    void rowDeselected(const UITableView&, const NSIndexPath&, bool) override {}
    void pickerRowSelected(const UIPickerView&, NSInteger, NSInteger, bool) override {}
};

PlatformServices withDefaults(PlatformServices services) {
    if (!services.pasteboard) {
        services.pasteboard = std::make_shared<MemoryPasteboard>();
    }
    if (!services.urlOpening) {
        services.urlOpening = std::make_shared<NoURLOpening>();
    }
    if (!services.mail) {
        services.mail = std::make_shared<NoMail>();
    }
    if (!services.fileSaving) {
        services.fileSaving = std::make_shared<NoFileSaving>();
    }
    if (!services.displaySleep) {
        services.displaySleep = std::make_shared<NoDisplayControl>();
    }
    if (!services.userActivities) {
        services.userActivities = std::make_shared<NoActivityOffers>();
    }
    if (!services.viewEffects) {
        services.viewEffects = std::make_shared<NoViewEffects>();
    }
    return services;
}

// Built on first use, so the defaults are in place even when nothing has been installed.
PlatformServices& installed() {
    static PlatformServices services = withDefaults({});
    return services;
}

} // namespace

std::size_t PasteboardService::maximumTextBytes() const {
    return kPasteboardMaximumTextBytes;
}

std::size_t MailService::maximumBodyBytes() const {
    return kMailMaximumBodyBytes;
}

FileSaving FileSavingService::saveText(std::string_view text, const std::string& path,
                                       bool replace) {
    FileSavingStart start = startSaving(path, replace);
    // Without a file the attempt is already over, and the ending tells why.
    if (!start.file) {
        return start.ending;
    }
    start.file->append(text);
    return start.file->finish();
}

// Replaces the whole set: a service left null here goes back to its default instead of keeping the
// one installed before.
void installPlatformServices(PlatformServices services) {
    installed() = withDefaults(std::move(services));
}

const PlatformServices& platformServices() {
    return installed();
}

} // namespace quorvex
