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
    if (MFMailComposeViewController::canSendMail()) {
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
    if (!isOffered) {
        return false;
    }
    auto error = runActivity(type);
    const bool completed = !error;
    finish(type, completed, std::move(error));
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
    finish(std::nullopt, false, std::nullopt);
}

std::optional<NSError> UIActivityViewController::runActivity(const UIActivityType& type) const {
    const auto& services = platformServices();
    const std::string text = sharedText();
    if (type == UIActivityTypeCopyToPasteboard) {
        if (!services.pasteboard->setString(text)) {
            return activityError("The text could not be copied.");
        }
    } else if (type == UIActivityTypeSaveToFile) {
        if (!services.fileSaving->saveText(text)) {
            return activityError("The text could not be saved.");
        }
    } else if (type == UIActivityTypeMail) {
        if (!services.mail->sendMail(MailMessage{{}, std::string(), text})) {
            return activityError("The mail program could not be started.");
        }
    }
    return std::nullopt;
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
    auto view = makeSheetView();
    view->addSubview(
        makeSheetLabel(sharedText(), UIFont::preferredFontForTextStyle(UIFontTextStyleBody)));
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
    view->addSubview(row);
    setView(view);
}

} // namespace quorvex
