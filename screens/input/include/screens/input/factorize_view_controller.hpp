#pragma once

#include "screens/input/single_entry_view_controller.hpp"

#include <optional>
#include <string>
#include <vector>

namespace quorvex {

// Factorize: the prime factors of the number, with repeats, handed to
// FactorizeResultsViewController. The entry is checked at once, inside the tap.
class FactorizeViewController : public SingleEntryViewController {
public:
    FactorizeViewController(std::optional<std::string> nibName,
                            const NSBundle* bundle);        // initWithNibName:bundle:
    explicit FactorizeViewController(const NSCoder& coder); // initWithCoder:

    // The factor list of the last answer, until it is handed to the result screen. Only the
    // main thread touches it: each action's work builds its own list and hands it over.
    std::vector<Number> arrayOfInts;

    void viewWillAppear(bool animated) override;

    // The button's action.
    void factorizeTapped();

protected:
    void startAction() override;
    void run(Number number) override;

private:
    void showResult(Number number);
};

} // namespace quorvex
