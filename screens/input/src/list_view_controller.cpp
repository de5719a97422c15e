/*
 * Takes two typed numbers, lists the primes between them on a worker queue and presents them on
 * the result screen. A tap, or the return key in the second field, validates at once; a bad entry
 * leads to an alert, a good one to run. The work gets the range and a stop token by value, and its
 * outcome comes back as one block on the main queue, where arrayOfInts and the views are touched.
 * Leaving the navigation stack or ending the application requests a stop through leaving_, and a
 * stopped list is discarded.
 */
#include "screens/input/list_view_controller.hpp"

#include "engine/prime_range.hpp"
#include "look/make_alert.hpp"
#include "look/menu_item.hpp"
#include "look/notification_center.hpp"
#include "platform/ui_application.hpp"
#include "screens/results/list_results_view_controller.hpp"

namespace quorvex {

namespace {

constexpr const Feature& kFeature = feature(MenuItem::list);
constexpr const char* kResultScreen = "ListResultsViewController";

// The view points into the caller's string, which has to outlive it; validateAndRun keeps both
// texts in locals for that. An absent text stays absent rather than becoming empty.
std::optional<std::string_view> viewOf(const std::optional<std::string>& text) {
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

} // namespace

ListViewController::ListViewController(std::optional<std::string> nibName, const NSBundle* bundle)
    : EntryViewController(std::move(nibName), bundle, kFeature.color(),
                          std::string(kFeature.title)) {}

ListViewController::ListViewController(const NSCoder& coder)
    : EntryViewController(coder, kFeature.color(), std::string(kFeature.title)) {}

void ListViewController::viewDidLoad() {
    EntryViewController::viewDidLoad();
    notificationCenter().addObserverSelectorNameObject(
        sharedAs<ListViewController>(), &ListViewController::applicationWillTerminate,
        UIApplicationWillTerminateNotification, nullptr);
}

void ListViewController::applicationWillTerminate() {
    leaving_.request_stop();
}

void ListViewController::viewWillAppear(bool animated) {
    // Drops a list that showResult left behind when the screen was no longer on top.
    arrayOfInts.clear();
    EntryViewController::viewWillAppear(animated);
}

void ListViewController::viewDidAppear(bool animated) {
    EntryViewController::viewDidAppear(animated);
    applyKeyboardRule();
}

void ListViewController::viewDidDisappear(bool animated) {
    EntryViewController::viewDidDisappear(animated);
    // Disappearing alone is not enough: while the screen still has a navigation controller it may
    // just be covered, and the run goes on.
    if (!navigationController()) {
        leaving_.request_stop();
    }
}

bool ListViewController::textFieldShouldReturn(UITextField& field) {
    const auto first = firstTextField.lock();
    const auto second = secondTextField.lock();
    if (&field == first.get()) {
        if (second) {
            second->becomeFirstResponder();
        }
        return true;
    }
    // A match also proves that second is not null, as the address of field never is.
    if (&field == second.get()) {
        second->resignFirstResponder();
        startAction();
        return true;
    }
    return false;
}

void ListViewController::listTapped() {
    startAction();
}

void ListViewController::previousTextField() {
    if (const auto field = firstTextField.lock()) {
        field->becomeFirstResponder();
    }
}

void ListViewController::nextTextField() {
    if (const auto field = secondTextField.lock()) {
        field->becomeFirstResponder();
    }
}

std::vector<std::shared_ptr<UITextField>> ListViewController::entryFields() const {
    std::vector<std::shared_ptr<UITextField>> fields;
    for (const auto& field : {firstTextField.lock(), secondTextField.lock()}) {
        if (field) {
            fields.push_back(field);
        }
    }
    return fields;
}

void ListViewController::applyKeyboardRule() {
    // Returning before fieldAfterAlert_ is read keeps the remembered field until the alert has
    // closed.
    if (presentedViewController()) {
        return;
    }
    const auto second = secondTextField.lock();
    if (const auto atFault = fieldAfterAlert_.lock()) {
        // The remembered field is used once; later calls fall back to the normal rule.
        fieldAfterAlert_.reset();
        atFault->becomeFirstResponder();
        return;
    }
    if (second && second->isFirstResponder()) {
        return;
    }
    if (const auto first = firstTextField.lock()) {
        first->becomeFirstResponder();
    }
}

void ListViewController::startAction() {
    // setBusy only enqueues, so the entry is read before the busy state reaches the fields. An
    // alert or answer is enqueued later, so it clears the busy state after it was set.
    setBusy(true);
    validateAndRun();
}

std::shared_ptr<UITextField> ListViewController::fieldAtFault(EntryField field) const {
    switch (field) {
    case EntryField::first:
        return firstTextField.lock();
    case EntryField::second:
        return secondTextField.lock();
    case EntryField::none:
        break;
    }
    // The cursor stays where it was.
    for (const auto& candidate : entryFields()) {
        if (candidate->isFirstResponder()) {
            return candidate;
        }
    }
    // With the cursor in neither field nothing is remembered, and applyKeyboardRule picks the
    // first field.
    return nullptr;
}

void ListViewController::validateAndRun() {
    const auto first = firstTextField.lock();
    const auto second = secondTextField.lock();
    const std::optional<std::string> firstText = first ? first->text() : std::nullopt;
    const std::optional<std::string> secondText = second ? second->text() : std::nullopt;
    const ListEntryResult entry = parseListEntry(viewOf(firstText), viewOf(secondText));
    if (entry.ok()) {
        run(orderRange(entry.pair()));
        return;
    }
    const ListEntryFailure failure = entry.failure();
    DispatchQueue::main().asyncBlock([self = sharedAs<ListViewController>(), failure] {
        // The alert takes the keyboard while it is up; the field at fault gets the cursor once
        // it has closed.
        self->fieldAfterAlert_ = self->fieldAtFault(failure.focus);
        self->presentEntryAlert(makeAlert(failure.reason, 0));
    });
}

void ListViewController::run(PrimeRange range) {
    runInBackground([self = sharedAs<ListViewController>(), range,
                     leaving = leaving_.get_token()]() mutable {
        // Stays empty when the search throws for too many primes, which differs from finding none:
        // 24 to 28 gives an empty list that is still handed on.
        std::optional<std::vector<Number>> primes;
        std::uint64_t approximateCount = 0;
        try {
            primes = primesInRange(range.lower, range.upper, leaving);
        } catch (const TooManyPrimesError& error) {
            approximateCount = error.approximateCount();
        }
        // The list moves on to the main queue with the screen: never copied, and the screen
        // is never released on this worker.
        const bool stopped = leaving.stop_requested();
        DispatchQueue::main().asyncBlock([self = std::move(self), range, approximateCount,
                                          primes = std::move(primes), stopped]() mutable {
            // The flag was read when the search ended; a departure after that is caught by
            // isTopOfNavigationStack in showResult.
            if (stopped) {
                // A stopped list is partial: it is never shown.
                self->setBusy(false);
                return;
            }
            if (!primes) {
                self->presentEntryAlert(makeAlert(AlertReason::tooManyPrimes, approximateCount));
                return;
            }
            self->arrayOfInts = std::move(*primes);
            self->showResult(range);
        });
    });
}

void ListViewController::showResult(PrimeRange range) {
    // Comes first so that the early returns below also end the busy state.
    setBusy(false);
    if (!isTopOfNavigationStack()) {
        return;
    }
    const auto screen = instantiateFromMainInterface<ListResultsViewController>(kResultScreen);
    if (screen) {
        screen->source = std::move(arrayOfInts);
    }
    // A moved-from vector has no guaranteed content, and without a screen the list was not moved
    // at all; clearing covers both.
    arrayOfInts.clear();
    if (!screen) {
        return;
    }
    screen->rangeFrom = range.lower;
    screen->rangeTo = range.upper;
    screen->myThemeColor = myThemeColor;
    presentViewControllerAnimatedCompletion(screen, true, nullptr);
}

} // namespace quorvex
