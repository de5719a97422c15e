#include "kinds/kinds.hpp"
#include "platform/ui_navigation_bar.hpp"

namespace quorvex {

namespace {

CellSize measureNavigationBar(const UINavigationBar&, int maxWidth) {
    return {maxWidth, 2};
}

} // namespace

namespace {

constexpr KindHooks<UINavigationBar> kHooks{.measure = measureNavigationBar};

} // namespace

// The screen composer draws the navigation bar with the screen it belongs to (its items
// change with the navigation stack); as a view it only takes its two rows.
constinit const ViewKind kNavigationBarKind = makeViewKind<UINavigationBar, kHooks>();

} // namespace quorvex
