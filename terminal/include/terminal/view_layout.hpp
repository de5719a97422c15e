#pragma once

#include "platform/ui_view.hpp"
#include "terminal/cell_grid.hpp"

#include <memory>
#include <utility>
#include <vector>

namespace quorvex {

struct CellSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const CellSize&, const CellSize&) = default;
};

using ArrangedViews = std::vector<std::pair<std::shared_ptr<UIView>, Rect>>;

// Sizes and places views in cells: a view's ViewLayout (axis, spacing, alignment, width in
// characters, flexible; a gap and a character are a cell each) arranges its subviews, and each kind of control measures its own content (a
// label its wrapped lines, a button its title...). Hidden views keep their room, so a spinner
// that starts or a button that hides does not make the screen jump.
namespace view_layout {

CellSize preferredSize(const UIView& view, int maxWidth);

// The least height that shows all of a view's content within width: a flexible table may
// shrink to nothing (it scrolls its rows), everything else keeps its preferred height.
int requiredHeight(const UIView& view, int width);

// The subviews of view placed in area. Controls that draw their own insides (labels,
// buttons, fields, tables...) arrange nothing. Table cells always lay their content out in
// one row, since a table row is one line of the terminal.
ArrangedViews arrangeSubviews(const UIView& view, const Rect& area);

// True for the kinds of view the renderer draws whole, without looking at their subviews.
bool drawsOwnContent(const UIView& view);

// Inset of a view's content: rounded coloured views (the menu's icon tiles) get a column of
// their colour on each side.
Rect contentArea(const UIView& view, const Rect& area);

} // namespace view_layout

} // namespace quorvex
