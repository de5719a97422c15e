/*
 * Runs a share sheet that copies a text, mails it or saves it to a file. The items are joined once
 * into a single text source, which the preview, the length checks and the activities read. stage_
 * decides which views are shown and which calls have an effect: choosing an activity leads to
 * naming a file, then to saving or to a question about replacing, and cancel() steps back. Saving
 * runs in turns on the main queue so that the sheet stays responsive. An activity that ends the
 * sheet reports through finish(), while a recoverable problem returns to an earlier stage with a
 * notice.
 */
#include "platform/ui_activity_view_controller.hpp"

#include "platform/dispatch_queue.hpp"
#include "platform/mf_mail_compose_view_controller.hpp"
#include "platform/services.hpp"
#include "platform/toolkit_constants.hpp"
#include "platform/ui_activity_indicator_view.hpp"
#include "sheet_views.hpp"

#include <algorithm>

namespace quorvex {

namespace {

const std::string kActivityErrorDomain = "UIActivityErrorDomain";

NSError activityError(const std::string& what) {
    return NSError{kActivityErrorDomain, 1, what};
}

std::vector<std::shared_ptr<const TextSource>> textSources(std::vector<std::string> texts) {
    std::vector<std::shared_ptr<const TextSource>> sources;
    for (std::string& text : texts) {
        sources.push_back(makeTextSource(std::move(text)));
    }
    return sources;
}

// The items one after another, a line feed between each two.
std::shared_ptr<const TextSource>
joinedText(const std::vector<std::shared_ptr<const TextSource>>& items) {
    std::vector<std::shared_ptr<const TextSource>> parts;
    const auto lineFeed = makeTextSource("\n");
    for (const auto& item : items) {
        // Testing for earlier parts puts no line feed before the first item: three items give five
        // parts, and a single item stays as it is.
        if (!parts.empty()) {
            parts.push_back(lineFeed);
        }
        parts.push_back(item);
    }
    return concatenatedTextSource(std::move(parts));
}

// Cut to whole characters: a UTF-8 sequence that lost its end goes.
void dropCutCharacter(std::string& text) {
    // Steps back over the continuation bytes (10xxxxxx) at the end, so that start - 1 is the index
    // of the last lead byte.
    std::size_t start = text.size();
    while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) {
        --start;
    }
    // The text is empty or has continuation bytes alone; without a lead byte there is nothing to
    // measure, so it stays unchanged.
    if (start == 0) {
        return;
    }
    const auto lead = static_cast<unsigned char>(text[start - 1]);
    // The lead byte tells how long its sequence should be. For "ab" followed by E2 80, start ends
    // at 3 and the lead E2 calls for 3 bytes; 4 - 2 = 2 are there, so the text is cut back to
    // "ab". A complete sequence is kept.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (text.size() - (start - 1) < length) {
        text.resize(start - 1);
    }
}

// The start of the text, as much as a sheet can show, with … where it goes on.
std::string previewOf(const TextSource& text) {
    // Asking for one byte beyond the limit tells a text that just fits from one that goes on,
    // without reading all of it.
    std::string preview = textPrefix(text, kSharePreviewBytes + 1);
    if (preview.size() > kSharePreviewBytes) {
        preview.resize(kSharePreviewBytes);
        dropCutCharacter(preview);
        preview += "…";
    }
    return preview;
}

} // namespace

UIActivityViewController::UIActivityViewController(
    std::vector<std::string> activityItems,
    std::vector<std::shared_ptr<NSObject>> applicationActivities)
    : UIActivityViewController(textSources(std::move(activityItems)),
                               std::move(applicationActivities)) {}

// shared_ is built from items_ because the parameter has been moved from by then, so the class
// must declare items_ before shared_.
UIActivityViewController::UIActivityViewController(
    std::vector<std::shared_ptr<const TextSource>> activityItems,
    std::vector<std::shared_ptr<NSObject>> /*applicationActivities*/)
    : items_(std::move(activityItems)), shared_(joinedText(items_)),
      popover_(std::make_shared<UIPopoverPresentationController>()) {}

std::vector<UIActivityViewController::Activity>
UIActivityViewController::availableActivities() const {
    std::vector<Activity> activities{{UIActivityTypeCopyToPasteboard, "Copy"},
                                     {UIActivityTypeSaveToFile, "Save to a file"}};
    // Asked anew on each call, so the offer can change while the sheet is open. Once a mailing has
    // found no mail program, mail stays off this sheet's list.
    if (!mailMissing_ && MFMailComposeViewController::canSendMail()) {
        activities.push_back({UIActivityTypeMail, "Mail"});
    }
    return activities;
}

std::string UIActivityViewController::sharedText() const {
    return wholeText(*shared_);
}

