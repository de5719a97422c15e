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

MailSending RecordingMail::sendMail(const MailMessage& message) {
    if (noMailProgram || !canSend) {
        return {MailSending::noMailProgram};
    }
    if (failing) {
        return {MailSending::failed};
    }
    sent.push_back(message);
    return {MailSending::sent};
}

std::string RecordingFileSaving::suggestedPath(const std::string& fileName) {
    return folder + "/" + fileName;
}

FileSaving RecordingFileSaving::saveText(const std::string& text, const std::string& path,
                                         bool replace) {
    requests.emplace_back(path, replace);
    if (failing) {
        return {FileSaving::failed, path, false, *failing};
    }
    const bool isLink = symbolicLinks.contains(path);
    if (!replace && (isLink || files.contains(path))) {
        return {FileSaving::exists, path, isLink, {}};
    }
    symbolicLinks.erase(path);
    files[path] = text;
    return {FileSaving::saved, path, false, {}};
}

void RecordingDisplaySleep::setSleepInhibited(bool value) {
    inhibited = value;
    history.push_back(value);
}

PlatformServices RecordingServices::asPlatformServices() const {
    return PlatformServices{pasteboard, urlOpening, mail, fileSaving, displaySleep};
}

} // namespace quorvex
