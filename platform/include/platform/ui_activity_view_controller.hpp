#pragma once

#include "platform/ui_bar_button_item.hpp"
#include "platform/ui_view_controller.hpp"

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
// (the file-saving service) and, when mail can be sent, Mail (the mail service). Choosing an
// activity or cancelling dismisses the sheet; the completion then reports the outcome, with an
// error when the service failed.
class UIActivityViewController : public UIViewController {
public:
    UIActivityViewController(std::vector<std::string> activityItems,
                             std::vector<std::shared_ptr<NSObject>> applicationActivities);

    const std::vector<std::string>& activityItems() const { return items_; }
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

    struct Activity {
        UIActivityType type;
        std::string title; // "Copy", "Save to a file", "Mail"
    };
    std::vector<Activity> availableActivities() const;

    // The user's choice. Answers false for an activity the sheet does not offer.
    bool performActivity(const UIActivityType& type);
    bool performActivityWithTitle(const std::string& title);
    void cancel();

    // The joined text that an activity hands on (items separated by a line feed).
    std::string sharedText() const;

    void loadView() override;

private:
    std::optional<NSError> runActivity(const UIActivityType& type) const;
    void finish(std::optional<UIActivityType> type, bool completed, std::optional<NSError> error);

    std::vector<std::string> items_;
    std::shared_ptr<UIPopoverPresentationController> popover_;
    CompletionWithItemsHandler completion_;
};

} // namespace quorvex
