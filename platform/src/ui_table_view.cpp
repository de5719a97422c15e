/*
 * Shows a run of rows from section 0 of a data source and reuses the cells that leave it. Changing
 * the source, the row capacity or the first visible row only marks the cells stale and asks for
 * layout; loadVisibleCells later rebuilds the run, in the layout pass or as soon as someone asks
 * for cells. Cells taken down wait in a pool per reuse identifier, from which the dequeue methods
 * serve the data source. Taps and long presses are checked here and handed to the delegate, while
 * indicator flashes and deselections go to the view effects service.
 */
#include "platform/ui_table_view.hpp"

#include "platform/services.hpp"
#include "platform/ui_menu.hpp"
#include "platform/ui_window.hpp"

#include <algorithm>
#include <stdexcept>

namespace quorvex {

void UITableView::setDataSource(std::weak_ptr<UITableViewDataSource> source) {
    dataSource_ = std::move(source);
    reloadData();
}

void UITableView::registerCellFactoryForCellReuseIdentifier(CellFactory factory,
                                                            const std::string& identifier) {
    factories_[identifier] = std::move(factory);
}

// Answers null when no factory is registered or the factory makes nothing. The identifier stamped
// on the cell is what later leads recycleVisibleCells to the right pool. Waking from the nib
// happens here and not on reuse, so a cell is woken once however often it is dequeued.
std::shared_ptr<UITableViewCell> UITableView::makeCell(const std::string& identifier) {
    const auto found = factories_.find(identifier);
    if (found == factories_.end()) {
        return nullptr;
    }
    auto cell = found->second();
    if (cell) {
        cell->reuseIdentifier_ = identifier;
        awakeFromNibRecursively(*cell);
    }
    return cell;
}

std::shared_ptr<UITableViewCell>
UITableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    // The subscript creates an empty pool for an identifier not met before, so a first request
    // falls through to makeCell.
    auto& pool = reusePool_[identifier];
    if (!pool.empty()) {
        auto cell = std::move(pool.back());
        pool.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    return makeCell(identifier);
}

std::shared_ptr<UITableViewCell>
UITableView::dequeueReusableCellWithIdentifierForIndexPath(const std::string& identifier,
                                                           const NSIndexPath& /*indexPath*/) {
    // An unregistered identifier throws here, where the overload without an index path answers
    // null.
    if (!factories_.contains(identifier)) {
        throw std::invalid_argument("no cell registered under the identifier " + identifier);
    }
    return dequeueReusableCellWithIdentifier(identifier);
}

NSInteger UITableView::numberOfSections() const {
    const auto source = dataSource();
    return source ? source->numberOfSectionsInTableView(const_cast<UITableView&>(*this)) : 0;
}

NSInteger UITableView::numberOfRowsInSection(NSInteger section) const {
    const auto source = dataSource();
    if (!source) {
        return 0;
    }
    auto& self = const_cast<UITableView&>(*this);
    // Only the count of section 0 is cached; other sections ask the source each time and get its
    // answer unchanged.
    if (section != 0) {
        return source->tableViewNumberOfRowsInSection(self, section);
    }
    if (!rowCount_) {
        // A negative count is stored as 0. The optional keeps "no rows" apart from "not asked
        // yet", so an empty table does not ask again.
        self.rowCount_ = std::max<NSInteger>(0, source->tableViewNumberOfRowsInSection(self, 0));
    }
    return *rowCount_;
}

std::optional<std::string> UITableView::titleForHeaderInSection(NSInteger section) const {
    const auto source = dataSource();
    return source
               ? source->tableViewTitleForHeaderInSection(const_cast<UITableView&>(*this), section)
               : std::nullopt;
}

// The old cells stay in place until the next loadVisibleCells. The first visible row is kept too,
// and is fitted to the new count there.
void UITableView::reloadData() {
    rowCount_.reset();
    cellsStale_ = true;
    setNeedsLayout();
}

void UITableView::recycleVisibleCells() {
    for (auto& [row, cell] : visibleCells_) {
        cell->removeFromSuperview();
        // A cell without an identifier cannot be found again by a dequeue, so the table just lets
        // go of it.
        if (const auto& identifier = cell->reuseIdentifier()) {
            reusePool_[*identifier].push_back(cell);
        }
    }
    visibleCells_.clear();
}

void UITableView::loadVisibleCells() {
    if (!cellsStale_) {
        return;
    }
    // Cleared before the source is called. A source that asks for visible cells while making one
    // comes back here, and with the flag still set it would recurse without end. A reloadData
    // during the loop sets the flag again, so the next call rebuilds.
    cellsStale_ = false;
    // Recycling first lets the source dequeue the cells just taken down for the new rows. Without
    // a source the table ends up empty.
    recycleVisibleCells();
    const auto source = dataSource();
    if (!source) {
        return;
    }
    const NSInteger rows = numberOfRowsInSection(0);
    // With row 8 first, a capacity of 3 and a reload down to 5 rows, the first row becomes 4 and
    // end is min(5, 7) = 5, so only row 4 is loaded. With no rows both are 0 and the loop does not
    // run.
    firstVisibleRow_ = std::clamp<NSInteger>(firstVisibleRow_, 0, std::max<NSInteger>(0, rows - 1));
    const NSInteger end = std::min(rows, firstVisibleRow_ + capacity_);
    for (NSInteger row = firstVisibleRow_; row < end; ++row) {
        auto cell = source->tableViewCellForRowAtIndexPath(*this, NSIndexPath{0, row});
        if (cell) {
            visibleCells_[row] = cell;
            addSubview(cell);
        }
    }
}

std::shared_ptr<UITableViewCell> UITableView::cellForRowAtIndexPath(const NSIndexPath& indexPath) {
    // Loading first makes the answer match pending changes even before a layout pass. Rows outside
    // the visible run, or for which the source gave no cell, answer null.
    loadVisibleCells();
    if (indexPath.section != 0) {
        return nullptr;
    }
    const auto found = visibleCells_.find(indexPath.row);
    return found == visibleCells_.end() ? nullptr : found->second;
}

std::vector<NSIndexPath> UITableView::indexPathsForVisibleRows() {
    loadVisibleCells();
    std::vector<NSIndexPath> paths;
    for (const auto& [row, cell] : visibleCells_) {
        paths.push_back(NSIndexPath{0, row});
    }
    return paths;
}

void UITableView::setVisibleRowCapacity(NSInteger rows) {
    rows = std::max<NSInteger>(1, rows);
    if (rows != capacity_) {
        capacity_ = rows;
        cellsStale_ = true;
        setNeedsLayout();
    }
}

void UITableView::scrollToFirstVisibleRow(NSInteger row) {
    // The last allowed first row still fills the table: 10 rows and a capacity of 4 give 6, so
    // asking for row 8 shows rows 6 to 9. When all rows fit it is 0.
    const NSInteger last = std::max<NSInteger>(0, numberOfRowsInSection(0) - capacity_);
    row = std::clamp<NSInteger>(row, 0, last);
    if (row != firstVisibleRow_) {
        firstVisibleRow_ = row;
        cellsStale_ = true;
        setNeedsLayout();
    }
}

void UITableView::scrollToRowAtIndexPathAtScrollPositionAnimated(const NSIndexPath& indexPath,
                                                                 UITableViewScrollPosition position,
                                                                 bool animated) {
    // Recorded as asked for, before clamping and even if nothing moves.
    scrollRequests_.push_back(ScrollRequest{indexPath, position, animated});
    const NSInteger row = indexPath.row;
    switch (position) {
    case UITableViewScrollPositionTop:
        scrollToFirstVisibleRow(row);
        break;
    case UITableViewScrollPositionMiddle:
        // With a capacity of 5, row 10 gives 10 - 2 = 8, so rows 8 to 12 show with row 10 in the
        // middle.
        scrollToFirstVisibleRow(row - capacity_ / 2);
        break;
    case UITableViewScrollPositionBottom:
        scrollToFirstVisibleRow(row - capacity_ + 1);
        break;
    // Moves no further than needed: with rows 8 to 12 showing, row 9 changes nothing and row 14
    // makes row 10 the first.
    case UITableViewScrollPositionNone:
        if (row < firstVisibleRow_) {
            scrollToFirstVisibleRow(row);
        } else if (row >= firstVisibleRow_ + capacity_) {
            scrollToFirstVisibleRow(row - capacity_ + 1);
        }
        break;
    }
}

void UITableView::flashScrollIndicators() {
    platformServices().viewEffects->scrollIndicatorsFlashed(*this);
}

void UITableView::deselectRowAtIndexPathAnimated(const NSIndexPath& indexPath, bool animated) {
    if (selected_ == indexPath) {
        selected_.reset();
    }
    // Reported even if the row was not the selected one.
    platformServices().viewEffects->rowDeselected(*this, indexPath, animated);
}

bool UITableView::userTapRowAtIndexPath(const NSIndexPath& indexPath) {
    if (!isUserInteractionEnabled() || isHidden() || indexPath.section != 0 || indexPath.row < 0 ||
        indexPath.row >= numberOfRowsInSection(0)) {
        return false;
    }
    // Stored before the delegate is told, so a delegate that deselects the row in its callback has
    // the last word.
    selected_ = indexPath;
    if (const auto delegate = this->delegate()) {
        delegate->tableViewDidSelectRowAtIndexPath(*this, indexPath);
    }
    return true;
}

bool UITableView::userLongPressRowAtIndexPath(const NSIndexPath& indexPath) {
    const auto delegate = this->delegate();
    const auto window = this->window();
    if (!delegate || !window || isHidden() ||
        !delegate->tableViewShouldShowMenuForRowAtIndexPath(*this, indexPath)) {
        return false;
    }
    const auto self = sharedAs<UITableView>();
    if (!delegate->tableViewCanPerformActionForRowAtIndexPathWithSender(*this, Selector::copy(),
                                                                        indexPath, self)) {
        return false;
    }
    // The handler holds the table weakly, so an open menu does not keep it alive. The delegate is
    // looked up again when the item is chosen, so one replaced in the meantime is not called.
    const std::weak_ptr<UITableView> weakTable = self;
    auto copy = UIAction::actionWithTitleImageIdentifierHandler(
        "Copy", UIImage::systemImageNamed("doc.on.doc"), UIActionIdentifierCopy,
        [weakTable, indexPath](UIAction&) {
            const auto table = weakTable.lock();
            const auto tableDelegate = table ? table->delegate() : nullptr;
            if (tableDelegate) {
                tableDelegate->tableViewPerformActionForRowAtIndexPathWithSender(
                    *table, Selector::copy(), indexPath, table);
            }
        });
    window->presentMenu(UIMenu::menuWithTitleImageIdentifierOptionsChildren(
                            "", std::nullopt, std::nullopt, UIMenuOptionsDisplayInline, {copy}),
                        self);
    return true;
}

void UITableView::layoutSubviews() {
    loadVisibleCells();
}

} // namespace quorvex
