#pragma once

#include "platform/ui_view.hpp"
#include "terminal/cell_grid.hpp"
#include "terminal/frame_map.hpp"
#include "terminal/interaction_state.hpp"
#include "terminal/view_layout.hpp"

#include <string>
#include <type_traits>

namespace quorvex {

class ViewRenderer;

// What Enter on a focused view did.
enum class Activation { Ignored, Done, NextControl };

// The keys that move within a view's rows (the arrows and j/k, the wheel, the page keys).
enum class RowMove { Up, Down, PageUp, PageDown, First, Last };

// Where a move takes a position among rows 0 to last: by a row, by a page, or to either end.
NSInteger movedRow(RowMove move, NSInteger row, NSInteger page, NSInteger last);

// How the terminal shows and drives one kind of toolkit view; each hook is optional. A view
// without a kind is a container: its background is drawn and its subviews are arranged
// (view_layout) and drawn in turn.
struct ViewKind {
    bool (*matches)(const UIView& view) = nullptr;
    // The content's size within maxWidth columns; without it the view is sized by its
    // subviews.
    CellSize (*measure)(const UIView& view, int maxWidth) = nullptr;
    // Draws the view whole; it does not arrange its subviews. Without it only the background
    // is drawn.
    void (*draw)(ViewRenderer& renderer, UIView& view, const Rect& area) = nullptr;
    // Adds, in Tab order, the objects of the view that take the focus.
    void (*addFocusStops)(UIView& view, FocusStops& stops) = nullptr;
    // Enter while the view has the focus.
    Activation (*activate)(UIView& view, const InteractionState& state) = nullptr;
    // A click on the view's face; without it a click is Enter.
    void (*click)(UIView& view) = nullptr;
    // Moves within the view's rows; false when it has none to move in.
    bool (*moveRows)(UIView& view, InteractionState& state, RowMove move) = nullptr;
    // The first entries of the key hint while the view has the focus.
    std::string (*keyHint)(UIView& view, const InteractionState& state) = nullptr;
};

// A kind's hooks, taking the view's own class.
template <class View>
struct KindHooks {
    CellSize (*measure)(const View& view, int maxWidth) = nullptr;
    void (*draw)(ViewRenderer& renderer, View& view, const Rect& area) = nullptr;
    void (*addFocusStops)(View& view, FocusStops& stops) = nullptr;
    Activation (*activate)(View& view, const InteractionState& state) = nullptr;
    void (*click)(View& view) = nullptr;
    bool (*moveRows)(View& view, InteractionState& state, RowMove move) = nullptr;
    std::string (*keyHint)(View& view, const InteractionState& state) = nullptr;
};

// The kind of the class Matched and its subclasses (unless a subclass's kind comes first in
// the list), with hooks written for View, Matched or one of its bases:
//     constexpr KindHooks<UILabel> kHooks{.measure = measureLabel, .draw = drawLabel};
//     constinit const ViewKind kLabelKind = makeViewKind<UILabel, kHooks>();
template <class View, const KindHooks<View>& Hooks, class Matched = View>
constexpr ViewKind makeViewKind() {
    static_assert(std::is_base_of_v<View, Matched>);
    ViewKind kind;
    kind.matches = [](const UIView& view) {
        return dynamic_cast<const Matched*>(&view) != nullptr;
    };
    if constexpr (Hooks.measure != nullptr) {
        kind.measure = [](const UIView& view, int maxWidth) {
            return Hooks.measure(static_cast<const View&>(view), maxWidth);
        };
    }
    if constexpr (Hooks.draw != nullptr) {
        kind.draw = [](ViewRenderer& renderer, UIView& view, const Rect& area) {
            Hooks.draw(renderer, static_cast<View&>(view), area);
        };
    }
    if constexpr (Hooks.addFocusStops != nullptr) {
        kind.addFocusStops = [](UIView& view, FocusStops& stops) {
            Hooks.addFocusStops(static_cast<View&>(view), stops);
        };
    }
    if constexpr (Hooks.activate != nullptr) {
        kind.activate = [](UIView& view, const InteractionState& state) {
            return Hooks.activate(static_cast<View&>(view), state);
        };
    }
    if constexpr (Hooks.click != nullptr) {
        kind.click = [](UIView& view) { Hooks.click(static_cast<View&>(view)); };
    }
    if constexpr (Hooks.moveRows != nullptr) {
        kind.moveRows = [](UIView& view, InteractionState& state, RowMove move) {
            return Hooks.moveRows(static_cast<View&>(view), state, move);
        };
    }
    if constexpr (Hooks.keyHint != nullptr) {
        kind.keyHint = [](UIView& view, const InteractionState& state) {
            return Hooks.keyHint(static_cast<View&>(view), state);
        };
    }
    return kind;
}

// The kind of a view, or null for a container.
const ViewKind* viewKindOf(const UIView& view);

// The kind of a focused object, when it is a view with one.
const ViewKind* viewKindOf(const std::shared_ptr<NSObject>& object);

// Adds, in Tab order, what takes the focus in a view tree; hidden views offer nothing.
void addFocusStops(UIView& root, FocusStops& stops);

} // namespace quorvex
