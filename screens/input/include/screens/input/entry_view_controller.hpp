#pragma once

#include "engine/number.hpp"
#include "entry/alert_reason.hpp"
#include "look/interface_settings.hpp"
#include "platform/dispatch_queue.hpp"
#include "platform/ns_bundle.hpp"
#include "platform/ui_activity_indicator_view.hpp"
#include "platform/ui_alert_controller.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_color.hpp"
#include "platform/ui_navigation_controller.hpp"
#include "platform/ui_text_field.hpp"
#include "platform/ui_view_controller.hpp"
#include "screens/input/work_queue.hpp"
#include "screens/results/main_interface_screen.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {

// What every text-entry screen does: its keyboard comes up by itself and comes back when an
// alert or a result screen closes ("tryShowingKeyboard"); it takes its accent colour; the
// button and the return key start one action that makes the screen busy, validates the entry
// (one alert on failure), runs the work on a new serial "download" queue and hands the answer
// to a result screen on the main queue, unless the user has left or something is presented.
// The busy state is always applied by a block enqueued on the main queue, and always cleared.
//
// A screen states its values (colour, title, fields, range rule) and its work; screens that
// depart from the pattern (validation inside the tap, two fields) override that one step.
class EntryViewController : public UIViewController, public UITextFieldDelegate {
public:
    // Outlets from the interface file: the busy spinner and the button that starts the action.
    std::weak_ptr<UIActivityIndicatorView> activityIndicator;
    std::weak_ptr<UIButton> actionButton;

    // The screen's accent colour, set when the screen is created.
    const UIColor myThemeColor;

    // Registers for "tryShowingKeyboard" for as long as the screen exists.
    void viewDidLoad() override;
    // Colour, field delegation and the navigation title.
    void viewWillAppear(bool animated) override;
    // "tryShowingKeyboard": the keyboard rule.
    void showKeyboard();
    // The return key starts the action, as the button does.
    bool textFieldShouldReturn(UITextField& field) override;

protected:
    EntryViewController(std::optional<std::string> nibName, const NSBundle* bundle,
                        UIColor themeColor, std::string title);
    EntryViewController(const NSCoder& coder, UIColor themeColor, std::string title);

    // The screen's values.
    // The entry fields, top to bottom; they take this screen as delegate and share its busy
    // state.
    virtual std::vector<std::shared_ptr<UITextField>> entryFields() const = 0;
    // Raises the keyboard in the right field, unless something is presented.
    virtual void applyKeyboardRule() = 0;
    // Reads and checks the entry, then runs the work or enqueues the alert.
    virtual void validateAndRun() = 0;

    // The action of the button and the return key: busy first, then validateAndRun, both
    // through the main queue.
    virtual void startAction();

    // Enqueues a block that applies the busy (or idle) state: idle timer, button, fields,
    // spinner, in that order.
    void setBusy(bool busy);
    // Lays out the alert, clears the busy state and presents the alert over this screen.
    void presentEntryAlert(const std::shared_ptr<UIAlertController>& alert);
    // presentEntryAlert with the catalogue's alert, on a later turn of the main queue. Any
    // thread: the work uses it for an answer that is an alert.
    void enqueueEntryAlert(AlertReason reason, Number value = 0);

    // Whether this screen is the top of its navigation stack (the user has not gone back).
    bool isTopOfNavigationStack() const;
    // Hands an answer to the result screen `identifier`: `fill` sets its inputs. The answer is
    // dropped when the user has left this screen or something is presented over it; the busy
    // state is cleared on every path, right after the result screen is presented.
    template <class Screen, class Fill>
    void showResultScreen(const std::string& identifier, Fill fill) {
        if (!isTopOfNavigationStack() || presentedViewController()) {
            setBusy(false);
            return;
        }
        const auto screen = instantiateFromMainInterface<Screen>(identifier);
        if (screen) {
            fill(*screen);
        }
        presentResultScreen(screen);
    }

private:
    void applyBusyState(bool busy);
    // Enqueues: clear the busy state, then present the screen (when there is one).
    void presentResultScreen(const std::shared_ptr<UIViewController>& screen);

    const std::string navigationTitle_;
};

} // namespace quorvex
