#pragma once

#include "platform/ui_view.hpp"
#include "terminal/cell_grid.hpp"
#include "terminal/frame_map.hpp"
#include "terminal/view_layout.hpp"

#include <optional>

namespace quorvex {

class ViewRenderer;

// How the terminal shows one kind of toolkit view: the room its content takes, its drawing,
// and what of it Tab reaches. A view without a kind is a container: its background is drawn
// and its subviews are arranged (view_layout) and drawn in turn.
struct ViewKind {
    bool (*matches)(const UIView& view) = nullptr;
    // The content's size within maxWidth columns; without it the view is sized by its
    // subviews.
    CellSize (*measure)(const UIView& view, int maxWidth) = nullptr;
    // Draws the view whole; it does not arrange its subviews. Without it nothing is drawn
    // beyond the background.
    void (*draw)(ViewRenderer& renderer, UIView& view, const Rect& area) = nullptr;
    // Adds, in Tab order, the objects of the view that take the focus.
    void (*addFocusStops)(UIView& view, FocusStops& stops) = nullptr;
};

// A kind from functions that take the view's own class: makeViewKind<UILabel, measureLabel,
// drawLabel>(). A view of a subclass has the kind unless a kind of the subclass comes first.
template <class View, auto Measure, auto Draw, auto AddFocusStops = nullptr>
constexpr ViewKind makeViewKind() {
    ViewKind kind;
    kind.matches = [](const UIView& view) { return dynamic_cast<const View*>(&view) != nullptr; };
    if constexpr (Measure != nullptr) {
        kind.measure = [](const UIView& view, int maxWidth) {
            return Measure(static_cast<const View&>(view), maxWidth);
        };
    }
    if constexpr (Draw != nullptr) {
        kind.draw = [](ViewRenderer& renderer, UIView& view, const Rect& area) {
            Draw(renderer, static_cast<View&>(view), area);
        };
    }
    if constexpr (AddFocusStops != nullptr) {
        kind.addFocusStops = [](UIView& view, FocusStops& stops) {
            AddFocusStops(static_cast<View&>(view), stops);
        };
    }
    return kind;
}

// The kind of a view, or null for a container.
const ViewKind* viewKindOf(const UIView& view);

// Adds, in Tab order, what takes the focus in a view tree; hidden views offer nothing.
void addFocusStops(UIView& root, FocusStops& stops);

} // namespace quorvex
