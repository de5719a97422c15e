#include "platform/testing/recording_services.hpp"

namespace quorvex {

bool RecordingPasteboard::setString(const std::string& text) {
    if (failing) {
        return false;
    }
    text_ = text;
    history.emplace_back(text);
    return true;
}

bool RecordingPasteboard::clear() {
    if (failing) {
        return false;
    }
    text_.reset();
    history.emplace_back(std::nullopt);
    return true;
}

bool RecordingURLOpening::openURL(const std::string& url) {
    if (failing) {
        return false;
    }
    opened.push_back(url);
    return true;
}

bool RecordingMail::sendMail(const MailMessage& message) {
    if (failing || !canSend) {
        return false;
    }
    sent.push_back(message);
    return true;
}

std::optional<std::string> RecordingFileSaving::saveText(const std::string& text) {
    if (failing) {
        return std::nullopt;
    }
    saved.push_back(text);
    return "/tmp/quorvex-share-" + std::to_string(saved.size()) + ".txt";
}

void RecordingDisplaySleep::setSleepInhibited(bool value) {
    inhibited = value;
    history.push_back(value);
}

PlatformServices RecordingServices::asPlatformServices() const {
    return PlatformServices{pasteboard, urlOpening, mail, fileSaving, displaySleep};
}

} // namespace quorvex
