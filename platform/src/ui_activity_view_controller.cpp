#include "platform/ui_activity_view_controller.hpp"

#include "platform/mf_mail_compose_view_controller.hpp"
#include "platform/services.hpp"
#include "sheet_views.hpp"

namespace quorvex {

namespace {

const std::string kActivityErrorDomain = "UIActivityErrorDomain";

NSError activityError(const std::string& what) {
    return NSError{kActivityErrorDomain, 1, what};
}

} // namespace

UIActivityViewController::UIActivityViewController(
    std::vector<std::string> activityItems,
    std::vector<std::shared_ptr<NSObject>> /*applicationActivities*/)
    : items_(std::move(activityItems)),
      popover_(std::make_shared<UIPopoverPresentationController>()) {}

std::vector<UIActivityViewController::Activity>
UIActivityViewController::availableActivities() const {
    std::vector<Activity> activities{{UIActivityTypeCopyToPasteboard, "Copy"},
                                     {UIActivityTypeSaveToFile, "Save to a file"}};
    if (!mailMissing_ && MFMailComposeViewController::canSendMail()) {
        activities.push_back({UIActivityTypeMail, "Mail"});
    }
    return activities;
}

std::string UIActivityViewController::sharedText() const {
    std::string text;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        text += (i == 0 ? "" : "\n") + items_[i];
    }
    return text;
}

bool UIActivityViewController::performActivity(const UIActivityType& type) {
    const auto offered = availableActivities();
    const bool isOffered =
        std::any_of(offered.begin(), offered.end(),
                    [&](const Activity& activity) { return activity.type == type; });
    if (!isOffered || stage_ != Stage::choosingActivity) {
        return false;
    }
    if (type == UIActivityTypeCopyToPasteboard) {
        copyText();
    } else if (type == UIActivityTypeMail) {
        sendMail();
    } else if (type == UIActivityTypeSaveToFile) {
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
        finish(std::nullopt, false, std::nullopt);
        break;
    case Stage::namingFile:
        showStage(Stage::choosingActivity);
        break;
    case Stage::confirmingReplace:
        showStage(Stage::namingFile);
        pathField_->becomeFirstResponder();
        break;
    }
}

void UIActivityViewController::save() {
    if (stage_ == Stage::namingFile) {
        writeFile(false);
    }
}

void UIActivityViewController::replace() {
    if (stage_ == Stage::confirmingReplace) {
        writeFile(true);
    }
}

bool UIActivityViewController::textFieldShouldReturn(UITextField& /*field*/) {
    save();
    return false;
}

void UIActivityViewController::copyText() {
    const bool copied = platformServices().pasteboard->setString(sharedText());
    finish(UIActivityTypeCopyToPasteboard, copied,
           copied ? std::nullopt : std::optional(activityError("The text could not be copied.")));
}

void UIActivityViewController::sendMail() {
    const MailSending sending =
        platformServices().mail->sendMail(MailMessage{{}, std::string(), sharedText()});
    switch (sending.outcome) {
    case MailSending::sent:
        finish(UIActivityTypeMail, true, std::nullopt);
        break;
    case MailSending::noMailProgram:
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
    FileSaving saving =
        platformServices().fileSaving->saveText(sharedText(), path, replaceExisting);
    switch (saving.outcome) {
    case FileSaving::saved:
        finish(UIActivityTypeSaveToFile, true, std::nullopt);
        break;
    case FileSaving::exists:
        inTheWay_ = std::move(saving);
        showStage(Stage::confirmingReplace);
        break;
    case FileSaving::failed:
        showStage(Stage::namingFile, saving.problem);
        pathField_->becomeFirstResponder();
        break;
    }
}

void UIActivityViewController::showStage(Stage stage, std::optional<std::string> notice) {
    stage_ = stage;
    notice_ = std::move(notice);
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
    auto report = [handler = completion_, type = std::move(type), completed,
                   error = std::move(error)] {
        if (handler) {
            handler(type, completed, {}, error);
        }
    };
    if (presentingViewController()) {
        dismissViewControllerAnimatedCompletion(true, report);
    } else {
        report();
    }
}

void UIActivityViewController::loadView() {
    setView(makeSheetView());
    rebuildView();
}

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
    }
}

void UIActivityViewController::addActivityViews(UIView& view) {
    const auto body = UIFont::preferredFontForTextStyle(UIFontTextStyleBody);
    if (notice_) {
        view.addSubview(makeSheetLabel(*notice_, body));
    }
    view.addSubview(makeSheetLabel(sharedText(), body));
    auto row = makeButtonRow();
    const auto self = sharedAs<UIActivityViewController>();
    for (const auto& activity : availableActivities()) {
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

} // namespace quorvex
