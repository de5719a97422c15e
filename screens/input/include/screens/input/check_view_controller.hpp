#pragma once

#include "engine/primality.hpp"
#include "screens/input/single_entry_view_controller.hpp"

#include <optional>
#include <string>

namespace quorvex {

// Check: is the number prime, and if not, what is its smallest divisor above 1. The answer
// goes to CheckResultsViewController.
class CheckViewController : public SingleEntryViewController {
public:
    CheckViewController(std::optional<std::string> nibName,
                        const NSBundle* bundle);        // initWithNibName:bundle:
    explicit CheckViewController(const NSCoder& coder); // initWithCoder:

    // The button's action.
    void checkTapped();

protected:
    void run(Number number) override;

private:
    // The verdict handed to the result screen: number, isPrime, isDivisibleBy.
    using Answer = PrimalityResult;
    void showResult(const Answer& answer);
};

} // namespace quorvex