// Reads at most one byte past the limit instead of joining the whole text. With a limit of 10, a
// text of 10 bytes yields 10 and passes, while a longer one yields 11 and is too long.
bool UIActivityViewController::isLongerThan(std::size_t limit) const {
    return textPrefix(*shared_, limit + 1).size() > limit;
}

// True means that the activity was started, not that it succeeded: a text too long to copy also
// gives true and leaves a notice on the sheet.
bool UIActivityViewController::performActivity(const UIActivityType& type) {
    const auto offered = availableActivities();
    const bool isOffered =
        std::any_of(offered.begin(), offered.end(),
                    [&](const Activity& activity) { return activity.type == type; });
    // The offer is checked again because it may have changed since the buttons were drawn. A
    // mailing under way blocks further activities until it ends or the sheet is cancelled.
    if (!isOffered || stage_ != Stage::choosingActivity || mailing_) {
        return false;
    }
    if (type == UIActivityTypeCopyToPasteboard) {
        copyText();
    } else if (type == UIActivityTypeMail) {
        sendMail();
    } else if (type == UIActivityTypeSaveToFile) {
        // Must come before the lines below, since showStage() creates pathField_ the first time.
        showStage(Stage::namingFile);
        pathField_->setText(platformServices().fileSaving->suggestedPath(suggestedFileName_));
        pathField_->becomeFirstResponder();
    }
    return true;
}

bool UIActivityViewController::performActivityWithTitle(const std::string& title) {
    for (const auto& activity : availableActivities()) {
        if (activity.title == title) {
            return performActivity(activity.type);
        }
    }
    return false;
}

void UIActivityViewController::cancel() {
    switch (stage_) {
    case Stage::choosingActivity:
        // With the flag down, a mail result that arrives after the cancellation is ignored and the
        // completion handler is not called a second time.
        mailing_ = false;
        finish(std::nullopt, false, std::nullopt);
        break;
    case Stage::namingFile:
        showStage(Stage::choosingActivity);
        break;
    case Stage::confirmingReplace:
        showStage(Stage::namingFile);
        pathField_->becomeFirstResponder();
        break;
    case Stage::saving:
        // Dropped unfinished, the file leaves nothing at the path.
        writing_.reset();
        // Makes a turn still queued for this save stale. If save 1 is cancelled, the number
        // becomes 2 and the next save takes 3, so the block that holds 1 does nothing.
        ++saveNumber_;
        showStage(Stage::namingFile, "Not saved.");
        pathField_->becomeFirstResponder();
        break;
    }
}

void UIActivityViewController::save() {
    if (stage_ == Stage::namingFile) {
        writeFile(false);
    }
}

// Works only while the question is showing, so a file is never replaced without that step.
void UIActivityViewController::replace() {
    if (stage_ == Stage::confirmingReplace) {
        writeFile(true);
    }
}

bool UIActivityViewController::textFieldShouldReturn(UITextField& /*field*/) {
    save();
    // The Return key acts as the Save button, and the field is told not to carry out its own
    // handling.
    return false;
}

void UIActivityViewController::copyText() {
    // Checked before sharedText() so that an overlong text is not put together in memory first.
    if (isLongerThan(platformServices().pasteboard->maximumTextBytes())) {
        showStage(Stage::choosingActivity,
                  "The text is too long to copy. Save it to a file instead.");
        return;
    }
    const bool copied = platformServices().pasteboard->setString(sharedText());
    finish(UIActivityTypeCopyToPasteboard, copied,
           copied ? std::nullopt : std::optional(activityError("The text could not be copied.")));
}

void UIActivityViewController::sendMail() {
    if (isLongerThan(platformServices().mail->maximumBodyBytes())) {
        showStage(Stage::choosingActivity,
                  "The text is too long to mail. Save it to a file instead.");
        return;
    }
    // Set before the call because a mail service may report its outcome before sendMail() returns.
    // Set afterwards, the flag would make the callback drop that outcome and would then stay up.
    mailing_ = true;
    const std::weak_ptr<UIActivityViewController> weakSelf = sharedAs<UIActivityViewController>();
    platformServices().mail->sendMail(
        MailMessage{{}, std::string(), sharedText()}, [weakSelf](MailSending sending) {
            // The weak reference keeps a pending mailing from holding the sheet alive, and the
            // flag lets the first report through alone.
            if (const auto self = weakSelf.lock(); self && self->mailing_) {
                self->mailing_ = false;
                self->mailEnded(sending);
            }
        });
}

