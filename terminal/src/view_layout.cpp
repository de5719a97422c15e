/*
 * Measures and places views on a grid of character cells. preferredSize and stackSize call each
 * other down the tree to size a view within a given width, and arrangeSubviews turns those sizes
 * into rectangles for one level of the tree per call. Both measuring and arranging break an
 * overlong row of fixed views with wrappedLines. Where room runs out, views are cut down to an
 * empty rectangle rather than dropped from the result.
 */
#include "terminal/view_layout.hpp"

#include "platform/ui_table_view.hpp"
#include "platform/ui_table_view_cell.hpp"
#include "terminal/view_kind.hpp"

#include <algorithm>
#include <limits>

namespace quorvex::view_layout {

namespace {

// Such a tile keeps one column free at each side; a view without subviews does not count, having
// nothing to set in.
bool isRoundedTile(const UIView& view) {
    return view.backgroundColor().has_value() && view.layer().cornerRadius > 0 &&
           !view.subviews().empty();
}

// A table row is one line: a cell and its content view always arrange in a row.
bool laysOutInRow(const UIView& view) {
    // The second test reaches only the direct subviews of a cell; views nested deeper follow their
    // own axis.
    return dynamic_cast<const UITableViewCell*>(&view) != nullptr ||
           dynamic_cast<const UITableViewCell*>(view.superview().get()) != nullptr;
}

bool isVertical(const UIView& view) {
    return view.layout().axis == LayoutAxis::vertical && !laysOutInRow(view);
}

// A standard gap of the layout is a cell: a row between stacked views, a column between views
// side by side.
int spacingOf(const UIView& view) {
    // At least one column in a table row, so that neighbouring texts do not run together even when
    // the layout asks for no spacing.
    return laysOutInRow(view) ? std::max(1, view.layout().spacing) : view.layout().spacing;
}

// A row of views of fixed widths (a sheet's buttons) goes on onto more lines where it is
// wider than its room.
bool canWrap(const UIView& view) {
    const auto& subviews = view.subviews();
    // A single flexible view rules wrapping out, since it takes whatever room its neighbours
    // leave.
    return !isVertical(view) && !laysOutInRow(view) && subviews.size() > 1 &&
           std::none_of(subviews.begin(), subviews.end(),
                        [](const auto& subview) { return subview->layout().flexible; });
}

// The views of a row, line by line, as many on each line as fit within width.
std::vector<std::vector<std::size_t>> wrappedLines(const std::vector<CellSize>& sizes, int width,
                                                   int spacing) {
    // Starts with one empty line, so back() is valid from the beginning. Widths 10, 8 and 12 with
    // spacing 2 in a width of 20: the first two need 20 and share a line, the third would need 34
    // and starts another.
    std::vector<std::vector<std::size_t>> lines(1);
    int used = 0;
    for (std::size_t index = 0; index < sizes.size(); ++index) {
        const int needed =
            lines.back().empty() ? sizes[index].width : used + spacing + sizes[index].width;
        // A view wider than the whole width still goes on a line of its own, without an empty line
        // before it.
        if (!lines.back().empty() && needed > width) {
            lines.emplace_back();
            used = sizes[index].width;
        } else {
            used = needed;
        }
        lines.back().push_back(index);
    }
    return lines;
}

int lineWidth(const std::vector<std::size_t>& line, const std::vector<CellSize>& sizes,
              int spacing) {
    // An empty line is handled apart because size() - 1 is unsigned and would wrap around at 0.
    int width = line.empty() ? 0 : spacing * static_cast<int>(line.size() - 1);
    for (const std::size_t index : line) {
        width += sizes[index].width;
    }
    return width;
}

int lineHeight(const std::vector<std::size_t>& line, const std::vector<CellSize>& sizes) {
    int height = 0;
    for (const std::size_t index : line) {
        height = std::max(height, sizes[index].height);
    }
    return height;
}

// Sizes come in subview order, so an index into the result, as kept in the wrapped lines, is also
// an index into the view's subviews.
std::vector<CellSize> subviewSizes(const UIView& view, int maxWidth) {
    std::vector<CellSize> sizes;
    for (const auto& subview : view.subviews()) {
        sizes.push_back(preferredSize(*subview, maxWidth));
    }
    return sizes;
}

// A container's size from its subviews.
CellSize stackSize(const UIView& view, int maxWidth) {
    if (canWrap(view)) {
        const std::vector<CellSize> sizes = subviewSizes(view, maxWidth);
        CellSize total;
        for (const auto& line : wrappedLines(sizes, maxWidth, spacingOf(view))) {
            total.width = std::max(total.width, lineWidth(line, sizes, spacingOf(view)));
            // Lines follow each other without a gap, as they do in arrangeWrapped, so two lines of
            // height 1 measure 2 whatever the spacing.
            total.height += lineHeight(line, sizes);
        }
        return total;
    }
    const bool vertical = isVertical(view);
    const int inset = isRoundedTile(view) ? 2 : 0;
    CellSize total;
    bool first = true;
    for (const auto& subview : view.subviews()) {
        // In a row, too, each subview is measured against the full width and not against what its
        // neighbours leave. The sum can therefore pass maxWidth, and preferredSize cuts it
        // afterwards.
        const CellSize size = preferredSize(*subview, std::max(0, maxWidth - inset));
        const int gap = first ? 0 : spacingOf(view);
        first = false;
        if (vertical) {
            total.width = std::max(total.width, size.width);
            total.height += gap + size.height;
        } else {
            total.width += gap + size.width;
            total.height = std::max(total.height, size.height);
        }
    }
    // The inset of a tile is sideways only; it costs no rows.
    total.width += inset;
    return total;
}

// Places children along one axis: fixed sizes first; then the compressible ones share the
// rest, the smallest needs met first and none given more than it needs; then the flexible
// ones share what is left.
std::vector<int> mainAxisSizes(const std::vector<int>& preferred, const std::vector<bool>& flexible,
                               const std::vector<bool>& compressible, int available, int spacing) {
    const std::size_t count = preferred.size();
    // Gaps and fixed views are paid for first. With 30 available, spacing 1 and four views, of
    // which one is fixed at 5, this comes to 8 and leaves 22 for the others.
    int fixed = count > 1 ? spacing * static_cast<int>(count - 1) : 0;
    int flexibleCount = 0;
    std::vector<std::size_t> giving;
    for (std::size_t index = 0; index < count; ++index) {
        if (flexible[index]) {
            ++flexibleCount;
        } else if (compressible[index]) {
            giving.push_back(index);
        } else {
            fixed += preferred[index];
        }
    }
    std::vector<int> sizes(preferred);
    // Fixed views that need more than there is keep their sizes here; the caller cuts them at the
    // edge.
    int left = std::max(0, available - fixed);
    // Going from the smallest need up lets what a small view does not use pass to the larger ones.
    // The sort is stable, so equal needs are served in view order.
    std::stable_sort(giving.begin(), giving.end(),
                     [&](std::size_t a, std::size_t b) { return preferred[a] < preferred[b]; });
    for (std::size_t at = 0; at < giving.size(); ++at) {
        // With 22 left for needs of 4 and 20, the first share is 11, of which 4 is taken, and the
        // second view then gets 18.
        const int share = left / static_cast<int>(giving.size() - at);
        sizes[giving[at]] = std::min(preferred[giving[at]], share);
        left -= sizes[giving[at]];
    }
    for (std::size_t index = 0; index < count && flexibleCount > 0; ++index) {
        if (flexible[index]) {
            // Dividing by the number still waiting hands the remainder to the later views, so no
            // cell is lost: 10 among three gives 3, 3 and 4.
            const int share = left / flexibleCount;
            sizes[index] = share;
            left -= share;
            --flexibleCount;
        }
    }
    return sizes;
}

// Floored at 0, so a view larger than its room starts at the near edge. When centring leaves an
// odd cell, it falls after the view: a size of 4 in 9 starts at 2. Fill takes the default, as it
// needs no offset.
int crossAxisOffset(LayoutAlignment alignment, int available, int size) {
    switch (alignment) {
    case LayoutAlignment::center:
        return std::max(0, (available - size) / 2);
    case LayoutAlignment::trailing:
        return std::max(0, available - size);
    default:
        return 0;
    }
}

// A row too wide for its room, line by line, each line aligned as the row says.
ArrangedViews arrangeWrapped(const UIView& view, const Rect& inner,
                             const std::vector<CellSize>& sizes) {
    ArrangedViews arranged;
    const int spacing = spacingOf(view);
    int y = inner.y;
    for (const auto& line : wrappedLines(sizes, inner.width, spacing)) {
        const int height = lineHeight(line, sizes);
        int x = inner.x + crossAxisOffset(view.layout().alignment, inner.width,
                                          lineWidth(line, sizes, spacing));
        for (const std::size_t index : line) {
            // Cuts a view that is wider than the whole line at the right edge.
            const int width = std::min(sizes[index].width, std::max(0, inner.right() - x));
            // All views of a line get the line's height. Lines below the bottom edge are still
            // listed, with height 0, so that each subview has its entry.
            const int shown = std::max(0, std::min(height, inner.bottom() - y));
            arranged.emplace_back(view.subviews()[index], Rect{x, y, width, shown});
            x += sizes[index].width + spacing;
        }
        y += height;
    }
    return arranged;
}

} // namespace

bool drawsOwnContent(const UIView& view) {
    return viewKindOf(view) != nullptr;
}

Rect contentArea(const UIView& view, const Rect& area) {
    if (!isRoundedTile(view)) {
        return area;
    }
    return Rect{area.x + 1, area.y, std::max(0, area.width - 2), area.height};
}

CellSize preferredSize(const UIView& view, int maxWidth) {
    const ViewKind* kind = viewKindOf(view);
    // A kind that has no measure of its own is sized from its subviews, like a plain container.
    CellSize size = kind != nullptr && kind->measure != nullptr ? kind->measure(view, maxWidth)
                                                                : stackSize(view, maxWidth);
    // A character of the layout is a cell.
    if (const auto characters = view.layout().widthInCharacters) {
        // Replaces only the width; the height stays as measured for maxWidth. The limit below
        // still applies to it.
        size.width = *characters;
    }
    size.width = std::min(size.width, std::max(0, maxWidth));
    return size;
}

int requiredHeight(const UIView& view, int width) {
    // A flexible table scrolls its own rows in whatever room it gets.
    if (view.layout().flexible && dynamic_cast<const UITableView*>(&view) != nullptr) {
        // Asking for nothing here keeps a long table from demanding a row for each of its entries.
        return 0;
    }
    if (drawsOwnContent(view) || !isVertical(view)) {
        // Only a vertical stack can give up height through its flexible subviews; the others need
        // their full preferred height.
        return preferredSize(view, width).height;
    }
    const int inner = std::max(0, width - (isRoundedTile(view) ? 2 : 0));
    const auto& subviews = view.subviews();
    int total = subviews.size() > 1 ? spacingOf(view) * static_cast<int>(subviews.size() - 1) : 0;
    for (const auto& subview : subviews) {
        // A flexible subview is asked what it cannot do without, not what it would like. A label
        // of one row above a flexible table, with spacing 1, requires 1 + 1 + 0 = 2 rows, however
        // many rows the table has.
        total += subview->layout().flexible ? requiredHeight(*subview, inner)
                                            : preferredSize(*subview, inner).height;
    }
    return total;
}

ArrangedViews arrangeSubviews(const UIView& view, const Rect& area) {
    ArrangedViews arranged;
    // Nothing is placed inside a view that draws itself, even if it has subviews.
    if (drawsOwnContent(view) || view.subviews().empty()) {
        return arranged;
    }
    const Rect inner = contentArea(view, area);
    const ViewLayout& layout = view.layout();
    const bool row = laysOutInRow(view);
    const bool vertical = isVertical(view);
    const int spacing = spacingOf(view);
    std::vector<int> preferred;
    std::vector<bool> flexible;
    std::vector<bool> compressible;
    std::vector<CellSize> sizes;
    for (const auto& subview : view.subviews()) {
        // The same width limit applies to each subview, whatever the axis; sharing the room out
        // comes later, in mainAxisSizes.
        const CellSize size = preferredSize(*subview, inner.width);
        sizes.push_back(size);
        preferred.push_back(vertical ? size.height : size.width);
        flexible.push_back(subview->layout().flexible);
        compressible.push_back(subview->layout().compressible);
    }
    // With an unlimited width nothing breaks, so the front line is the whole row and its width
    // says whether the row fits. A row that fits goes on through the ordinary path.
    if (canWrap(view) &&
        lineWidth(wrappedLines(sizes, std::numeric_limits<int>::max(), spacing).front(), sizes,
                  spacing) > inner.width) {
        return arrangeWrapped(view, inner, sizes);
    }
    const std::vector<int> main = mainAxisSizes(preferred, flexible, compressible,
                                                vertical ? inner.height : inner.width, spacing);
    int position = vertical ? inner.y : inner.x;
    const int end = vertical ? inner.bottom() : inner.right();
    for (std::size_t index = 0; index < view.subviews().size(); ++index) {
        const auto& subview = view.subviews()[index];
        // position never passes end, so a view that no longer fits gets length 0 instead of a
        // negative one.
        const int length = std::max(0, std::min(main[index], end - position));
        Rect rect;
        if (vertical) {
            // A width given in characters wins over fill, and the view then sits at the left edge,
            // since fill has no offset.
            const bool fill =
                layout.alignment == LayoutAlignment::fill && !subview->layout().widthInCharacters;
            const int width = fill ? inner.width : std::min(sizes[index].width, inner.width);
            rect = Rect{inner.x + crossAxisOffset(layout.alignment, inner.width, width), position,
                        width, length};
        } else {
            // In a table row each view gets the full height whatever the alignment, which makes
            // its offset 0.
            const bool fill = layout.alignment == LayoutAlignment::fill || row;
            const int height = fill ? inner.height : std::min(sizes[index].height, inner.height);
            rect = Rect{position, inner.y + crossAxisOffset(layout.alignment, inner.height, height),
                        length, height};
        }
        arranged.emplace_back(subview, rect);
        // Stops at the end of the room, so the gap after the last view that fits cannot push later
        // ones outside the area.
        position = std::min(end, position + length + spacing);
    }
    return arranged;
}

} // namespace quorvex::view_layout
