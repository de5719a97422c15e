/*
 * Replaces platform services with recorders that note calls in plain fields, so a caller can read
 * back what was asked for. Flags such as failing choose the outcome: a refused pasteboard or URL
 * call leaves no trace, whereas a refused save is still listed in requests. Saving has two stages:
 * startSaving decides whether to hand out a writer, and the text reaches files when that writer
 * finishes.
 */
#include "platform/testing/recording_services.hpp"

#include <algorithm>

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
    // An empty optional marks a clear, which keeps it apart from setting an empty string.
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

void RecordingMail::sendMail(const MailMessage& message, std::function<void(MailSending)> ended) {
    MailSending sending{MailSending::sent};
    // A missing mail program wins over failing. The message is recorded only when the outcome is
    // sent, even if the answer itself is held back.
    if (noMailProgram || !canSend) {
        sending.outcome = MailSending::noMailProgram;
    } else if (failing) {
        sending.outcome = MailSending::failed;
    } else {
        sent.push_back(message);
    }
    if (answeringLater) {
        held_.emplace_back([ended = std::move(ended), sending] { ended(sending); });
    } else {
        ended(sending);
    }
}

std::size_t RecordingMail::answerHeld() {
    std::vector<std::function<void()>> answers;
    // Swapping first lets an answer call sendMail again without changing the vector being walked.
    // With two held answers, the first of which causes another held mail, this returns 2 and
    // leaves 1 for the next call.
    answers.swap(held_);
    for (const auto& answer : answers) {
        answer();
    }
    return answers.size();
}

std::string RecordingFileSaving::suggestedPath(const std::string& fileName) {
    return folder + "/" + fileName;
}

namespace {

// Keeps the text handed on, into the folder's files once finished.
class RecordingFileWriting : public FileWriting {
public:
    RecordingFileWriting(RecordingFileSaving& files, std::string path)
        : files_(files), path_(std::move(path)) {
        // The count starts over with each new writer.
        files_.appends = 0;
    }
    ~RecordingFileWriting() override {
        if (!finished_) {
            ++files_.abandoned;
        }
    }
    bool append(std::string_view text) override {
        ++files_.appends;
        text_ += text;
        return true;
    }
    FileSaving finish() override {
        finished_ = true;
        files_.symbolicLinks.erase(path_);
        files_.files[path_] = std::move(text_);
        return {FileSaving::saved, path_, false, {}};
    }

private:
    RecordingFileSaving& files_;
    std::string path_;
    std::string text_;
    bool finished_ = false;
};

} // namespace

FileSavingStart RecordingFileSaving::startSaving(const std::string& path, bool replace) {
    requests.emplace_back(path, replace);
    if (failing) {
        return {nullptr, {FileSaving::failed, path, false, *failing}};
    }
    const bool isLink = symbolicLinks.contains(path);
    // A link counts as taken even when files has no entry for it.
    if (!replace && (isLink || files.contains(path))) {
        return {nullptr, {FileSaving::exists, path, isLink, {}}};
    }
    return {std::make_unique<RecordingFileWriting>(*this, path), {}};
}

void RecordingDisplaySleep::setSleepInhibited(bool value) {
    inhibited = value;
    history.push_back(value);
}

void RecordingUserActivities::activityBecameCurrent(
    const std::shared_ptr<NSUserActivity>& activity) {
    madeCurrent.push_back(activity);
}

std::shared_ptr<NSUserActivity> RecordingUserActivities::current() const {
    // Only the newest activity is asked: once it has been released the result is null, even if an
    // earlier one still lives.
    return madeCurrent.empty() ? nullptr : madeCurrent.back().lock();
}

void RecordingViewEffects::scrollIndicatorsFlashed(const UITableView& table) {
    flashes.push_back(&table);
}

void RecordingViewEffects::rowDeselected(const UITableView& table, const NSIndexPath& indexPath,
                                         bool animated) {
    deselections.push_back({&table, indexPath, animated});
}

void RecordingViewEffects::pickerRowSelected(const UIPickerView& picker, NSInteger row,
                                             NSInteger component, bool animated) {
    pickerSelections.push_back({&picker, row, component, animated});
}

std::size_t RecordingViewEffects::flashCount(const UITableView& table) const {
    // Tables are matched by address, not by content.
    return static_cast<std::size_t>(std::count(flashes.begin(), flashes.end(), &table));
}

PlatformServices RecordingServices::asPlatformServices() const {
    return PlatformServices{pasteboard,   urlOpening,     mail,       fileSaving,
                            displaySleep, userActivities, viewEffects};
}

} // namespace quorvex
