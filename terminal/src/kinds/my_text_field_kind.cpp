#include "kinds/kinds.hpp"
#include "look/my_text_field.hpp"
#include "terminal/view_renderer.hpp"

namespace quorvex {

namespace {

// The entry field's line is drawn once awakeFromNib has installed it. The kind matches only
// entry fields, so the field is one.
bool hasLine(const UITextField& field) {
    const auto line = static_cast<const MyTextField&>(field).bottomBorder();
    return line && line->superview().get() == &field;
}

CellSize measureMyTextField(const UITextField& field, int maxWidth) {
    CellSize size = measureTextField(field, maxWidth);
    size.height += hasLine(field) ? 1 : 0;
    return size;
}

// A text field over its line, dim with the field.
void drawMyTextField(ViewRenderer& renderer, UITextField& field, const Rect& area) {
    drawTextField(renderer, field, area);
    if (hasLine(field) && area.height > 1) {
        Style line = renderer.theme().text();
        line.attributes |= field.isEnabled() ? kAttrNone : kAttrDim;
        renderer.grid().drawHorizontalLine(area.x, area.y + 1, area.width, line);
    }
}

// A text field in all but its size and drawing.
constexpr KindHooks<UITextField> kHooks = [] {
    KindHooks<UITextField> hooks = kTextFieldHooks;
    hooks.measure = measureMyTextField;
    hooks.draw = drawMyTextField;
    return hooks;
}();

} // namespace

constinit const ViewKind kMyTextFieldKind = makeViewKind<UITextField, kHooks, MyTextField>();

} // namespace quorvex
