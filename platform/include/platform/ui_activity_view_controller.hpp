#pragma once

#include "platform/services.hpp"
#include "platform/text_source.hpp"
#include "platform/ui_bar_button_item.hpp"
#include "platform/ui_label.hpp"
#include "platform/ui_text_field.hpp"
#include "platform/ui_view_controller.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {

// The activities of the share sheet.
using UIActivityType = std::string;
inline const UIActivityType UIActivityTypeCopyToPasteboard = "copyToPasteboard";
inline const UIActivityType UIActivityTypeSaveToFile = "saveToFile";
inline const UIActivityType UIActivityTypeMail = "mail";

// Where a sheet is anchored on a large screen.
class UIPopoverPresentationController : public NSObject {
public:
    std::shared_ptr<UIBarButtonItem> barButtonItem() const { return barButtonItem_.lock(); }
    void setBarButtonItem(const std::shared_ptr<UIBarButtonItem>& item) { barButtonItem_ = item; }
    std::shared_ptr<UIView> sourceView() const { return sourceView_.lock(); }
    void setSourceView(const std::shared_ptr<UIView>& view) { sourceView_ = view; }

private:
    std::weak_ptr<UIBarButtonItem> barButtonItem_;
    std::weak_ptr<UIView> sourceView_;
};

// The share sheet for text items. It offers Copy (the pasteboard service), Save to a file
// (the file-saving service) and, when mail can be sent, Mail (the mail service).
//
// Copy and Mail run at once. Save to a file first asks for the path in a field, filled with
// where the file-saving service suggests putting the suggested file name; the return key or
// Save writes it. Something already at the path is replaced only after the user confirms.
//
// An item may be a text made on demand (every prime of a long list): the sheet previews only
// its start, refuses to copy or mail a text longer than the clipboard or the mail program
// takes (saying so, so the user saves it instead), and writes a save a slice per turn of the
// main queue with a busy mark, so keys are read meanwhile and Cancel stops it, leaving
// nothing at the path.
//
// Choosing an activity that succeeds, or cancelling, dismisses the sheet; the completion then
// reports the outcome, with an error when the pasteboard failed. A save or a mail that fails
// keeps the sheet up with the problem in plain words, so the user can try another path or
// copy the text instead, and nothing is lost. Cancel steps back: from the question to the
// path, from the path to the activities, and from there closes the sheet.
class UIActivityViewController : public UIViewController, public UITextFieldDelegate {
public:
    UIActivityViewController(std::vector<std::string> activityItems,
                             std::vector<std::shared_ptr<NSObject>> applicationActivities);
    UIActivityViewController(std::vector<std::shared_ptr<const TextSource>> activityItems,
                             std::vector<std::shared_ptr<NSObject>> applicationActivities);

    const std::vector<std::shared_ptr<const TextSource>>& activityItems() const { return items_; }
    // Present on every screen here: the terminal counts as a large screen.
    std::shared_ptr<UIPopoverPresentationController> popoverPresentationController() const {
        return popover_;
    }

    using CompletionWithItemsHandler = std::function<void(
        const std::optional<UIActivityType>& activityType, bool completed,
        const std::vector<std::string>& returnedItems, const std::optional<NSError>& error)>;
    void setCompletionWithItemsHandler(CompletionWithItemsHandler handler) {
        completion_ = std::move(handler);
    }

    // The name Save to a file offers for the new file.
    const std::string& suggestedFileName() const { return suggestedFileName_; }
    void setSuggestedFileName(std::string name) { suggestedFileName_ = std::move(name); }

    struct Activity {
        UIActivityType type;
        std::string title; // "Copy", "Save to a file", "Mail"
    };
    std::vector<Activity> availableActivities() const;

    // The user's choice. Answers false for an activity the sheet does not offer.
    bool performActivity(const UIActivityType& type);
    bool performActivityWithTitle(const std::string& title);
    // Steps back, or closes the sheet from its activities.
    void cancel();

    // What the sheet shows: its activities, the path of the file to save, the question
    // whether to replace what is at that path, or a save under way.
    enum class Stage { choosingActivity, namingFile, confirmingReplace, saving };
    Stage stage() const { return stage_; }
    // The field holding the path while the file is named.
    std::shared_ptr<UITextField> pathField() const { return pathField_; }
    // Saves at the path in the field (Save, the return key); Replace answers the question.
    void save();
    void replace();
    // The problem the sheet shows after a save or a mail that failed.
    const std::optional<std::string>& notice() const { return notice_; }
    // Whether the mail service has the text and has not answered yet: meanwhile no other
    // activity is taken, and Cancel closes the sheet, the answer then coming to nothing.
    bool isMailing() const { return mailing_; }

    // The joined text that an activity hands on (items separated by a line feed), whole:
    // it costs its length.
    std::string sharedText() const;

    void loadView() override;
    bool textFieldShouldReturn(UITextField& field) override;

private:
    void copyText();
    void sendMail();
    void mailEnded(MailSending sending);
    void writeFile(bool replaceExisting);
    // Writes the next slice of the text; the rest follows on later turns of the main queue.
    void writeSomePieces();
    void endSave(FileSaving saving);
    // Whether the shared text is longer than `limit` bytes, reading no further than that.
    bool isLongerThan(std::size_t limit) const;
    void showStage(Stage stage, std::optional<std::string> notice = std::nullopt);
    void rebuildView();
    void addActivityViews(UIView& view);
    void addPathViews(UIView& view);
    void addReplaceViews(UIView& view);
    void addSavingViews(UIView& view);
    void finish(std::optional<UIActivityType> type, bool completed, std::optional<NSError> error);

    std::vector<std::shared_ptr<const TextSource>> items_;
    // The items joined, as activities hand them on.
    std::shared_ptr<const TextSource> shared_;
    std::shared_ptr<UIPopoverPresentationController> popover_;
    CompletionWithItemsHandler completion_;
    std::string suggestedFileName_ = "shared.txt";
    Stage stage_ = Stage::choosingActivity;
    std::optional<std::string> notice_;
    // Mail is no longer offered once it turned out there is no mail program.
    bool mailMissing_ = false;
    bool mailing_ = false;
    std::shared_ptr<UITextField> pathField_;
    // What is in the way of the save, while the sheet asks whether to replace it.
    FileSaving inTheWay_;
    // The save under way, the next piece it writes, and its number: a slice queued for an
    // earlier save finds the number changed and stops.
    std::unique_ptr<FileWriting> writing_;
    std::size_t nextPiece_ = 0;
    std::uint64_t saveNumber_ = 0;
    std::weak_ptr<UILabel> progressLabel_;
};

} // namespace quorvex
