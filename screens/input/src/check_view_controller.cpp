/*
 * Tests the entered number for primality and passes the verdict to the result screen. A tap enters
 * the base class's startAction, which leads through validation to run with an accepted number.
 * From there the test goes to a background queue and its answer returns to the main queue, where
 * showResult fills the result screen.
 */
#include "screens/input/check_view_controller.hpp"

#include "look/menu_item.hpp"
#include "screens/results/check_results_view_controller.hpp"

namespace quorvex {

namespace {

constexpr const Feature& kFeature = feature(MenuItem::check);
constexpr const char* kResultScreen = "CheckResultsViewController";

} // namespace

CheckViewController::CheckViewController(std::optional<std::string> nibName, const NSBundle* bundle)
    : SingleEntryViewController(std::move(nibName), bundle, kFeature.color(),
                                std::string(kFeature.title), EntryScreen::check) {}

CheckViewController::CheckViewController(const NSCoder& coder)
    : SingleEntryViewController(coder, kFeature.color(), std::string(kFeature.title),
                                EntryScreen::check) {}

void CheckViewController::checkTapped() {
    startAction();
}

void CheckViewController::run(Number number) {
    // Preset to the full verdict for 2: prime, with no divisor to report. Other numbers get both
    // fields overwritten by the worker.
    Answer answer{number, true, 0};
    auto self = sharedAs<CheckViewController>();
    if (number == 2) {
        // The smallest prime needs no test and no queue.
        DispatchQueue::main().asyncBlock([self, answer] {
            self->setBusy(false);
            self->showResult(answer);
        });
        return;
    }
    // `mutable` lets the work update its own copy of the answer and truly move `self` onward; in a
    // const closure std::move would copy it, leaving a reference on the worker.
    runInBackground([self = std::move(self), answer]() mutable {
        // For 9 this yields isPrime false and isDivisibleBy 3.
        const PrimalityResult verdict = isPrimeWithDivisor(answer.number);
        answer.isPrime = verdict.isPrime;
        answer.isDivisibleBy = verdict.isDivisibleBy;
        // The screen moves on to the main queue, so its last reference is never dropped on
        // this worker.
        DispatchQueue::main().asyncBlock(
            [self = std::move(self), answer] { self->showResult(answer); });
    });
}

void CheckViewController::showResult(const Answer& answer) {
    // Capturing the answer by reference is enough, because the filling runs before
    // showResultScreen returns.
    showResultScreen<CheckResultsViewController>(kResultScreen,
                                                 [&answer](CheckResultsViewController& screen) {
                                                     screen.number = answer.number;
                                                     screen.isPrime = answer.isPrime;
                                                     screen.isDivisibleBy = answer.isDivisibleBy;
                                                 });
}

} // namespace quorvex
