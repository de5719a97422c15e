#pragma once

#include "engine/factorization.hpp"
#include "engine/number.hpp"
#include "platform/ui_bar_button_item.hpp"
#include "platform/ui_label.hpp"
#include "screens/results/table_results_view_controller.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {

// The factorization of a number: a prime shows as the "Value:" and "Prime:" "Yes" blocks;
// any other number as a Value/Count summary above one row per distinct factor, its exponent
// in superscript digits ("2²").
class FactorizeResultsViewController : public TableResultsViewController {
public:
    FactorizeResultsViewController(std::optional<std::string> nibName,
                                   const NSBundle* bundle);        // initWithNibName:bundle:
    explicit FactorizeResultsViewController(const NSCoder& coder); // initWithCoder:

    // This screen's name for the share item: the same outlet as shareBarButtonItem.
    std::weak_ptr<UIBarButtonItem>& shareButtonItem = shareBarButtonItem;
    // The summary, or the styled answer for a prime. An outlet.
    std::weak_ptr<UILabel> resultLabel;

    // Inputs, set by the Factorize screen before presenting this one: the factor list
    // (ascending, with repeats; [1] for 1) and the number.
    std::optional<std::vector<Number>> sourceRaw;
    std::optional<Number> number;

    // Built while loading: one text per distinct factor (the rows), and whether the number
    // showed as prime, which picks the share sentence.
    std::optional<std::vector<std::string>> sourceNoDupes;
    std::optional<bool> viewDidLoadThinksItsPrime;

    // Digit to superscript digit, for the exponents.
    const SuperscriptTable superDict;
    // The reuse identifier of the rows.
    const std::string factorCell;
    const UIColor myThemeColor;

    void share() override;

protected:
    UIColor themeColor() const override { return myThemeColor; }
    bool hasAllInputs() const override;
    // The toolbar is made transparent first, whatever follows, and a missing number is
    // reported at once.
    void loadAnswer() override;
    void showAnswer() override;
    std::string shareSentence() const override;
    std::string shareFileName() const override;

    NSInteger rowCount() const override;
    std::string rowText(NSInteger row) const override;
    const std::string& rowCellIdentifier() const override { return factorCell; }
    std::shared_ptr<NumberedTableViewCell>
    asRowCell(const std::shared_ptr<UITableViewCell>& cell) const override;

private:
    // One text without a superscript digit: a prime, or 1.
    bool looksPrime() const;
};

} // namespace quorvex
