#pragma once

#include "engine/number.hpp"
#include "platform/ui_label.hpp"
#include "screens/results/table_results_view_controller.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {

// The primes between two numbers: a From/To/Count summary above one numbered row per prime,
// or a sentence when there are none.
class ListResultsViewController : public TableResultsViewController {
public:
    ListResultsViewController(std::optional<std::string> nibName,
                              const NSBundle* bundle);        // initWithNibName:bundle:
    explicit ListResultsViewController(const NSCoder& coder); // initWithCoder:

    // The summary, or the sentence for no primes. An outlet.
    std::weak_ptr<UILabel> resultLabel;

    // Inputs, all set by the List screen before presenting this one. The list is handed
    // over, not copied: it may hold tens of millions of primes.
    std::optional<std::vector<Number>> source;
    std::optional<Number> rangeFrom;
    std::optional<Number> rangeTo;
    // The List screen's colour, handed over with the answer.
    std::optional<UIColor> myThemeColor;

    // The reuse identifier of the rows.
    const std::string listCell;

    // Without inputs, the alert shows at once instead of the share sheet.
    void share() override;
    // Every prime, made a block at a time as the share sheet reads it: the list may hold tens
    // of millions.
    std::shared_ptr<const TextSource> shareTextSource() override;

protected:
    UIColor themeColor() const override;
    bool hasAllInputs() const override;
    void showAnswer() override;
    std::string shareSentence() const override;
    std::string shareFileName() const override;

    NSInteger rowCount() const override;
    std::string rowText(NSInteger row) const override;
    const std::string& rowCellIdentifier() const override { return listCell; }
    std::shared_ptr<NumberedTableViewCell>
    asRowCell(const std::shared_ptr<UITableViewCell>& cell) const override;
};

} // namespace quorvex
