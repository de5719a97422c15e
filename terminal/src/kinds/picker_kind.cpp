#include "kinds/kinds.hpp"
#include "platform/ui_picker_view.hpp"
#include "terminal/terminal_config.hpp"
#include "terminal/view_renderer.hpp"

#include <algorithm>

namespace quorvex {

namespace {

CellSize measurePicker(const UIPickerView& picker, int) {
    int width = 0;
    if (picker.numberOfComponents() > 0) {
        for (NSInteger row = 0; row < picker.numberOfRowsInComponent(0); ++row) {
            width =
                std::max(width, displayWidth(picker.titleForRowForComponent(row, 0).value_or("")));
        }
    }
    return {width + 4, terminal_config::kPickerVisibleRows};
}

// The first wheel around its selected row: the selected title between › and ‹ in the tint,
// the others dim; each row is a place to click.
void drawPicker(ViewRenderer& renderer, UIPickerView& picker, const Rect& area) {
    if (picker.numberOfComponents() < 1) {
        return;
    }
    const TerminalTheme& theme = renderer.theme();
    CellGrid& grid = renderer.grid();
    const NSInteger selected = picker.selectedRowInComponent(0);
    const NSInteger rows = picker.numberOfRowsInComponent(0);
    const int middle = area.y + area.height / 2;
    const auto self = picker.sharedAs<UIPickerView>();
    for (int y = area.y; y < area.bottom(); ++y) {
        const NSInteger row = selected + (y - middle);
        if (row < 0 || row >= rows) {
            continue;
        }
        const std::string title = picker.titleForRowForComponent(row, 0).value_or("");
        const Rect line{area.x, y, area.width, 1};
        const int x = alignedX(NSTextAlignmentCenter, line, displayWidth(title));
        if (row == selected) {
            Style style = theme.tinted(picker.effectiveTintColor(), kAttrBold);
            if (renderer.focused(picker)) {
                style = theme.highlighted(style);
                grid.fill(line, theme.highlighted(theme.text()));
            }
            grid.drawText(area.x, y, "›", style);
            grid.drawText(area.right() - 1, y, "‹", style);
            grid.drawTextFitted(x, y, title, style, area.width - 2);
        } else {
            grid.drawTextFitted(x, y, title, theme.secondary(), area.width - 2);
        }
        renderer.addHotspot(line, HotspotRole::PickerRow, self, row);
    }
    renderer.addControlHotspot(picker, area);
}

void addPickerFocusStop(UIPickerView& picker, FocusStops& stops) {
    if (picker.numberOfComponents() >= 1) {
        addControlFocusStop(picker, stops);
    }
}

// Enter leaves the wheel where it is and goes on to the next control.
Activation activatePicker(UIPickerView&, const InteractionState&) {
    return Activation::NextControl;
}

// A click on the wheel away from its rows does nothing; the rows are their own hotspots.
void clickPicker(UIPickerView&) {}

// The user turns the wheel a row up or down; it has no pages.
bool turnPicker(UIPickerView& picker, InteractionState&, RowMove move) {
    if (move != RowMove::Up && move != RowMove::Down) {
        return false;
    }
    const NSInteger step = move == RowMove::Down ? 1 : -1;
    picker.userSelectRowInComponent(picker.selectedRowInComponent(0) + step, 0);
    return true;
}

std::string pickerKeyHint(UIPickerView&, const InteractionState&) {
    return "↑↓ choose  Tab next";
}

constexpr KindHooks<UIPickerView> kHooks{.measure = measurePicker,
                                         .draw = drawPicker,
                                         .addFocusStops = addPickerFocusStop,
                                         .activate = activatePicker,
                                         .click = clickPicker,
                                         .moveRows = turnPicker,
                                         .keyHint = pickerKeyHint};

} // namespace

constinit const ViewKind kPickerKind = makeViewKind<UIPickerView, kHooks>();

} // namespace quorvex
