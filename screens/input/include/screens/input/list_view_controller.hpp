#pragma once

#include "entry/list_entry.hpp"
#include "look/my_text_field.hpp"
#include "screens/input/entry_view_controller.hpp"

#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace quorvex {

// List: every prime between two numbers, both included, handed to ListResultsViewController
// with the ordered range and this screen's colour. Two fields: the return key moves from the
// first to the second and starts the action from the second; an entry alert puts the cursor
// in the field at fault. The entry is checked at once, inside the tap.
class ListViewController : public EntryViewController {
public:
    ListViewController(std::optional<std::string> nibName,
                       const NSBundle* bundle);        // initWithNibName:bundle:
    explicit ListViewController(const NSCoder& coder); // initWithCoder:

    // The two entry fields. Outlets from the interface file.
    std::weak_ptr<MyTextField> firstTextField;
    std::weak_ptr<MyTextField> secondTextField;

    // The primes of the last answer, until they are handed to the result screen. Only the
    // main thread touches it: each action's work builds its own list and hands it over.
    std::vector<Number> arrayOfInts;

    // Also registers for the application's end, which stops a running list as leaving does.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    // Once the screen has left its navigation stack, a running list stops early: its answer
    // would be dropped anyway.
    void viewDidDisappear(bool animated) override;
    bool textFieldShouldReturn(UITextField& field) override;

    // The button's action.
    void listTapped();
    // Actions that move the cursor to the first or the second field.
    void previousTextField();
    void nextTextField();

protected:
    std::vector<std::shared_ptr<UITextField>> entryFields() const override;
    // The field an entry alert named, once the alert has closed; else the second field keeps
    // the cursor when it has it; else the first field takes it.
    void applyKeyboardRule() override;
    void startAction() override;
    void validateAndRun() override;

private:
    std::shared_ptr<UITextField> fieldAtFault(EntryField field) const;
    void run(PrimeRange range);
    void showResult(PrimeRange range);
    void applicationWillTerminate();

    std::weak_ptr<UITextField> fieldAfterAlert_;
    std::stop_source leaving_;
};

} // namespace quorvex
