#include "kinds/kinds.hpp"
#include "platform/ui_control.hpp"

namespace quorvex {

namespace {

constexpr KindHooks<UIControl> kHooks{.activate = activateControl<UIControl>};

} // namespace

// A control of no kind of its own keeps its insides to itself: it is sized by its subviews
// but only its background is drawn. Enter taps it.
constinit const ViewKind kControlKind = makeViewKind<UIControl, kHooks>();

} // namespace quorvex
