#pragma once

#include "platform/ui_view_controller.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {

enum UIAlertControllerStyle {
    UIAlertControllerStyleActionSheet = 0,
    UIAlertControllerStyleAlert = 1
};
enum UIAlertActionStyle {
    UIAlertActionStyleDefault = 0,
    UIAlertActionStyleCancel = 1,
    UIAlertActionStyleDestructive = 2
};

class UIAlertAction : public NSObject {
public:
    using Handler = std::function<void(const std::shared_ptr<UIAlertAction>&)>;

    UIAlertAction(std::optional<std::string> title, UIAlertActionStyle style, Handler handler);
    static std::shared_ptr<UIAlertAction>
    actionWithTitleStyleHandler(std::optional<std::string> title, UIAlertActionStyle style,
                                Handler handler);

    const std::optional<std::string>& title() const { return title_; }
    UIAlertActionStyle style() const { return style_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool hasHandler() const { return static_cast<bool>(handler_); }

private:
    friend class UIAlertController;
    std::optional<std::string> title_;
    UIAlertActionStyle style_;
    bool enabled_ = true;
    Handler handler_;
};

// A modal alert: title, message and buttons. Choosing a button dismisses the alert, then runs
// that action's handler. Its view holds a title label, a message label and one button per
// action (drawn in the tint that views inside alert controllers get).
class UIAlertController : public UIViewController {
public:
    UIAlertController(std::optional<std::string> title, std::optional<std::string> message,
                      UIAlertControllerStyle style);
    static std::shared_ptr<UIAlertController>
    alertControllerWithTitleMessagePreferredStyle(std::optional<std::string> title,
                                                  std::optional<std::string> message,
                                                  UIAlertControllerStyle style);

    std::optional<std::string> message() const { return message_; }
    void setMessage(std::optional<std::string> message);
    UIAlertControllerStyle preferredStyle() const { return style_; }
    void addAction(const std::shared_ptr<UIAlertAction>& action);
    const std::vector<std::shared_ptr<UIAlertAction>>& actions() const { return actions_; }

    // The user's choice: dismisses the alert (animated), then runs the handler. An action not
    // of this alert, or disabled, is refused (false). Not presented: the handler runs at once.
    bool chooseAction(const std::shared_ptr<UIAlertAction>& action);
    bool chooseActionWithTitle(const std::string& title);

    void loadView() override;

private:
    void rebuildButtons();

    std::optional<std::string> message_;
    UIAlertControllerStyle style_;
    std::vector<std::shared_ptr<UIAlertAction>> actions_;
};

} // namespace quorvex
