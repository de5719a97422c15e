#pragma once

#include "platform/ui_button.hpp"
#include "platform/ui_table_view.hpp"
#include "screens/results/numbered_table_view_cell.hpp"
#include "screens/results/results_view_controller.hpp"

#include <memory>
#include <string>

namespace quorvex {

// A result screen whose answer is a table of numbered rows (List, Factorize): rows filled on
// demand from the screen's row source, a Copy menu that copies a row's text (never its
// number), and buttons that jump to the first and to the last row.
//
// A screen states its rows (count, text, cell identifier, cell class) on top of the values
// of ResultsViewController.
class TableResultsViewController : public ResultsViewController,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate {
public:
    // Outlets from the interface file.
    std::weak_ptr<UITableView> resultsTableView;
    std::weak_ptr<UIButton> jumpToTopButton;
    std::weak_ptr<UIButton> jumpToBottomButton;

    // Actions of the jump buttons.
    void jumpToTopPressed(const TargetAction::Sender& sender);
    void jumpToBottomPressed(const TargetAction::Sender& sender);

    NSInteger tableViewNumberOfRowsInSection(UITableView& table, NSInteger section) override;
    std::shared_ptr<UITableViewCell>
    tableViewCellForRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) override;
    bool tableViewShouldShowMenuForRowAtIndexPath(UITableView& table,
                                                  const NSIndexPath& indexPath) override;
    bool tableViewCanPerformActionForRowAtIndexPathWithSender(
        UITableView& table, const Selector& action, const NSIndexPath& indexPath,
        const std::shared_ptr<NSObject>& sender) override;
    void tableViewPerformActionForRowAtIndexPathWithSender(
        UITableView& table, const Selector& action, const NSIndexPath& indexPath,
        const std::shared_ptr<NSObject>& sender) override;

protected:
    using ResultsViewController::ResultsViewController;

    // The screen's rows.
    virtual NSInteger rowCount() const = 0;
    // The text of a row below rowCount().
    virtual std::string rowText(NSInteger row) const = 0;
    virtual const std::string& rowCellIdentifier() const = 0;
    // The cell when it is of the screen's cell class.
    virtual std::shared_ptr<NumberedTableViewCell>
    asRowCell(const std::shared_ptr<UITableViewCell>& cell) const = 0;

    // Hides the table with both jump buttons: nothing to list.
    void hideTable();
};

} // namespace quorvex