void UIActivityViewController::mailEnded(MailSending sending) {
    switch (sending.outcome) {
    case MailSending::sent:
        finish(UIActivityTypeMail, true, std::nullopt);
        break;
    case MailSending::noMailProgram:
        // Set before the stage is shown, since the rebuilt row of buttons reads it to leave mail
        // out.
        mailMissing_ = true;
        showStage(Stage::choosingActivity, "No mail program found. Copy the text, or save it "
                                           "to a file, instead.");
        break;
    case MailSending::failed:
        showStage(Stage::choosingActivity, "The mail program could not take the text. Copy "
                                           "it, or save it to a file, instead.");
        break;
    }
}

void UIActivityViewController::writeFile(bool replaceExisting) {
    // A replacement goes exactly where the question named.
    const std::string path = replaceExisting ? inTheWay_.path : pathField_->text().value_or("");
    FileSavingStart start = platformServices().fileSaving->startSaving(path, replaceExisting);
    // Nothing was opened, so the ending decides at once: a taken path leads to the question, a
    // failure back to the path field.
    if (!start.file) {
        endSave(std::move(start.ending));
        return;
    }
    writing_ = std::move(start.file);
    nextPiece_ = 0;
    ++saveNumber_;
    writeSomePieces();
}

void UIActivityViewController::writeSomePieces() {
    const std::size_t count = shared_->pieceCount();
    std::string slice;
    // The size is tested before a piece is added, so a slice can pass the limit by part of its
    // last piece. At least one piece goes in while some remain, which keeps each turn moving
    // forward.
    while (nextPiece_ < count && slice.size() < kSaveBytesPerTurn) {
        shared_->appendPiece(nextPiece_++, slice);
    }
    // A refused append ends the save early, and finish() then supplies the outcome in both cases.
    // A text without pieces also ends here, so the percentage below never divides by zero.
    if (!writing_->append(slice) || nextPiece_ == count) {
        const FileSaving saving = writing_->finish();
        writing_.reset();
        endSave(saving);
        return;
    }
    // Reached only when pieces remain after a turn, so a short text is saved without the progress
    // views flashing up. Showing the stage builds the label that the next step fills in.
    if (stage_ != Stage::saving) {
        showStage(Stage::saving);
    }
    if (const auto label = progressLabel_.lock()) {
        // Whole percent, rounded down: 3 of 8 pieces gives 300 / 8 = 37. It counts pieces, not
        // bytes.
        label->setText("Saving… " + std::to_string(nextPiece_ * 100 / count) + " %");
    }
    const std::weak_ptr<UIActivityViewController> weakSelf = sharedAs<UIActivityViewController>();
    // Each turn queues the next one, which lets taps such as Cancel be handled in between. The
    // number is copied now, so the block can tell its own save from a later one that also has
    // writing_ set.
    DispatchQueue::main().asyncBlock([weakSelf, number = saveNumber_] {
        const auto self = weakSelf.lock();
        if (self && self->writing_ && self->saveNumber_ == number) {
            self->writeSomePieces();
        }
    });
}

void UIActivityViewController::endSave(FileSaving saving) {
    switch (saving.outcome) {
    case FileSaving::saved:
        finish(UIActivityTypeSaveToFile, true, std::nullopt);
        break;
    case FileSaving::exists:
        // Kept before the stage changes, because the rebuilt views name this path and replace()
        // later writes to exactly it.
        inTheWay_ = std::move(saving);
        showStage(Stage::confirmingReplace);
        break;
    case FileSaving::failed:
        showStage(Stage::namingFile, saving.problem);
        pathField_->becomeFirstResponder();
        break;
    }
}

// The notice is replaced on each change of stage, so an old message does not linger when the new
// stage brings none.
void UIActivityViewController::showStage(Stage stage, std::optional<std::string> notice) {
    stage_ = stage;
    notice_ = std::move(notice);
    // Made once and kept, so the typed path is still there after a failed save, a cancelled one or
    // a declined replacement.
    if (stage == Stage::namingFile && !pathField_) {
        pathField_ = std::make_shared<UITextField>();
        pathField_->setDelegate(sharedAs<UIActivityViewController>());
    }
    if (isViewLoaded()) {
        rebuildView();
    }
}

void UIActivityViewController::finish(std::optional<UIActivityType> type, bool completed,
                                      std::optional<NSError> error) {
    // The handler and results are copied into the closure, so the report does not depend on the
    // sheet still existing when the dismissal has ended.
    auto report = [handler = completion_, type = std::move(type), completed,
                   error = std::move(error)] {
        if (handler) {
            handler(type, completed, {}, error);
        }
    };
    // A presented sheet reports after its dismissal, which leaves the handler free to present
    // something else; a sheet that is not presented reports at once.
    if (presentingViewController()) {
        dismissViewControllerAnimatedCompletion(true, report);
    } else {
        report();
    }
}

