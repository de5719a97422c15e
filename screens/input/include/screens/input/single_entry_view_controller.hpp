#pragma once

#include "entry/number_entry.hpp"
#include "look/my_text_field.hpp"
#include "screens/input/entry_view_controller.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {

// An entry screen with one number field (Check, Factorize, Next, Previous). The keyboard goes
// to the field on every layout pass and on "tryShowingKeyboard" while nothing is presented.
// The entry is parsed and checked by the screen's range rule; a number that passes goes to
// the screen's work (run).
class SingleEntryViewController : public EntryViewController {
public:
    // The entry field. An outlet from the interface file.
    std::weak_ptr<MyTextField> myTextField;

    void viewDidLayoutSubviews() override;

protected:
    SingleEntryViewController(std::optional<std::string> nibName, const NSBundle* bundle,
                              UIColor themeColor, std::string title, EntryScreen rangeRule);
    SingleEntryViewController(const NSCoder& coder, UIColor themeColor, std::string title,
                              EntryScreen rangeRule);

    // The screen's work for an accepted number: runs it off the main thread and hands the
    // answer back through the main queue.
    virtual void run(Number number) = 0;

    std::vector<std::shared_ptr<UITextField>> entryFields() const override;
    void applyKeyboardRule() override;
    void validateAndRun() override;
    // The number the field holds, or the alert reason it fails with (parse, then range rule).
    EntryResult readEntry() const;

private:
    const EntryScreen rangeRule_;
};

} // namespace quorvex
