#pragma once

#include "screens/input/single_entry_view_controller.hpp"

#include <optional>
#include <string>

namespace quorvex {

// Next: the smallest prime above the number, shown by NextResultsViewController; above the
// largest 64-bit prime there is none, and the overLimit alert names the number.
class NextViewController : public SingleEntryViewController {
public:
    NextViewController(std::optional<std::string> nibName,
                       const NSBundle* bundle);        // initWithNibName:bundle:
    explicit NextViewController(const NSCoder& coder); // initWithCoder:

    // The button's action.
    void nextTapped();

protected:
    void run(Number number) override;

private:
    void showResult(Number number, Number prime);
};

// Previous: the largest prime below the number (2 or more), shown by
// PreviousResultsViewController.
class PreviousViewController : public SingleEntryViewController {
public:
    PreviousViewController(std::optional<std::string> nibName,
                           const NSBundle* bundle);        // initWithNibName:bundle:
    explicit PreviousViewController(const NSCoder& coder); // initWithCoder:

    // The button's action.
    void previousTapped();

protected:
    void run(Number number) override;

private:
    void showResult(Number number, Number prime);
};

} // namespace quorvex
