/*
 * Builds the two-block answer once for both directions and leaves the prime, its title and its
 * sentence to virtual methods of the two subclasses. The input check goes through foundPrime as
 * well, so it covers the subclass's own property before showAnswer or shareSentence dereferences
 * it. The subclasses add no loading or layout steps, so a change to those here affects both
 * screens.
 */
#include "screens/results/neighbour_results_view_controller.hpp"

#include "entry/share_texts.hpp"
#include "look/menu_item.hpp"
#include "look/result_text.hpp"
#include "platform/programmer_checks.hpp"

namespace quorvex {

// The colour is fixed here for both subclasses, so the Previous screen also shows in the colour of
// the Next menu item.
NeighbourResultsViewController::NeighbourResultsViewController(std::optional<std::string> nibName,
                                                               const NSBundle* bundle)
    : ResultsViewController(std::move(nibName), bundle),
      myThemeColor(feature(MenuItem::next).color()) {}

NeighbourResultsViewController::NeighbourResultsViewController(const NSCoder& coder)
    : ResultsViewController(coder), myThemeColor(feature(MenuItem::next).color()) {}

bool NeighbourResultsViewController::hasAllInputs() const {
    return originalNumber && foundPrime();
}

// For 10, the Next screen shows "Value:" 10 above "Next prime:" 11, and the Previous screen shows
// "Value:" 10 above "Previous prime:" 7.
void NeighbourResultsViewController::showAnswer() {
    const auto label = connectedOutlet(resultLabel);
    if (!label) {
        // Sharing still works without the label, because shareSentence reads the inputs and not
        // the screen.
        return;
    }
    NSMutableAttributedString text =
        makeResultText("Value:", std::to_string(*originalNumber), myThemeColor);
    text.appendAttributedString(
        makeResultText(primeTitle(), std::to_string(*foundPrime()), myThemeColor));
    label->setAttributedText(text);
}

std::string NeighbourResultsViewController::shareSentence() const {
    // The entered number goes first and the prime second. Both have the same type, so the compiler
    // would not notice a swap.
    return sentence(*originalNumber, *foundPrime());
}

NextResultsViewController::NextResultsViewController(std::optional<std::string> nibName,
                                                     const NSBundle* bundle)
    : NeighbourResultsViewController(std::move(nibName), bundle) {}

NextResultsViewController::NextResultsViewController(const NSCoder& coder)
    : NeighbourResultsViewController(coder) {}

std::string NextResultsViewController::sentence(Number number, Number prime) const {
    return nextPrimeShareText(number, prime);
}

std::string NextResultsViewController::shareFileName() const {
    // The file is named after the entered number, not the prime: a share for 10 carries 10, not
    // 11.
    return shareFileNameOf("next-prime", {*originalNumber});
}

PreviousResultsViewController::PreviousResultsViewController(std::optional<std::string> nibName,
                                                             const NSBundle* bundle)
    : NeighbourResultsViewController(std::move(nibName), bundle) {}

PreviousResultsViewController::PreviousResultsViewController(const NSCoder& coder)
    : NeighbourResultsViewController(coder) {}

std::string PreviousResultsViewController::sentence(Number number, Number prime) const {
    return previousPrimeShareText(number, prime);
}

std::string PreviousResultsViewController::shareFileName() const {
    // The different prefix keeps this file apart from the one the Next screen offers for the same
    // number.
    return shareFileNameOf("previous-prime", {*originalNumber});
}

} // namespace quorvex
