/*
 * Reads one typed number, checks it and passes it to the derived screen's run. readEntry checks in
 * two steps, first the text and then the range rule given at construction, and validateAndRun
 * turns the outcome into an alert or a run. With one field the cursor rule is simple: the field
 * takes the cursor unless something is presented.
 */
#include "screens/input/single_entry_view_controller.hpp"

namespace quorvex {

SingleEntryViewController::SingleEntryViewController(std::optional<std::string> nibName,
                                                     const NSBundle* bundle, UIColor themeColor,
                                                     std::string title, EntryScreen rangeRule)
    : EntryViewController(std::move(nibName), bundle, std::move(themeColor), std::move(title)),
      rangeRule_(rangeRule) {}

SingleEntryViewController::SingleEntryViewController(const NSCoder& coder, UIColor themeColor,
                                                     std::string title, EntryScreen rangeRule)
    : EntryViewController(coder, std::move(themeColor), std::move(title)), rangeRule_(rangeRule) {}

// Layout can happen many times, so the rule must bear repeating; its test for a presented screen
// keeps the field from taking the cursor while an alert is up.
void SingleEntryViewController::viewDidLayoutSubviews() {
    EntryViewController::viewDidLayoutSubviews();
    applyKeyboardRule();
}

std::vector<std::shared_ptr<UITextField>> SingleEntryViewController::entryFields() const {
    if (auto field = myTextField.lock()) {
        return {std::move(field)};
    }
    return {};
}

void SingleEntryViewController::applyKeyboardRule() {
    if (presentedViewController()) {
        return;
    }
    if (const auto field = myTextField.lock()) {
        field->becomeFirstResponder();
    }
}

EntryResult SingleEntryViewController::readEntry() const {
    const auto field = myTextField.lock();
    const std::optional<std::string> text = field ? field->text() : std::nullopt;
    const EntryResult entry =
        parseNumberEntry(text ? std::optional<std::string_view>(*text) : std::nullopt);
    if (!entry.ok()) {
        return entry;
    }
    // The range check needs a parsed number, so it comes second. A value here is the broken rule
    // and replaces the good parse result.
    if (const auto broken = validateEntryNumber(rangeRule_, entry.number())) {
        return *broken;
    }
    return entry;
}

void SingleEntryViewController::validateAndRun() {
    const EntryResult entry = readEntry();
    if (!entry.ok()) {
        enqueueEntryAlert(entry.reason());
        return;
    }
    run(entry.number());
}

} // namespace quorvex
