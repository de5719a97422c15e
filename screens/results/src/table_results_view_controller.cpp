/*
 * Feeds the table of a result screen from rowCount and rowText, and handles its copy menu and jump
 * buttons. Cells come from the factory the scene registered, and their labels are filled on each
 * request. Copying reads the text back from the displayed cell. Outlets are weak and locked at
 * each use, so a missing view is passed over.
 */
#include "screens/results/table_results_view_controller.hpp"

#include "platform/ui_pasteboard.hpp"

namespace quorvex {

void TableResultsViewController::jumpToTopPressed(const TargetAction::Sender& /*sender*/) {
    const auto table = resultsTableView.lock();
    if (!table) {
        return;
    }
    table->flashScrollIndicators();
    table->scrollToRowAtIndexPathAtScrollPositionAnimated(
        NSIndexPath::indexPathForRowInSection(0, 0), UITableViewScrollPositionBottom, true);
}

void TableResultsViewController::jumpToBottomPressed(const TargetAction::Sender& /*sender*/) {
    const auto table = resultsTableView.lock();
    if (!table) {
        return;
    }
    table->flashScrollIndicators();
    // Rows count from zero, so a table of 25 rows scrolls to row 24.
    const NSInteger last = table->numberOfRowsInSection(0) - 1;
    table->scrollToRowAtIndexPathAtScrollPositionAnimated(
        NSIndexPath::indexPathForRowInSection(last, 0), UITableViewScrollPositionTop, true);
}

// The section is ignored: the rows form a single list, and the jump buttons address section 0.
NSInteger TableResultsViewController::tableViewNumberOfRowsInSection(UITableView& /*table*/,
                                                                     NSInteger /*section*/) {
    return rowCount();
}

std::shared_ptr<UITableViewCell>
TableResultsViewController::tableViewCellForRowAtIndexPath(UITableView& table,
                                                           const NSIndexPath& indexPath) {
    // A dequeued cell may have served another row before, so its texts and label must be set anew
    // below.
    const auto cell = asRowCell(table.dequeueReusableCellWithIdentifier(rowCellIdentifier()));
    // With 10 rows, valid indexes run from 0 to 9; row 10 gets a plain blank cell, and rowText is
    // never asked for it.
    if (!cell || indexPath.row < 0 || indexPath.row >= rowCount()) {
        return std::make_shared<UITableViewCell>();
    }
    const auto number = cell->numberLabel.lock();
    if (number) {
        number->setText(rowText(indexPath.row));
    }
    cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    if (const auto index = cell->indexLabel.lock()) {
        // Shown numbers start at one, so row 0 reads "1.".
        index->setText(std::to_string(indexPath.row + 1) + ".");
    }
    // VoiceOver gets the row's text without its position. Without a label the value is cleared, so
    // a reused cell does not keep an old one.
    cell->setAccessibilityLabel(number ? number->text() : std::nullopt);
    return cell;
}

bool TableResultsViewController::tableViewShouldShowMenuForRowAtIndexPath(
    UITableView& /*table*/, const NSIndexPath& /*indexPath*/) {
    return true;
}

// UIKit asks this about each candidate action, so the menu is left with Copy alone.
bool TableResultsViewController::tableViewCanPerformActionForRowAtIndexPathWithSender(
    UITableView& /*table*/, const Selector& action, const NSIndexPath& /*indexPath*/,
    const std::shared_ptr<NSObject>& /*sender*/) {
    return action == Selector::copy();
}

void TableResultsViewController::tableViewPerformActionForRowAtIndexPathWithSender(
    UITableView& table, const Selector& action, const NSIndexPath& indexPath,
    const std::shared_ptr<NSObject>& /*sender*/) {
    if (action != Selector::copy()) {
        return;
    }
    // The row as shown: its text only, never its number.
    const auto cell = asRowCell(table.cellForRowAtIndexPath(indexPath));
    const auto label = cell ? cell->numberLabel.lock() : nullptr;
    UIPasteboard::generalPasteboard().setString(label ? label->text() : std::nullopt);
}

void TableResultsViewController::hideTable() {
    // The views are hidden and not removed, so the outlets stay valid; the summary label and
    // toolbar remain visible.
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{
             resultsTableView.lock(), jumpToTopButton.lock(), jumpToBottomButton.lock()}) {
        if (view) {
            view->setHidden(true);
        }
    }
}

} // namespace quorvex
