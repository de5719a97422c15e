#pragma once

#include "engine/number.hpp"
#include "platform/ui_label.hpp"
#include "screens/results/results_view_controller.hpp"

#include <memory>
#include <optional>
#include <string>

namespace quorvex {

// The entered number and the prime found next to it, as two styled blocks; shared as one
// sentence. Next and Previous are twins that differ in their texts and in the name of the
// prime's property.
class NeighbourResultsViewController : public ResultsViewController {
public:
    // Shows the answer as styled text. An outlet.
    std::weak_ptr<UILabel> resultLabel;
    // Input: the number the user entered.
    std::optional<Number> originalNumber;

    const UIColor myThemeColor;

protected:
    NeighbourResultsViewController(std::optional<std::string> nibName, const NSBundle* bundle);
    explicit NeighbourResultsViewController(const NSCoder& coder);

    // The screen's values: the found prime (its input), the title of its block and its
    // sentence.
    virtual std::optional<Number> foundPrime() const = 0;
    virtual std::string primeTitle() const = 0;
    virtual std::string sentence(Number number, Number prime) const = 0;

    UIColor themeColor() const override { return myThemeColor; }
    bool hasAllInputs() const override;
    void showAnswer() override;
    std::string shareSentence() const override;
};

// The next prime above the entered number.
class NextResultsViewController : public NeighbourResultsViewController {
public:
    NextResultsViewController(std::optional<std::string> nibName,
                              const NSBundle* bundle);        // initWithNibName:bundle:
    explicit NextResultsViewController(const NSCoder& coder); // initWithCoder:

    // Input: the prime found above originalNumber.
    std::optional<Number> nextPrime;

protected:
    std::optional<Number> foundPrime() const override { return nextPrime; }
    std::string primeTitle() const override { return "Next prime:"; }
    std::string sentence(Number number, Number prime) const override;
    std::string shareFileName() const override;
};

// The previous prime below the entered number.
class PreviousResultsViewController : public NeighbourResultsViewController {
public:
    PreviousResultsViewController(std::optional<std::string> nibName,
                                  const NSBundle* bundle);        // initWithNibName:bundle:
    explicit PreviousResultsViewController(const NSCoder& coder); // initWithCoder:

    // Input: the prime found below originalNumber.
    std::optional<Number> previousPrime;

protected:
    std::optional<Number> foundPrime() const override { return previousPrime; }
    std::string primeTitle() const override { return "Previous prime:"; }
    std::string sentence(Number number, Number prime) const override;
    std::string shareFileName() const override;
};

} // namespace quorvex
