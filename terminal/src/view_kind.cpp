/*
 * Matches views to the kinds that draw them, using one ordered table, and remembers the answer by
 * class. The focus search walks a view tree in subview order and leaves each view that has a kind
 * to that kind. Row movement in lists is plain arithmetic, kept within the rows that exist.
 */
#include "terminal/view_kind.hpp"

#include "kinds/kinds.hpp"

#include <algorithm>
#include <array>
#include <typeindex>
#include <unordered_map>

namespace quorvex {

namespace {

// A subclass's kind comes before its base's: the first kind that matches is the view's.
constexpr std::array<const ViewKind*, 12> kKinds{
    &kLabelKind,   &kVoiceShortcutButtonKind, &kButtonKind, &kTextFieldKind, &kSwitchKind,
    &kControlKind, &kActivityIndicatorKind,   &kPickerKind, &kTableKind,     &kToolbarKind,
    &kImageKind,   &kNavigationBarKind,
};

const ViewKind* findKind(const UIView& view) {
    for (const ViewKind* kind : kKinds) {
        if (kind->matches(view)) {
            return kind;
        }
    }
    // Null marks a view without a kind, which callers treat as a plain container of subviews.
    return nullptr;
}

} // namespace

// The first view of a class decides for all later ones, so a kind's matches must depend on the
// class alone and not on the state of the view.
const ViewKind* viewKindOf(const UIView& view) {
    // Looked up once per class: drawing happens on the main thread only.
    static std::unordered_map<std::type_index, const ViewKind*> kindsByClass;
    const std::type_index type(typeid(view));
    const auto found = kindsByClass.find(type);
    if (found != kindsByClass.end()) {
        return found->second;
    }
    // A null answer is stored too, so plain containers are not searched for again.
    return kindsByClass.emplace(type, findKind(view)).first->second;
}

const ViewKind* viewKindOf(const std::shared_ptr<NSObject>& object) {
    const auto* view = dynamic_cast<const UIView*>(object.get());
    // Casting a null pointer gives null, so an empty object is answered like one that is not a
    // view.
    return view != nullptr ? viewKindOf(*view) : nullptr;
}

// last is an index and not a count, and it must be at least 0 for the clamp to have a valid range.
// PageDown from row 7 with a page of 10 and a last row of 12 aims at 17 and lands on 12.
NSInteger movedRow(RowMove move, NSInteger row, NSInteger page, NSInteger last) {
    NSInteger target = row;
    switch (move) {
    case RowMove::Up:
        target = row - 1;
        break;
    case RowMove::Down:
        target = row + 1;
        break;
    case RowMove::PageUp:
        target = row - page;
        break;
    case RowMove::PageDown:
        target = row + page;
        break;
    case RowMove::First:
        target = 0;
        break;
    case RowMove::Last:
        target = last;
        break;
    }
    return std::clamp<NSInteger>(target, 0, last);
}

void addControlFocusStop(UIView& control, FocusStops& stops) {
    if (control.isUserInteractionEnabled()) {
        stops.push_back(control.sharedAs<UIView>());
    }
}

void addFocusStops(UIView& root, FocusStops& stops) {
    // Hiding a view takes everything beneath it out of the focus order as well.
    if (root.isHidden()) {
        return;
    }
    if (const ViewKind* kind = viewKindOf(root)) {
        if (kind->addFocusStops != nullptr) {
            kind->addFocusStops(root, stops);
        }
        // The search stops here even for a kind that adds no stops, so subviews inside such a view
        // are never reached from this walk.
        return;
    }
    for (const auto& subview : root.subviews()) {
        addFocusStops(*subview, stops);
    }
}

} // namespace quorvex
