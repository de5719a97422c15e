#pragma once

#include "engine/number.hpp"
#include "platform/ns_bundle.hpp"
#include "platform/ns_user_activity.hpp"
#include "platform/ui_activity_indicator_view.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_color.hpp"
#include "platform/ui_picker_view.hpp"
#include "platform/ui_view_controller.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {

// Randomize: a wheel of digit counts (1 to 20) and one button. A tap, or a start from a quick
// action or the continued activity (randomizeFromShortcut, with a random count of 1 to 10),
// searches a prime of that many digits on its own "download" queue and presents it on
// RandomResultsViewController, replacing an earlier random result that is still shown. While
// loaded, the screen advertises the "Create Random Prime" activity.
class RandomViewController : public UIViewController,
                             public UIPickerViewDataSource,
                             public UIPickerViewDelegate {
public:
    RandomViewController(std::optional<std::string> nibName,
                         const NSBundle* bundle);        // initWithNibName:bundle:
    explicit RandomViewController(const NSCoder& coder); // initWithCoder:

    // Outlets from the interface file.
    std::weak_ptr<UIActivityIndicatorView> activityIndicator;
    std::weak_ptr<UIButton> randomizeButton;
    std::weak_ptr<UIPickerView> myPickerView;

    // The digit counts of the wheel's rows: 1 to 20.
    const std::vector<NSInteger> pickerDataSource;
    const UIColor myThemeColor;

    // Selects 3 digits and makes the activity current.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The button's action: busy, then a search for the selected row.
    void randomTapped();
    // A search with a random digit count of 1 to 10, whose result is presented without
    // animation.
    void randomizeFromShortcut();

    NSInteger numberOfComponentsInPickerView(UIPickerView& picker) override;
    NSInteger pickerViewNumberOfRowsInComponent(UIPickerView& picker, NSInteger component) override;
    // "1 digit", "2 digits" ... "20 digits".
    std::optional<std::string> pickerViewTitleForRowForComponent(UIPickerView& picker,
                                                                 NSInteger row,
                                                                 NSInteger component) override;

private:
    // Reads the selected row now and searches for it.
    void startRandomGeneration();
    // Searches a prime with the row's digit count on a new "download" queue, then shows it.
    void generate(NSInteger row, bool fromShortcut);
    void showResult(Number prime, NSInteger digitCount, bool fromShortcut);
    // Enqueues a block that applies the busy (or idle) state: idle timer, button, spinner,
    // wheel, in that order.
    void setBusy(bool busy);
    void applyBusyState(bool busy);
};

// The activity the voice shortcut and the system's suggestions continue: "Create Random Prime",
// of the type the bundle identifier followed by ".makeRandomShortcut".
std::shared_ptr<NSUserActivity> makeRandomShortcutActivity();

// The type of that activity.
std::string randomShortcutActivityType();

} // namespace quorvex
