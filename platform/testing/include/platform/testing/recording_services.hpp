#pragma once

#include "platform/services.hpp"

#include <optional>
#include <string>
#include <vector>

namespace quorvex {

// Services that record what the toolkit asked of the world, each with a switch to fail.

class RecordingPasteboard : public PasteboardService {
public:
    bool setString(const std::string& text) override;
    std::optional<std::string> string() const override { return text_; }
    bool clear() override;

    bool failing = false;
    // Every text set, in order (an empty optional for each clearing).
    std::vector<std::optional<std::string>> history;

private:
    std::optional<std::string> text_;
};

class RecordingURLOpening : public URLOpeningService {
public:
    bool openURL(const std::string& url) override;

    bool failing = false;
    std::vector<std::string> opened;
};

class RecordingMail : public MailService {
public:
    bool canSendMail() const override { return canSend; }
    bool sendMail(const MailMessage& message) override;

    bool canSend = true;
    bool failing = false;
    std::vector<MailMessage> sent;
};

class RecordingFileSaving : public FileSavingService {
public:
    std::optional<std::string> saveText(const std::string& text) override;

    bool failing = false;
    std::vector<std::string> saved;
};

class RecordingDisplaySleep : public DisplaySleepService {
public:
    void setSleepInhibited(bool inhibited) override;

    bool inhibited = false;
    std::vector<bool> history;
};

struct RecordingServices {
    std::shared_ptr<RecordingPasteboard> pasteboard = std::make_shared<RecordingPasteboard>();
    std::shared_ptr<RecordingURLOpening> urlOpening = std::make_shared<RecordingURLOpening>();
    std::shared_ptr<RecordingMail> mail = std::make_shared<RecordingMail>();
    std::shared_ptr<RecordingFileSaving> fileSaving = std::make_shared<RecordingFileSaving>();
    std::shared_ptr<RecordingDisplaySleep> displaySleep = std::make_shared<RecordingDisplaySleep>();

    PlatformServices asPlatformServices() const;
};

} // namespace quorvex
