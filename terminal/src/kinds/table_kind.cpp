#include "kinds/kinds.hpp"
#include "platform/ui_table_view.hpp"
#include "terminal/view_layout.hpp"
#include "terminal/view_renderer.hpp"

#include <algorithm>

namespace quorvex {

namespace {

NSInteger rowCount(const UITableView& table) {
    return table.numberOfSections() > 0 ? table.numberOfRowsInSection(0) : 0;
}

// As wide as it may be, and high enough for its header and every row.
CellSize measureTable(const UITableView& table, int maxWidth) {
    const NSInteger header = table.titleForHeaderInSection(0) ? 1 : 0;
    return {maxWidth, static_cast<int>(std::min<NSInteger>(header + rowCount(table), 1000))};
}

// One row: the cell's content in a line, its accessory at the right, highlighted under the
// cursor.
void drawCell(ViewRenderer& renderer, UITableViewCell& cell, const Rect& line, bool highlighted) {
    const TerminalTheme& theme = renderer.theme();
    if (highlighted) {
        renderer.grid().fill(line, theme.highlighted(theme.text()));
    }
    const Rect content{line.x + 1, line.y, std::max(0, line.width - 4), 1};
    for (const auto& [subview, rect] : view_layout::arrangeSubviews(cell, content)) {
        renderer.draw(*subview, rect);
    }
    const int accessoryX = line.right() - 2;
    if (cell.accessoryType() == UITableViewCellAccessoryDisclosureIndicator) {
        renderer.grid().drawText(accessoryX, line.y, "›", theme.secondary());
    } else if (cell.accessoryType() == UITableViewCellAccessoryCheckmark) {
        renderer.grid().drawText(accessoryX, line.y, "✓", theme.tinted(cell.effectiveTintColor()));
    }
}

// The header, then the rows in view, asked of the data source; ▲ and ▼ where more rows are
// above or below. The table is told how many rows fit: the one thing drawing writes back.
void drawTable(ViewRenderer& renderer, UITableView& table, const Rect& area) {
    const TerminalTheme& theme = renderer.theme();
    int y = area.y;
    if (const auto header = table.titleForHeaderInSection(0)) {
        renderer.grid().drawTextFitted(area.x + 2, y, *header, theme.secondary(), area.width - 2);
        ++y;
    }
    const int capacity = std::max(1, area.bottom() - y);
    table.setVisibleRowCapacity(capacity);
    const NSInteger rows = rowCount(table);
    const bool showCursor = renderer.focused(table);
    const NSInteger cursor = renderer.state().tableCursor(table);
    const NSInteger first = table.firstVisibleRow();
    const NSInteger end = std::min<NSInteger>(rows, first + capacity);
    const auto self = table.sharedAs<UITableView>();
    for (NSInteger row = first; row < end; ++row, ++y) {
        const Rect line{area.x, y, area.width, 1};
        if (const auto cell = table.cellForRowAtIndexPath(NSIndexPath{0, row})) {
            drawCell(renderer, *cell, line, showCursor && row == cursor);
        }
        renderer.addHotspot(line, HotspotRole::TableRow, self, row);
    }
    if (first > 0) {
        renderer.grid().drawText(area.right() - 1, area.bottom() - capacity, "▲",
                                 theme.secondary());
    }
    if (end < rows) {
        renderer.grid().drawText(area.right() - 1, area.bottom() - 1, "▼", theme.secondary());
    }
    if (rows > 0) {
        renderer.addControlHotspot(table, area);
    }
}

void addTableFocusStop(UITableView& table, FocusStops& stops) {
    if (rowCount(table) > 0) {
        addControlFocusStop(table, stops);
    }
}

// Enter taps the row under the cursor.
Activation activateTable(UITableView& table, const InteractionState& state) {
    return table.userTapRowAtIndexPath(NSIndexPath{0, state.tableCursor(table)})
               ? Activation::Done
               : Activation::Ignored;
}

// A click on the table away from its rows does nothing; the rows are their own hotspots.
void clickTable(UITableView&) {}

// The cursor moves by a row, by a page of the rows in view, or to either end.
bool moveTableCursor(UITableView& table, InteractionState& state, RowMove move) {
    const NSInteger rows = table.numberOfRowsInSection(0);
    if (rows <= 0) {
        return false;
    }
    const NSInteger page = std::max<NSInteger>(1, table.visibleRowCapacity() - 1);
    state.setTableCursor(table, movedRow(move, state.tableCursor(table), page, rows - 1));
    return true;
}

// Enter is offered on rows that can be selected, Copy where the delegate shows the edit menu
// for the row.
std::string tableKeyHint(UITableView& table, const InteractionState& state) {
    std::string hint = "↑↓ move";
    const NSIndexPath row{0, state.tableCursor(table)};
    const auto cell = table.cellForRowAtIndexPath(row);
    if (!cell || cell->selectionStyle() != UITableViewCellSelectionStyleNone) {
        hint += "  ⏎ open";
    }
    const auto delegate = table.delegate();
    if (delegate && delegate->tableViewShouldShowMenuForRowAtIndexPath(table, row)) {
        hint += "  c copy";
    }
    return hint;
}

constexpr KindHooks<UITableView> kHooks{.measure = measureTable,
                                        .draw = drawTable,
                                        .addFocusStops = addTableFocusStop,
                                        .activate = activateTable,
                                        .click = clickTable,
                                        .moveRows = moveTableCursor,
                                        .keyHint = tableKeyHint};

} // namespace

constinit const ViewKind kTableKind = makeViewKind<UITableView, kHooks>();

} // namespace quorvex
