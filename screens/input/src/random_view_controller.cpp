/*
 * Draws a random prime with a chosen number of digits and presents it. The count comes from the
 * picker when the button is tapped, or from a random row when a shortcut starts the draw; both
 * ways meet in generate, which searches on a worker and returns to showResult on the main queue.
 * showResult drops the prime if the screen is no longer on top, and otherwise takes down an older
 * result before presenting the new one. Rows and digit counts are linked through pickerDataSource.
 */
#include "screens/input/random_view_controller.hpp"

#include "engine/random_prime.hpp"
#include "look/app_settings.hpp"
#include "look/menu_item.hpp"
#include "look/theme.hpp"
#include "platform/dispatch_queue.hpp"
#include "platform/ui_application.hpp"
#include "platform/ui_navigation_controller.hpp"
#include "screens/input/work_queue.hpp"
#include "screens/results/main_interface_screen.hpp"
#include "screens/results/random_results_view_controller.hpp"

namespace quorvex {

namespace {

constexpr const Feature& kFeature = feature(MenuItem::randomize);
constexpr const char* kButtonTitle = "Create Random Prime";
constexpr const char* kResultScreen = "RandomResultsViewController";
constexpr const char* kActivityTitle = "Create Random Prime";
constexpr const char* kActivityTypeSuffix = ".makeRandomShortcut";

constexpr NSInteger kLargestDigitCount = 20;
// A new screen shows 3 digits.
constexpr NSInteger kStartRow = 2;
// A shortcut draws rows 0 to 9: 1 to 10 digits, quick to find.
constexpr Number kLastShortcutRow = 9;

// Row r holds r + 1, so row 0 stands for 1 digit, row 2 for 3 and row 19 for 20.
std::vector<NSInteger> digitCounts() {
    std::vector<NSInteger> counts;
    for (NSInteger count = 1; count <= kLargestDigitCount; ++count) {
        counts.push_back(count);
    }
    return counts;
}

std::string resultTitle(NSInteger digitCount) {
    return "Your " + std::to_string(digitCount) + "-digit Random Prime";
}

} // namespace

RandomViewController::RandomViewController(std::optional<std::string> nibName,
                                           const NSBundle* bundle)
    : UIViewController(std::move(nibName), bundle), pickerDataSource(digitCounts()),
      myThemeColor(kFeature.color()) {}

RandomViewController::RandomViewController(const NSCoder& coder)
    : UIViewController(coder), pickerDataSource(digitCounts()), myThemeColor(kFeature.color()) {}

void RandomViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    if (isScreenshotMode()) {
        UIView::setAnimationsEnabled(false);
    }
    if (const auto picker = myPickerView.lock()) {
        picker->selectRowInComponentAnimated(kStartRow, 0, true);
    }
    // The activity offers this action to the system's search and suggestions.
    const auto activity = makeRandomShortcutActivity();
    view()->setUserActivity(activity);
    activity->becomeCurrent();
}

void RandomViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    applyTheme(*this, myThemeColor);
    if (const auto button = randomizeButton.lock()) {
        setButtonTitle(kButtonTitle, *button);
    }
    navigationItem()->setTitle(std::string(kFeature.title));
}

void RandomViewController::randomTapped() {
    setBusy(true);
    startRandomGeneration();
}

void RandomViewController::startRandomGeneration() {
    const auto picker = myPickerView.lock();
    // Without a picker the start row is used, which gives 3 digits.
    generate(picker ? picker->selectedRowInComponent(0) : kStartRow, false);
}

// The row is drawn once and passed to both the picker and generate. Reading it back from the
// picker would be too early, as the block that turns the wheel may not have run yet.
void RandomViewController::randomizeFromShortcut() {
    const auto row = static_cast<NSInteger>(uniformRandom(0, kLastShortcutRow));
    DispatchQueue::main().asyncBlock([self = sharedAs<RandomViewController>(), row] {
        self->setBusy(true);
        if (const auto picker = self->myPickerView.lock()) {
            picker->selectRowInComponentAnimated(row, 0, true);
        }
    });
    generate(row, true);
}

void RandomViewController::generate(NSInteger row, bool fromShortcut) {
    // The lookup happens before the work is handed over, so the worker does not touch
    // pickerDataSource. at throws std::out_of_range for a bad row; -1 becomes a huge index and is
    // refused too.
    const NSInteger digitCount = pickerDataSource.at(static_cast<std::size_t>(row));
    runInBackground([self = sharedAs<RandomViewController>(), digitCount, fromShortcut]() mutable {
        const Number prime = randomPrime(static_cast<int>(digitCount));
        // The screen moves on to the main queue, so its last reference is never dropped on
        // this worker.
        DispatchQueue::main().asyncBlock([self = std::move(self), prime, digitCount, fromShortcut] {
            self->showResult(prime, digitCount, fromShortcut);
        });
    });
}