void UIActivityViewController::loadView() {
    // The view must be set first, as rebuildView() fetches it with viewIfLoaded() and uses it
    // without a test.
    setView(makeSheetView());
    rebuildView();
}

// Starts from an empty view each time, so labels and buttons of the previous stage are gone and
// what stays must live in members such as pathField_.
void UIActivityViewController::rebuildView() {
    const auto view = viewIfLoaded();
    removeSubviews(*view);
    switch (stage_) {
    case Stage::choosingActivity:
        addActivityViews(*view);
        break;
    case Stage::namingFile:
        addPathViews(*view);
        break;
    case Stage::confirmingReplace:
        addReplaceViews(*view);
        break;
    case Stage::saving:
        addSavingViews(*view);
        break;
    }
}

void UIActivityViewController::addActivityViews(UIView& view) {
    const auto body = UIFont::preferredFontForTextStyle(UIFontTextStyleBody);
    if (notice_) {
        view.addSubview(makeSheetLabel(*notice_, body));
    }
    // The preview, as every sheet label, gives way to the buttons where room is short.
    view.addSubview(makeSheetLabel(previewOf(*shared_), body));
    auto row = makeButtonRow();
    const auto self = sharedAs<UIActivityViewController>();
    for (const auto& activity : availableActivities()) {
        // Copied for the closure, because the list being looped over is a temporary that is gone
        // when the button is tapped.
        const UIActivityType type = activity.type;
        row->addSubview(makeSheetButton<UIActivityViewController>(
            activity.title, self,
            [type](UIActivityViewController& sheet) { sheet.performActivity(type); }));
    }
    row->addSubview(makeSheetButton<UIActivityViewController>(
        "Cancel", self, [](UIActivityViewController& sheet) { sheet.cancel(); }));
    view.addSubview(row);
}

void UIActivityViewController::addPathViews(UIView& view) {
    view.addSubview(makeSheetLabel("Save to a file",
                                   UIFont::preferredFontForTextStyle(UIFontTextStyleHeadline)));
    // The same field object goes back in at each rebuild; callers give it the focus again
    // afterwards.
    view.addSubview(pathField_);
    if (notice_) {
        view.addSubview(
            makeSheetLabel(*notice_, UIFont::preferredFontForTextStyle(UIFontTextStyleBody)));
    }
    auto row = makeButtonRow();
    const auto self = sharedAs<UIActivityViewController>();
    row->addSubview(makeSheetButton<UIActivityViewController>(
        "Save", self, [](UIActivityViewController& sheet) { sheet.save(); }));
    row->addSubview(makeSheetButton<UIActivityViewController>(
        "Cancel", self, [](UIActivityViewController& sheet) { sheet.cancel(); }));
    view.addSubview(row);
}

void UIActivityViewController::addReplaceViews(UIView& view) {
    const bool link = inTheWay_.isSymbolicLink;
    view.addSubview(makeSheetLabel(link ? "Replace the symbolic link?" : "Replace the file?",
                                   UIFont::preferredFontForTextStyle(UIFontTextStyleHeadline)));
    view.addSubview(makeSheetLabel(
        inTheWay_.path + (link ? " is a symbolic link; the link itself is replaced, not what it "
                                 "points to."
                               : " already exists."),
        UIFont::preferredFontForTextStyle(UIFontTextStyleBody)));
    // Cancel comes first, so the choice that keeps the file is the one at hand.
    auto row = makeButtonRow();
    const auto self = sharedAs<UIActivityViewController>();
    row->addSubview(makeSheetButton<UIActivityViewController>(
        "Cancel", self, [](UIActivityViewController& sheet) { sheet.cancel(); }));
    row->addSubview(makeSheetButton<UIActivityViewController>(
        "Replace", self, [](UIActivityViewController& sheet) { sheet.replace(); }));
    view.addSubview(row);
}

void UIActivityViewController::addSavingViews(UIView& view) {
    view.addSubview(makeSheetLabel("Save to a file",
                                   UIFont::preferredFontForTextStyle(UIFontTextStyleHeadline)));
    auto busy = std::make_shared<UIActivityIndicatorView>();
    busy->startAnimating();
    view.addSubview(busy);
    auto progress =
        makeSheetLabel("Saving…", UIFont::preferredFontForTextStyle(UIFontTextStyleBody));
    // Held weakly: the view owns the label, and once a rebuild drops it, progress updates find
    // nothing to write to.
    progressLabel_ = progress;
    view.addSubview(progress);
    auto row = makeButtonRow();
    row->addSubview(makeSheetButton<UIActivityViewController>(
        "Cancel", sharedAs<UIActivityViewController>(),
        [](UIActivityViewController& sheet) { sheet.cancel(); }));
    view.addSubview(row);
}

} // namespace quorvex
