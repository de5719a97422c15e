#include "kinds/kinds.hpp"
#include "platform/ui_text_field.hpp"
#include "terminal/terminal_config.hpp"
#include "terminal/view_renderer.hpp"

#include <algorithm>

namespace quorvex {

CellSize measureTextField(const UITextField& field, int) {
    const int text = std::max(displayWidth(field.text().value_or("")),
                              displayWidth(field.placeholder().value_or("")));
    return {std::max(terminal_config::kTextFieldMinWidth, text + 2), 1};
}

// The text (the end of a text longer than the field, where typing happens) or the
// placeholder, with a block cursor while the field is first responder.
void drawTextField(ViewRenderer& renderer, UITextField& field, const Rect& area) {
    const TerminalTheme& theme = renderer.theme();
    CellGrid& grid = renderer.grid();
    const std::string text = field.text().value_or("");
    const bool editing = field.isFirstResponder() && field.isEnabled();
    Style style = theme.text();
    if (field.textColor()) {
        style.foreground = theme.color(*field.textColor());
    }
    if (!field.isEnabled()) {
        style.attributes |= kAttrDim;
    }
    int cursorX = area.x;
    if (text.empty()) {
        // The placeholder stays until typing starts, behind the cursor.
        const int cursor = editing ? 1 : 0;
        grid.drawTextFitted(area.x + cursor, area.y, field.placeholder().value_or(""),
                            theme.secondary(), area.width - cursor);
    } else {
        const std::vector<Grapheme> graphemes = splitGraphemes(text);
        int width = 0;
        std::size_t first = graphemes.size();
        while (first > 0 && width + graphemes[first - 1].width < area.width) {
            width += graphemes[first - 1].width;
            --first;
        }
        for (std::size_t index = first; index < graphemes.size(); ++index) {
            cursorX += grid.drawText(cursorX, area.y, graphemes[index].text, style);
        }
    }
    if (editing) {
        grid.fill(Rect{cursorX, area.y, 1, 1}, Style{{}, {}, kAttrReverse});
    }
    if (field.isEnabled()) {
        renderer.addControlHotspot(field, area);
    }
}

void addTextFieldFocusStop(UITextField& field, FocusStops& stops) {
    if (field.isEnabled()) {
        addControlFocusStop(field, stops);
    }
}

// Enter returns in the field with the keyboard, and gives the keyboard to another.
Activation activateTextField(UITextField& field, const InteractionState&) {
    const bool done =
        field.isFirstResponder() ? field.returnKeyPressed() : field.becomeFirstResponder();
    return done ? Activation::Done : Activation::Ignored;
}

// A click gives the field the keyboard.
void clickTextField(UITextField& field) {
    field.becomeFirstResponder();
}

constinit const ViewKind kTextFieldKind = makeViewKind<UITextField, kTextFieldHooks>();

} // namespace quorvex