void RandomViewController::showResult(Number prime, NSInteger digitCount, bool fromShortcut) {
    const auto navigation = navigationController();
    // The screen may have been left while the worker was searching, so its place is checked now
    // and not at the start.
    if (!navigation || navigation->topViewController().get() != this) {
        // The user has gone back: the prime is dropped.
        setBusy(false);
        return;
    }
    const auto self = sharedAs<RandomViewController>();
    if (std::dynamic_pointer_cast<RandomResultsViewController>(presentedViewController())) {
        // A newer result replaces the one still shown.
        dismissViewControllerAnimatedCompletion(false, [self] {
            if (self->presentedViewController()) {
                self->setBusy(false);
            }
        });
    }
    const auto result = instantiateFromMainInterface<RandomResultsViewController>(kResultScreen);
    if (result) {
        result->myNumber = prime;
        result->myTitle = resultTitle(digitCount);
    }
    // Presenting waits in the completion of the dismissal, because a controller can present just
    // one screen at a time. The captures keep the screen, the navigation controller and the result
    // alive until then.
    DispatchQueue::main().asyncBlock([self, navigation, result, fromShortcut] {
        self->dismissViewControllerAnimatedCompletion(
            false, [self, navigation, result, fromShortcut] {
                if (!result) {
                    return;
                }
                // A shortcut result is presented by the navigation controller and appears at once;
                // a tapped one is presented by this screen with animation.
                if (fromShortcut) {
                    navigation->presentViewControllerAnimatedCompletion(result, false, nullptr);
                } else {
                    self->presentViewControllerAnimatedCompletion(result, true, nullptr);
                }
            });
        // Outside the completion, so the controls unlock even when no result screen could be made.
        self->setBusy(false);
    });
}

void RandomViewController::setBusy(bool busy) {
    DispatchQueue::main().asyncBlock(
        [self = sharedAs<RandomViewController>(), busy] { self->applyBusyState(busy); });
}

void RandomViewController::applyBusyState(bool busy) {
    // The display must not sleep during a long search.
    UIApplication::sharedApplication().setIdleTimerDisabled(busy);
    if (const auto button = randomizeButton.lock()) {
        button->setEnabled(!busy);
    }
    if (const auto spinner = activityIndicator.lock()) {
        if (busy) {
            spinner->startAnimating();
        } else {
            spinner->stopAnimating();
        }
    }
    if (const auto picker = myPickerView.lock()) {
        // Blocking touches keeps the shown row equal to the digit count being searched for.
        picker->setUserInteractionEnabled(!busy);
    }
}

NSInteger RandomViewController::numberOfComponentsInPickerView(UIPickerView& /*picker*/) {
    return 1;
}

NSInteger RandomViewController::pickerViewNumberOfRowsInComponent(UIPickerView& /*picker*/,
                                                                  NSInteger /*component*/) {
    // Taken from the table, so the wheel offers no row that generate cannot look up.
    return static_cast<NSInteger>(pickerDataSource.size());
}

std::optional<std::string>
RandomViewController::pickerViewTitleForRowForComponent(UIPickerView& /*picker*/, NSInteger row,
                                                        NSInteger /*component*/) {
    // A row outside the table has no title. Negative rows are turned away before the cast to an
    // unsigned type.
    if (row < 0 || static_cast<std::size_t>(row) >= pickerDataSource.size()) {
        return std::nullopt;
    }
    const std::string count = std::to_string(pickerDataSource[static_cast<std::size_t>(row)]);
    // Row 0 reads "1 digit" and row 1 reads "2 digits". The test relies on the table starting at
    // 1.
    return count + (row == 0 ? " digit" : " digits");
}

// Built in one place, so the activity's type and its persistent identifier stay equal.
std::string randomShortcutActivityType() {
    return std::string(kBundleIdentifier) + kActivityTypeSuffix;
}

std::shared_ptr<NSUserActivity> makeRandomShortcutActivity() {
    auto activity = std::make_shared<NSUserActivity>(randomShortcutActivityType());
    activity->setTitle(kActivityTitle);
    activity->setEligibleForSearch(true);
    activity->setEligibleForPrediction(true);
    activity->setPersistentIdentifier(randomShortcutActivityType());
    activity->setSuggestedInvocationPhrase(kActivityTitle);
    return activity;
}

} // namespace quorvex
