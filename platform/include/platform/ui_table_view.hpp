#pragma once

#include "platform/toolkit_constants.hpp"
#include "platform/ui_table_view_cell.hpp"
#include "platform/ui_view.hpp"

#include <compare>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {

class UITableView;

struct NSIndexPath {
    NSInteger section = 0;
    NSInteger row = 0;
    static NSIndexPath indexPathForRowInSection(NSInteger row, NSInteger section) {
        return NSIndexPath{section, row};
    }
    friend auto operator<=>(const NSIndexPath&, const NSIndexPath&) = default;
};

enum UITableViewScrollPosition {
    UITableViewScrollPositionNone = 0,
    UITableViewScrollPositionTop = 1,
    UITableViewScrollPositionMiddle = 2,
    UITableViewScrollPositionBottom = 3,
};

class UITableViewDataSource {
public:
    virtual ~UITableViewDataSource() = default;
    virtual NSInteger tableViewNumberOfRowsInSection(UITableView& table, NSInteger section) = 0;
    virtual std::shared_ptr<UITableViewCell>
    tableViewCellForRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) = 0;
    virtual NSInteger numberOfSectionsInTableView(UITableView& /*table*/) { return 1; }
    virtual std::optional<std::string> tableViewTitleForHeaderInSection(UITableView& /*table*/,
                                                                        NSInteger /*section*/) {
        return std::nullopt;
    }
};

class UITableViewDelegate {
public:
    virtual ~UITableViewDelegate() = default;
    virtual void tableViewDidSelectRowAtIndexPath(UITableView& /*table*/,
                                                  const NSIndexPath& /*indexPath*/) {}
    // The edit menu of a row (a long press): shown when this answers true, with the standard
    // actions that canPerformAction accepts (Copy is the one the toolkit offers).
    virtual bool tableViewShouldShowMenuForRowAtIndexPath(UITableView& /*table*/,
                                                          const NSIndexPath& /*indexPath*/) {
        return false;
    }
    virtual bool tableViewCanPerformActionForRowAtIndexPathWithSender(
        UITableView& /*table*/, const Selector& /*action*/, const NSIndexPath& /*indexPath*/,
        const std::shared_ptr<NSObject>& /*sender*/) {
        return false;
    }
    virtual void tableViewPerformActionForRowAtIndexPathWithSender(
        UITableView& /*table*/, const Selector& /*action*/, const NSIndexPath& /*indexPath*/,
        const std::shared_ptr<NSObject>& /*sender*/) {}
};

// A scrolling list of rows in one section, filled on demand: the table asks its data source
// for the cells of the rows in view only, and reuses cells by identifier. Cells in view are
// its subviews, top to bottom. How many rows fit is set by the front end that draws it.
class UITableView : public UIView {
public:
    using UIView::UIView;

    std::shared_ptr<UITableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<UITableViewDataSource> source);
    std::shared_ptr<UITableViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UITableViewDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // Row prototypes: how a cell for an identifier is made (the interface file's prototypes,
    // or a class registered in code). Made cells that come from the interface file get
    // awakeFromNib.
    using CellFactory = std::function<std::shared_ptr<UITableViewCell>()>;
    void registerCellFactoryForCellReuseIdentifier(CellFactory factory,
                                                   const std::string& identifier);
    // A reused or new cell; empty when nothing is registered under the identifier.
    std::shared_ptr<UITableViewCell>
    dequeueReusableCellWithIdentifier(const std::string& identifier);
    // Same, but the identifier must be registered (std::invalid_argument otherwise).
    std::shared_ptr<UITableViewCell>
    dequeueReusableCellWithIdentifierForIndexPath(const std::string& identifier,
                                                  const NSIndexPath& indexPath);

    NSInteger numberOfSections() const;
    NSInteger numberOfRowsInSection(NSInteger section) const;
    std::optional<std::string> titleForHeaderInSection(NSInteger section) const;
    void reloadData();

    // The cell shown at an index path; empty when that row is not in view.
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const NSIndexPath& indexPath);
    std::vector<NSIndexPath> indexPathsForVisibleRows();

    // The rows in view: the first one and how many fit (set by the front end).
    NSInteger firstVisibleRow() const { return firstVisibleRow_; }
    NSInteger visibleRowCapacity() const { return capacity_; }
    void setVisibleRowCapacity(NSInteger rows);
    // Scrolls so the first row in view is `row` (clamped); the user's scrolling.
    void scrollToFirstVisibleRow(NSInteger row);

    void scrollToRowAtIndexPathAtScrollPositionAnimated(const NSIndexPath& indexPath,
                                                        UITableViewScrollPosition position,
                                                        bool animated);
    struct ScrollRequest {
        NSIndexPath indexPath;
        UITableViewScrollPosition position;
        bool animated;
        friend bool operator==(const ScrollRequest&, const ScrollRequest&) = default;
    };
    const std::vector<ScrollRequest>& scrollRequests() const { return scrollRequests_; }

    // Passing effects: they go to the view-effects service, and the table keeps nothing.
    void flashScrollIndicators();

    // Selection.
    std::optional<NSIndexPath> indexPathForSelectedRow() const { return selected_; }
    void deselectRowAtIndexPathAnimated(const NSIndexPath& indexPath, bool animated);

    // The user's gestures. A tap selects the row and tells the delegate; a long press opens
    // the row's edit menu in the window when the delegate allows. Each answers whether
    // something happened.
    bool userTapRowAtIndexPath(const NSIndexPath& indexPath);
    bool userLongPressRowAtIndexPath(const NSIndexPath& indexPath);

    void layoutSubviews() override;

private:
    void loadVisibleCells();
    void recycleVisibleCells();
    std::shared_ptr<UITableViewCell> makeCell(const std::string& identifier);

    std::weak_ptr<UITableViewDataSource> dataSource_;
    std::weak_ptr<UITableViewDelegate> delegate_;
    std::map<std::string, CellFactory> factories_;
    std::map<std::string, std::vector<std::shared_ptr<UITableViewCell>>> reusePool_;
    std::map<NSInteger, std::shared_ptr<UITableViewCell>> visibleCells_;
    std::optional<NSInteger> rowCount_;
    NSInteger firstVisibleRow_ = 0;
    NSInteger capacity_ = kDefaultVisibleTableRows;
    bool cellsStale_ = true;
    std::vector<ScrollRequest> scrollRequests_;
    std::optional<NSIndexPath> selected_;
};

} // namespace quorvex
