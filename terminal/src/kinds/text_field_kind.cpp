#include "kinds/kinds.hpp"
#include "platform/ui_text_field.hpp"
#include "terminal/terminal_config.hpp"
#include "terminal/view_renderer.hpp"

#include <algorithm>
#include <optional>
#include <string_view>

namespace quorvex {

namespace {

// The graphemes from `first` on, as many as fit, with the caret (a byte offset) reversed.
void drawEditedText(CellGrid& grid, const std::vector<Grapheme>& graphemes,
                    std::optional<std::size_t> caret, const Style& style, const Rect& area) {
    // The caret's grapheme (the end without a caret), and the first one drawn: the text's
    // start when the caret fits, else as far on as keeps the caret and its cell in the field.
    std::size_t caretIndex = 0;
    for (std::size_t offset = 0; caretIndex < graphemes.size() && (!caret || offset < *caret);
         ++caretIndex) {
        offset += graphemes[caretIndex].text.size();
    }
    std::size_t first = 0;
    int width = 1;
    for (std::size_t index = 0; index < caretIndex; ++index) {
        width += graphemes[index].width;
    }
    while (width > area.width && first < caretIndex) {
        width -= graphemes[first].width;
        ++first;
    }
    int x = area.x;
    for (std::size_t index = first; index < graphemes.size(); ++index) {
        const Grapheme& grapheme = graphemes[index];
        if (x + grapheme.width > area.right()) {
            break;
        }
        const bool atCaret = caret && index == caretIndex;
        Style cell = style;
        if (atCaret) {
            cell.attributes |= kAttrReverse;
        }
        x += grid.drawText(x, area.y, grapheme.text, cell);
    }
    if (caret && caretIndex == graphemes.size() && x < area.right()) {
        grid.fill(Rect{x, area.y, 1, 1}, Style{{}, {}, kAttrReverse});
    }
}

// The stretch of the text a row can show around the caret (the end without one), with the
// caret's offset in it, so a long field costs no more per keystroke than a short one. Cuts
// move to the nearest character starts.
struct Stretch {
    std::string_view text;
    std::optional<std::size_t> caret;
};

Stretch stretchAround(std::string_view text, std::optional<std::size_t> caret) {
    const auto continues = [&text](std::size_t at) {
        return (static_cast<unsigned char>(text[at]) & 0xC0U) == 0x80U;
    };
    const std::size_t at = std::min(caret.value_or(text.size()), text.size());
    const std::size_t reach = terminal_config::kTextFieldTailBytes;
    std::size_t start = at > reach ? at - reach : 0;
    std::size_t end = std::min(text.size(), at + reach);
    while (start < at && continues(start)) {
        ++start;
    }
    while (end < text.size() && continues(end)) {
        ++end;
    }
    return {text.substr(start, end - start),
            caret ? std::optional<std::size_t>(at - start) : std::nullopt};
}

// The line the field asks for, under its text in the line's colour, dim with the field.
void drawBottomBorder(ViewRenderer& renderer, const UITextField& field, const Rect& area) {
    const auto line = field.bottomBorderView();
    if (!line || area.height < 2) {
        return;
    }
    const Style style =
        renderer.theme().tinted(line->backgroundColor().value_or(UIColor::labelColor()),
                                field.isEnabled() ? kAttrNone : kAttrDim);
    renderer.grid().drawHorizontalLine(area.x, area.y + 1, area.width, style);
}

// A field with a bottom border takes a row more, for the line under its text.
CellSize measureTextField(const UITextField& field, int) {
    const auto& stored = field.text();
    const Stretch end = stretchAround(stored ? *stored : std::string_view(), std::nullopt);
    const int text =
        std::max(displayWidth(end.text), displayWidth(field.placeholder().value_or("")));
    return {std::max(terminal_config::kTextFieldMinWidth, text + 2),
            field.bottomBorderView() ? 2 : 1};
}

// The text or the placeholder, with a block cursor at the caret while the field is first
// responder. A text longer than the field shows the stretch around the caret.
void drawTextField(ViewRenderer& renderer, UITextField& field, const Rect& area) {
    const TerminalTheme& theme = renderer.theme();
    CellGrid& grid = renderer.grid();
    const auto& stored = field.text();
    const std::string_view text = stored ? *stored : std::string_view();
    const bool editing = field.isFirstResponder() && field.isEnabled();
    Style style = theme.text();
    if (field.textColor()) {
        style.foreground = theme.color(*field.textColor());
    }
    if (!field.isEnabled()) {
        style.attributes |= kAttrDim;
    }
    if (text.empty()) {
        // The placeholder stays until typing starts, behind the cursor.
        const int cursor = editing ? 1 : 0;
        grid.drawTextFitted(area.x + cursor, area.y, field.placeholder().value_or(""),
                            theme.secondary(), area.width - cursor);
        if (editing) {
            grid.fill(Rect{area.x, area.y, 1, 1}, Style{{}, {}, kAttrReverse});
        }
    } else {
        const Stretch shown =
            stretchAround(text, editing ? std::optional(field.caretOffset()) : std::nullopt);
        drawEditedText(grid, splitGraphemes(shown.text), shown.caret, style, area);
    }
    drawBottomBorder(renderer, field, area);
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

constexpr KindHooks<UITextField> kHooks{.measure = measureTextField,
                                        .draw = drawTextField,
                                        .addFocusStops = addTextFieldFocusStop,
                                        .activate = activateTextField,
                                        .click = clickTextField};

} // namespace

constinit const ViewKind kTextFieldKind = makeViewKind<UITextField, kHooks>();

} // namespace quorvex
