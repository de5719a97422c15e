#pragma once

#include "engine/number.hpp"
#include "platform/ui_label.hpp"
#include "screens/results/results_view_controller.hpp"

#include <memory>
#include <optional>
#include <string>

namespace quorvex {

// The verdict of Check: the number, whether it is prime and, if not, its smallest divisor.
class CheckResultsViewController : public ResultsViewController {
public:
    CheckResultsViewController(std::optional<std::string> nibName,
                               const NSBundle* bundle);        // initWithNibName:bundle:
    explicit CheckResultsViewController(const NSCoder& coder); // initWithCoder:

    // Shows the verdict as styled title/value blocks. An outlet.
    std::weak_ptr<UILabel> resultLabel;

    // Inputs, all set by the Check screen before presenting this one.
    std::optional<Number> number;
    std::optional<bool> isPrime;
    // The smallest divisor above 1, or 0 when the number is prime.
    std::optional<Number> isDivisibleBy;

    const UIColor myThemeColor;

protected:
    UIColor themeColor() const override { return myThemeColor; }
    bool hasAllInputs() const override;
    void showAnswer() override;
    std::string shareSentence() const override;
    std::string shareFileName() const override;
};

} // namespace quorvex
