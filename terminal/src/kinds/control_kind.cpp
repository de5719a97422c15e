#include "kinds/kinds.hpp"
#include "platform/ui_control.hpp"

namespace quorvex {

// A control of no kind of its own keeps its insides to itself: it is sized by its subviews
// but only its background is drawn.
constinit const ViewKind kControlKind = makeViewKind<UIControl, nullptr, nullptr>();

} // namespace quorvex
