/*
 * Finds the prime after or before a typed number and shows it together with that number. Both
 * screens follow the same path: the button starts the inherited action, a valid number reaches
 * run, a worker searches, and a block on the main queue shows the result. They differ in failure:
 * the next search can end without a prime and then raises an alert, while the previous search
 * falls back to 1.
 */
#include "screens/input/neighbour_view_controllers.hpp"

#include "engine/prime_search.hpp"
#include "look/make_alert.hpp"
#include "look/menu_item.hpp"
#include "screens/results/neighbour_results_view_controller.hpp"

namespace quorvex {

namespace {

constexpr const Feature& kNext = feature(MenuItem::next);
constexpr const char* kNextResultScreen = "NextResultsViewController";
constexpr const Feature& kPrevious = feature(MenuItem::previous);
constexpr const char* kPreviousResultScreen = "PreviousResultsViewController";

} // namespace

NextViewController::NextViewController(std::optional<std::string> nibName, const NSBundle* bundle)
    : SingleEntryViewController(std::move(nibName), bundle, kNext.color(), std::string(kNext.title),
                                EntryScreen::next) {}

NextViewController::NextViewController(const NSCoder& coder)
    : SingleEntryViewController(coder, kNext.color(), std::string(kNext.title), EntryScreen::next) {
}

void NextViewController::nextTapped() {
    startAction();
}

void NextViewController::run(Number number) {
    runInBackground([self = sharedAs<NextViewController>(), number]() mutable {
        // An empty result means that no next prime was found; it must be tested before it is read
        // in the block below.
        const std::optional<Number> prime = findNextPrime(number);
        // The screen moves on to the main queue, so its last reference is never dropped on
        // this worker.
        DispatchQueue::main().asyncBlock([self = std::move(self), number, prime] {
            if (prime) {
                self->showResult(number, *prime);
            } else {
                // presentEntryAlert also ends the busy state, and may be called directly because
                // this block runs on the main queue.
                self->presentEntryAlert(makeAlert(AlertReason::overLimit, number));
            }
        });
    });
}

void NextViewController::showResult(Number number, Number prime) {
    // The setup function captures two plain numbers and no pointer to this screen, so it does not
    // depend on the screen's lifetime.
    showResultScreen<NextResultsViewController>(kNextResultScreen,
                                                [number, prime](NextResultsViewController& screen) {
                                                    screen.originalNumber = number;
                                                    screen.nextPrime = prime;
                                                });
}

PreviousViewController::PreviousViewController(std::optional<std::string> nibName,
                                               const NSBundle* bundle)
    : SingleEntryViewController(std::move(nibName), bundle, kPrevious.color(),
                                std::string(kPrevious.title), EntryScreen::previous) {}

PreviousViewController::PreviousViewController(const NSCoder& coder)
    : SingleEntryViewController(coder, kPrevious.color(), std::string(kPrevious.title),
                                EntryScreen::previous) {}

void PreviousViewController::previousTapped() {
    startAction();
}

void PreviousViewController::run(Number number) {
    runInBackground([self = sharedAs<PreviousViewController>(), number]() mutable {
        // The range rule lets only 2 and above through, and every one has a previous prime.
        const Number prime = findPreviousPrime(number).value_or(1);
        // self is moved, not copied: the worker's block is left with a null pointer, so destroying
        // it cannot release the screen off the main thread.
        DispatchQueue::main().asyncBlock(
            [self = std::move(self), number, prime] { self->showResult(number, prime); });
    });
}

void PreviousViewController::showResult(Number number, Number prime) {
    showResultScreen<PreviousResultsViewController>(
        kPreviousResultScreen, [number, prime](PreviousResultsViewController& screen) {
            screen.originalNumber = number;
            screen.previousPrime = prime;
        });
}

} // namespace quorvex
