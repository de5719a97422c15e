/*
 * Splits a typed number into prime factors on a background queue and hands them to a result
 * screen. The validated number reaches run, the worker computes the list, and a block on the main
 * queue stores it in arrayOfInts, ends the busy state and opens the results. arrayOfInts is a
 * stopover between that block and the result screen, and the worker does not touch it.
 */
#include "screens/input/factorize_view_controller.hpp"

#include "engine/factorization.hpp"
#include "look/menu_item.hpp"
#include "screens/results/factorize_results_view_controller.hpp"

namespace quorvex {

namespace {

constexpr const Feature& kFeature = feature(MenuItem::factorize);
constexpr const char* kResultScreen = "FactorizeResultsViewController";

} // namespace

FactorizeViewController::FactorizeViewController(std::optional<std::string> nibName,
                                                 const NSBundle* bundle)
    : SingleEntryViewController(std::move(nibName), bundle, kFeature.color(),
                                std::string(kFeature.title), EntryScreen::factorize) {}

FactorizeViewController::FactorizeViewController(const NSCoder& coder)
    : SingleEntryViewController(coder, kFeature.color(), std::string(kFeature.title),
                                EntryScreen::factorize) {}

void FactorizeViewController::viewWillAppear(bool animated) {
    arrayOfInts.clear();
    SingleEntryViewController::viewWillAppear(animated);
}

void FactorizeViewController::factorizeTapped() {
    startAction();
}

// Validation runs within this call, before the posted busy change. A refused entry posts its alert
// after that change, so the order is still lock, alert, unlock.
void FactorizeViewController::startAction() {
    setBusy(true);
    validateAndRun();
}

void FactorizeViewController::run(Number number) {
    runInBackground([self = sharedAs<FactorizeViewController>(), number]() mutable {
        // 1 has no prime factors; it is shown as itself.
        std::vector<Number> factors = number == 1 ? std::vector<Number>{1} : primeFactors(number);
        // The screen moves on to the main queue, so its last reference is never dropped on
        // this worker.
        DispatchQueue::main().asyncBlock(
            [self = std::move(self), factors = std::move(factors), number]() mutable {
                self->arrayOfInts = std::move(factors);
                self->setBusy(false);
                self->showResult(number);
            });
    });
}

void FactorizeViewController::showResult(Number number) {
    showResultScreen<FactorizeResultsViewController>(
        kResultScreen, [this, number](FactorizeResultsViewController& screen) {
            screen.number = number;
            screen.sourceRaw = std::move(arrayOfInts);
            // A moved-from vector has no promised content, so it is emptied explicitly.
            arrayOfInts.clear();
        });
}

} // namespace quorvex
