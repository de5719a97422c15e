#include "kinds/kinds.hpp"
#include "look/my_text_field.hpp"
#include "terminal/view_renderer.hpp"

namespace quorvex {

namespace {

// The entry field's line is drawn once awakeFromNib has installed it.
bool hasLine(const MyTextField& field) {
    const auto line = field.bottomBorder();
    return line && line->superview().get() == &field;
}

CellSize measureMyTextField(const MyTextField& field, int maxWidth) {
    CellSize size = measureTextField(field, maxWidth);
    size.height += hasLine(field) ? 1 : 0;
    return size;
}

// A text field over its line, dim with the field.
void drawMyTextField(ViewRenderer& renderer, MyTextField& field, const Rect& area) {
    drawTextField(renderer, field, area);
    if (hasLine(field) && area.height > 1) {
        Style line = renderer.theme().text();
        line.attributes |= field.isEnabled() ? kAttrNone : kAttrDim;
        renderer.grid().drawHorizontalLine(area.x, area.y + 1, area.width, line);
    }
}

} // namespace

constinit const ViewKind kMyTextFieldKind =
    makeViewKind<MyTextField, measureMyTextField, drawMyTextField, addTextFieldFocusStop>();

} // namespace quorvex
