/*
 * Turns the three inputs into a verdict: a prime gets a value block and a "Yes" block, and any
 * other number goes to compositeResultText together with its divisor. The screen and the share
 * sentence branch on the same isPrime flag, so they agree. The methods dereference the inputs
 * unchecked, so hasAllInputs must have returned true before the answer is shown or shared.
 */
#include "screens/results/check_results_view_controller.hpp"

#include "entry/share_texts.hpp"
#include "look/menu_item.hpp"
#include "look/result_text.hpp"
#include "platform/programmer_checks.hpp"

namespace quorvex {

CheckResultsViewController::CheckResultsViewController(std::optional<std::string> nibName,
                                                       const NSBundle* bundle)
    : ResultsViewController(std::move(nibName), bundle),
      myThemeColor(feature(MenuItem::check).color()) {}

CheckResultsViewController::CheckResultsViewController(const NSCoder& coder)
    : ResultsViewController(coder), myThemeColor(feature(MenuItem::check).color()) {}

bool CheckResultsViewController::hasAllInputs() const {
    // Tests that the optionals are set, not what they hold: an isPrime of false and an
    // isDivisibleBy of 0 both count as present.
    return number && isPrime && isDivisibleBy;
}

void CheckResultsViewController::showAnswer() {
    const auto label = connectedOutlet(resultLabel);
    if (!label) {
        return;
    }
    if (*isPrime) {
        // A prime has no divisor to show; its 0 stays off the screen.
        NSMutableAttributedString text =
            makeResultText("Value:", std::to_string(*number), myThemeColor);
        text.appendAttributedString(makeResultText("Prime:", "Yes", myThemeColor));
        label->setAttributedText(text);
    } else {
        label->setAttributedText(compositeResultText(*number, *isDivisibleBy, myThemeColor));
    }
}

std::string CheckResultsViewController::shareSentence() const {
    return *isPrime ? primeShareText(*number) : notPrimeShareText(*number, *isDivisibleBy);
}

std::string CheckResultsViewController::shareFileName() const {
    return shareFileNameOf("check", {*number});
}

} // namespace quorvex
