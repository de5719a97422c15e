/*
 * Condenses the ascending factor list into one text per distinct factor and decides from those
 * texts whether the number shows as prime. Loading has to come first: showAnswer stores the texts
 * and the prime flag, which the rows, the guard in share and the share sentence read later. A
 * prime hides the table and fills the label with styled blocks; any other number keeps the table
 * under a short summary.
 */
#include "screens/results/factorize_results_view_controller.hpp"

#include "entry/share_texts.hpp"
#include "look/menu_item.hpp"
#include "look/result_text.hpp"
#include "platform/programmer_checks.hpp"

#include <algorithm>

namespace quorvex {

namespace {

constexpr const char* kFactorCellIdentifier = "FactorCell";

} // namespace

FactorizeResultsViewController::FactorizeResultsViewController(std::optional<std::string> nibName,
                                                               const NSBundle* bundle)
    : TableResultsViewController(std::move(nibName), bundle), superDict(superscriptDigits()),
      factorCell(kFactorCellIdentifier), myThemeColor(feature(MenuItem::factorize).color()) {}

FactorizeResultsViewController::FactorizeResultsViewController(const NSCoder& coder)
    : TableResultsViewController(coder), superDict(superscriptDigits()),
      factorCell(kFactorCellIdentifier), myThemeColor(feature(MenuItem::factorize).color()) {}

bool FactorizeResultsViewController::hasAllInputs() const {
    return number && sourceRaw;
}

// The guard asks for sourceNoDupes rather than sourceRaw because showAnswer sets it together with
// the prime flag, which shareSentence dereferences.
void FactorizeResultsViewController::share() {
    // What is shared was built while loading.
    if (!number || !sourceNoDupes) {
        enqueueMissingInputAlert();
        return;
    }
    TableResultsViewController::share();
}

void FactorizeResultsViewController::loadAnswer() {
    makeToolbarTransparent();
    if (!hasAllInputs()) {
        // Returning here leaves the factor texts unbuilt, so rowCount answers 0 and share ends in
        // its own alert.
        presentUnknownErrorAlert();
        return;
    }
    showAnswer();
}

// Needs sourceNoDupes to be set. 12 gives "2²" and "3", two texts, so it fails on the size; 4
// gives the single text "2²", which its superscript rules out; 7 gives a plain "7" and passes.
bool FactorizeResultsViewController::looksPrime() const {
    if (sourceNoDupes->size() != 1) {
        return false;
    }
    const std::string& text = sourceNoDupes->front();
    return std::none_of(superDict.begin(), superDict.end(), [&text](const auto& digit) {
        return text.find(digit.second) != std::string::npos;
    });
}

void FactorizeResultsViewController::showAnswer() {
    // The texts come before the flag because looksPrime reads them, and both come before the label
    // is looked at, so sharing works even without a label.
    sourceNoDupes = makeFactorTexts(*sourceRaw, superDict);
    viewDidLoadThinksItsPrime = looksPrime();
    const auto label = connectedOutlet(resultLabel);
    if (*viewDidLoadThinksItsPrime) {
        hideTable();
        if (label) {
            NSMutableAttributedString text =
                makeResultText("Value:", std::to_string(*number), myThemeColor);
            text.appendAttributedString(makeResultText("Prime:", "Yes", myThemeColor));
            label->setAttributedText(text);
        }
        return;
    }
    if (label) {
        // Count is the number of distinct factors and so matches the rows: 12 = 2 · 2 · 3 shows 2,
        // not 3.
        label->setText("Value: " + std::to_string(*number) +
                       "\nCount: " + std::to_string(sourceNoDupes->size()));
    }
}

std::string FactorizeResultsViewController::shareSentence() const {
    // The factor sentence is made from the raw list with its repeats, not from the condensed row
    // texts.
    return *viewDidLoadThinksItsPrime ? primeShareText(*number)
                                      : factorsShareText(*number, *sourceRaw);
}

std::string FactorizeResultsViewController::shareFileName() const {
    return shareFileNameOf("factors", {*number});
}

NSInteger FactorizeResultsViewController::rowCount() const {
    return sourceNoDupes ? static_cast<NSInteger>(sourceNoDupes->size()) : 0;
}

std::string FactorizeResultsViewController::rowText(NSInteger row) const {
    // The index is not checked: row must lie from 0 to rowCount() - 1, which also rules out an
    // unset list, since the count is then 0.
    return (*sourceNoDupes)[static_cast<std::size_t>(row)];
}

std::shared_ptr<NumberedTableViewCell>
FactorizeResultsViewController::asRowCell(const std::shared_ptr<UITableViewCell>& cell) const {
    return std::dynamic_pointer_cast<FactorizeTableViewCell>(cell);
}

} // namespace quorvex
