#include "kinds/kinds.hpp"
#include "platform/ui_switch.hpp"
#include "terminal/view_renderer.hpp"

namespace quorvex {

namespace {

CellSize measureSwitch(const UISwitch&, int) {
    return {3, 1};
}

// On: a knob at the right in the on tint (own, then the proxy's, then green); off: at the left.
void drawSwitch(ViewRenderer& renderer, UISwitch& control, const Rect& area) {
    const UIColor onTint = control.onTintColor().value_or(
        UISwitch::appearance().onTintColor().value_or(UIColor::systemGreenColor()));
    if (control.isOn()) {
        renderer.grid().drawText(area.x, area.y, "━●", renderer.theme().tinted(onTint, kAttrBold));
    } else {
        renderer.grid().drawText(area.x, area.y, "○━", renderer.theme().secondary());
    }
}

constexpr KindHooks<UISwitch> kHooks{
    .measure = measureSwitch, .draw = drawSwitch, .activate = activateControl<UISwitch>};

} // namespace

constinit const ViewKind kSwitchKind = makeViewKind<UISwitch, kHooks>();

} // namespace quorvex
