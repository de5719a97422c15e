#include "terminal/view_layout.hpp"

#include "platform/ui_table_view.hpp"
#include "platform/ui_table_view_cell.hpp"
#include "terminal/view_kind.hpp"

#include <algorithm>

namespace quorvex::view_layout {

namespace {

bool isRoundedTile(const UIView& view) {
    return view.backgroundColor().has_value() && view.layer().cornerRadius > 0 &&
           !view.subviews().empty();
}

// A table row is one line: a cell and its content view always arrange in a row.
bool laysOutInRow(const UIView& view) {
    return dynamic_cast<const UITableViewCell*>(&view) != nullptr ||
           dynamic_cast<const UITableViewCell*>(view.superview().get()) != nullptr;
}

bool isVertical(const UIView& view) {
    return view.layout().axis == LayoutAxis::vertical && !laysOutInRow(view);
}

// A standard gap of the layout is a cell: a row between stacked views, a column between views
// side by side.
int spacingOf(const UIView& view) {
    return laysOutInRow(view) ? std::max(1, view.layout().spacing) : view.layout().spacing;
}

// A container's size from its subviews.
CellSize stackSize(const UIView& view, int maxWidth) {
    const bool vertical = isVertical(view);
    const int inset = isRoundedTile(view) ? 2 : 0;
    CellSize total;
    bool first = true;
    for (const auto& subview : view.subviews()) {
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
    total.width += inset;
    return total;
}

// Places children along one axis: fixed sizes first, then the flexible ones share the rest.
std::vector<int> mainAxisSizes(const std::vector<int>& preferred, const std::vector<bool>& flexible,
                               int available, int spacing) {
    const int count = static_cast<int>(preferred.size());
    int fixed = count > 1 ? spacing * (count - 1) : 0;
    int flexibleCount = 0;
    for (int index = 0; index < count; ++index) {
        if (flexible[static_cast<std::size_t>(index)]) {
            ++flexibleCount;
        } else {
            fixed += preferred[static_cast<std::size_t>(index)];
        }
    }
    std::vector<int> sizes(preferred);
    int left = std::max(0, available - fixed);
    for (int index = 0; index < count && flexibleCount > 0; ++index) {
        if (flexible[static_cast<std::size_t>(index)]) {
            const int share = left / flexibleCount;
            sizes[static_cast<std::size_t>(index)] = share;
            left -= share;
            --flexibleCount;
        }
    }
    return sizes;
}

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
    CellSize size = kind != nullptr && kind->measure != nullptr ? kind->measure(view, maxWidth)
                                                                : stackSize(view, maxWidth);
    // A character of the layout is a cell.
    if (const auto characters = view.layout().widthInCharacters) {
        size.width = *characters;
    }
    size.width = std::min(size.width, std::max(0, maxWidth));
    return size;
}

int requiredHeight(const UIView& view, int width) {
    // A flexible table scrolls its own rows in whatever room it gets.
    if (view.layout().flexible && dynamic_cast<const UITableView*>(&view) != nullptr) {
        return 0;
    }
    if (drawsOwnContent(view) || !isVertical(view)) {
        return preferredSize(view, width).height;
    }
    const int inner = std::max(0, width - (isRoundedTile(view) ? 2 : 0));
    const auto& subviews = view.subviews();
    int total = subviews.size() > 1 ? spacingOf(view) * static_cast<int>(subviews.size() - 1) : 0;
    for (const auto& subview : subviews) {
        total += subview->layout().flexible ? requiredHeight(*subview, inner)
                                            : preferredSize(*subview, inner).height;
    }
    return total;
}

ArrangedViews arrangeSubviews(const UIView& view, const Rect& area) {
    ArrangedViews arranged;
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
    std::vector<CellSize> sizes;
    for (const auto& subview : view.subviews()) {
        const CellSize size = preferredSize(*subview, inner.width);
        sizes.push_back(size);
        preferred.push_back(vertical ? size.height : size.width);
        flexible.push_back(subview->layout().flexible);
    }
    const std::vector<int> main =
        mainAxisSizes(preferred, flexible, vertical ? inner.height : inner.width, spacing);
    int position = vertical ? inner.y : inner.x;
    const int end = vertical ? inner.bottom() : inner.right();
    for (std::size_t index = 0; index < view.subviews().size(); ++index) {
        const auto& subview = view.subviews()[index];
        const int length = std::max(0, std::min(main[index], end - position));
        Rect rect;
        if (vertical) {
            const bool fill =
                layout.alignment == LayoutAlignment::fill && !subview->layout().widthInCharacters;
            const int width = fill ? inner.width : std::min(sizes[index].width, inner.width);
            rect = Rect{inner.x + crossAxisOffset(layout.alignment, inner.width, width), position,
                        width, length};
        } else {
            const bool fill = layout.alignment == LayoutAlignment::fill || row;
            const int height = fill ? inner.height : std::min(sizes[index].height, inner.height);
            rect = Rect{position, inner.y + crossAxisOffset(layout.alignment, inner.height, height),
                        length, height};
        }
        arranged.emplace_back(subview, rect);
        position = std::min(end, position + length + spacing);
    }
    return arranged;
}

} // namespace quorvex::view_layout
