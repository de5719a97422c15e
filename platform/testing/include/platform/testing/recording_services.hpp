#pragma once

#include "platform/ns_user_activity.hpp"
#include "platform/services.hpp"
#include "platform/ui_table_view.hpp"

#include <functional>
#include <map>
#include <optional>
#include <set>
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
    // Answers at once, unless `answeringLater`.
    void sendMail(const MailMessage& message, std::function<void(MailSending)> ended) override;
    // Gives the answers held back, in order; answers how many there were.
    std::size_t answerHeld();

    bool canSend = true;
    bool failing = false;
    // Failing the way a missing mail program does.
    bool noMailProgram = false;
    // Holding answers back, as a service watching a helper program does for a while.
    bool answeringLater = false;
    std::vector<MailMessage> sent;

private:
    std::vector<std::function<void()>> held_;
};

// Files kept in memory, with the text handed on, under the paths they were saved at. Paths
// are taken as given, so tests name them absolute; `symbolicLinks` are paths holding a link.
class RecordingFileSaving : public FileSavingService {
public:
    std::string suggestedPath(const std::string& fileName) override;
    FileSavingStart startSaving(const std::string& path, bool replace) override;

    // The folder paths are suggested in.
    std::string folder = "/home/user/Documents";
    // The problem every save reports, when set.
    std::optional<std::string> failing;
    std::map<std::string, std::string> files;
    std::set<std::string> symbolicLinks;
    // Every save asked for, in order: the path and whether it was to replace.
    std::vector<std::pair<std::string, bool>> requests;
    // Saves begun and dropped unfinished, and the parts handed to the last one begun.
    int abandoned = 0;
    std::size_t appends = 0;
};

class RecordingDisplaySleep : public DisplaySleepService {
public:
    void setSleepInhibited(bool inhibited) override;

    bool inhibited = false;
    std::vector<bool> history;
};

class RecordingUserActivities : public UserActivityService {
public:
    void activityBecameCurrent(const std::shared_ptr<NSUserActivity>& activity) override;

    // The last activity made current, while it exists.
    std::shared_ptr<NSUserActivity> current() const;

    // Every activity made current, in order, held weakly as the system holds them.
    std::vector<std::weak_ptr<NSUserActivity>> madeCurrent;
};

class RecordingViewEffects : public ViewEffectsService {
public:
    void scrollIndicatorsFlashed(const UITableView& table) override;
    void rowDeselected(const UITableView& table, const NSIndexPath& indexPath,
                       bool animated) override;

    void pickerRowSelected(const UIPickerView& picker, NSInteger row, NSInteger component,
                           bool animated) override;

    std::size_t flashCount(const UITableView& table) const;

    struct Deselection {
        const UITableView* table;
        NSIndexPath indexPath;
        bool animated;
        friend bool operator==(const Deselection&, const Deselection&) = default;
    };
    // The tables flashed and the rows deselected, in order. Tables are only compared, never
    // followed: one may be gone.
    std::vector<const UITableView*> flashes;
    std::vector<Deselection> deselections;
    struct PickerSelection {
        const UIPickerView* picker;
        NSInteger row;
        NSInteger component;
        bool animated;
        friend bool operator==(const PickerSelection&, const PickerSelection&) = default;
    };
    // The application's own turns of wheels, in order (the user's go to the delegate).
    std::vector<PickerSelection> pickerSelections;
};

struct RecordingServices {
    std::shared_ptr<RecordingPasteboard> pasteboard = std::make_shared<RecordingPasteboard>();
    std::shared_ptr<RecordingURLOpening> urlOpening = std::make_shared<RecordingURLOpening>();
    std::shared_ptr<RecordingMail> mail = std::make_shared<RecordingMail>();
    std::shared_ptr<RecordingFileSaving> fileSaving = std::make_shared<RecordingFileSaving>();
    std::shared_ptr<RecordingDisplaySleep> displaySleep = std::make_shared<RecordingDisplaySleep>();
    std::shared_ptr<RecordingUserActivities> userActivities =
        std::make_shared<RecordingUserActivities>();
    std::shared_ptr<RecordingViewEffects> viewEffects = std::make_shared<RecordingViewEffects>();

    PlatformServices asPlatformServices() const;
};

} // namespace quorvex
