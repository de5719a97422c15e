#pragma once

#include "engine/number.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_label.hpp"
#include "screens/results/results_view_controller.hpp"

#include <memory>
#include <optional>
#include <string>

namespace quorvex {

// The random prime: a heading such as "Your 3-digit Random Prime" over the prime, shown as the
// title of a large button whose tap opens a menu with Copy. Unlike the other result screens
// it has nothing to give back to the screen underneath (no text field there): closing it posts
// no notification.
class RandomResultsViewController : public ResultsViewController {
public:
    RandomResultsViewController(std::optional<std::string> nibName,
                                const NSBundle* bundle);        // initWithNibName:bundle:
    explicit RandomResultsViewController(const NSCoder& coder); // initWithCoder:

    // Outlets: the button that shows the prime and opens the Copy menu, and the heading.
    std::weak_ptr<UIButton> resultButton;
    std::weak_ptr<UILabel> titleLabel;

    // Inputs, set by the random screen before presenting this one.
    std::optional<Number> myNumber;
    std::optional<std::string> myTitle;

    const UIColor myThemeColor;

    void viewDidLoad() override;
    // Posts nothing: no keyboard waits underneath.
    void viewDidDisappear(bool animated) override;
    void share() override;
    // Closes the screen, animated, and nothing else.
    void donePressed(const TargetAction::Sender& sender) override;
    // The pasteboard gets the prime's decimal text; nothing happens without a prime.
    void copyNumber();

protected:
    UIColor themeColor() const override { return myThemeColor; }
    bool hasAllInputs() const override { return myNumber.has_value(); }
    void showAnswer() override;
    std::string shareSentence() const override;
    std::string shareFileName() const override;
};

} // namespace quorvex
