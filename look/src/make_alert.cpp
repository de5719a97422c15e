/*
 * Builds an alert from the text for a reason and a value, leaving presentation to the caller.
 */
#include "look/make_alert.hpp"

#include "platform/ns_notification_center.hpp"

namespace quorvex {

std::shared_ptr<UIAlertController> makeAlert(AlertReason reason, Number value) {
    const AlertText text = alertText(reason, value);
    auto alert = UIAlertController::alertControllerWithTitleMessagePreferredStyle(
        text.title, text.message, UIAlertControllerStyleAlert);
    alert->addAction(UIAlertAction::actionWithTitleStyleHandler(
        "OK", UIAlertActionStyleDefault, [](const std::shared_ptr<UIAlertAction>&) {
            // The handler captures nothing, so it depends on neither the alert nor the screen that
            // presented it.
            NSNotificationCenter::defaultCenter().postNotificationNameObjectUserInfo(
                kTryShowingKeyboard, nullptr, std::nullopt);
        }));
    return alert;
}

} // namespace quorvex
