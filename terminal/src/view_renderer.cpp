/*
 * Paints a tree of views into a grid of terminal cells and, in the same pass, records where the
 * user can click and what can take focus. The entry is draw(), which stores the view's frame,
 * clips to its area, paints the background and lets drawControl() pick a painter by dynamic type.
 * A view without a painter has its subviews arranged and drawn recursively, and table cells
 * re-enter draw() through drawCell(). The pass also changes state: it writes frames, corrects
 * table cursors and scrolls tables. Without a frame map it still draws, but records nothing and
 * shows nothing as focused.
 */
#include "terminal/view_renderer.hpp"

#include "look/my_text_field.hpp"
#include "platform/ui_activity_indicator_view.hpp"
#include "platform/ui_appearance.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image_view.hpp"
#include "platform/ui_label.hpp"
#include "platform/ui_picker_view.hpp"
#include "platform/ui_switch.hpp"
#include "platform/ui_table_view.hpp"
#include "platform/ui_toolbar.hpp"
#include "terminal/bar_items.hpp"
#include "terminal/styled_text.hpp"
#include "terminal/symbol_glyphs.hpp"
#include "terminal/view_layout.hpp"

#include <algorithm>
#include <array>
#include <typeindex>

namespace quorvex {

namespace {

// Each frame is a single character one cell wide, which drawSpinner() counts on when it centres
// the glyph.
constexpr std::array<std::string_view, 10> kSpinnerFrames{"⠋", "⠙", "⠹", "⠸", "⠼",
                                                          "⠴", "⠦", "⠧", "⠇", "⠏"};

// Gives the column where content of `width` cells starts. The centring gap is halved rounding
// down, so 5 cells in an area of 10 start 2 columns in. A negative gap counts as zero, so content
// wider than the area starts at its left edge under every alignment.
int alignedX(NSTextAlignment alignment, const Rect& area, int width) {
    switch (alignment) {
    case NSTextAlignmentCenter:
        return area.x + std::max(0, (area.width - width) / 2);
    case NSTextAlignmentRight:
        return area.x + std::max(0, area.width - width);
    default:
        return area.x;
    }
}

CGRect cellRect(const Rect& area) {
    return CGRectMake(area.x, area.y, area.width, area.height);
}

} // namespace

ViewRenderer::ViewRenderer(CellGrid& grid, const TerminalTheme& theme, InteractionState& state,
                           FrameMap* frame, int animationStep)
    : grid_(grid), theme_(theme), state_(state), frame_(frame), animationStep_(animationStep) {}

// Focus is shown only while a frame map is being filled; a drawing made without one has no focus
// marks, even for the object the state holds as focused.
bool ViewRenderer::focused(const NSObject& object) const {
    return frame_ != nullptr && state_.isFocused(object);
}

void ViewRenderer::draw(UIView& view, const Rect& area) {
    // The frame is stored before the early return, so a hidden or empty view also has its present
    // place on record.
    view.setFrame(cellRect(area));
    if (view.isHidden() || area.width <= 0 || area.height <= 0) {
        return;
    }
    // The scope object lives until draw() returns, so it covers the recursive calls for subviews
    // as well as this view's own painting.
    ClipScope clip(grid_, area);
    drawBackground(view, area);
    // A control paints all of its content itself, so its subviews are not walked here.
    if (drawControl(view, area)) {
        return;
    }
    for (const auto& [subview, rect] : view_layout::arrangeSubviews(view, area)) {
        draw(*subview, rect);
    }
}

// Fills the area only when there is something to show. With no background, or one that the theme
// maps to the terminal's default colour, the cells keep what an outer view painted there.
void ViewRenderer::drawBackground(const UIView& view, const Rect& area) {
    const auto background = view.backgroundColor();
    if (!background) {
        return;
    }
    const Color color = theme_.color(*background);
    if (!color.isDefault) {
        grid_.fill(area, Style{{}, color, kAttrNone});
    } else if (!theme_.colorsEnabled() && view.layer().cornerRadius > 0) {
        // Without colours a rounded view would not stand out from what surrounds it, so it is
        // marked by reverse video. Views with square corners stay unpainted in that mode.
        grid_.fill(area, Style{{}, {}, kAttrReverse});
    }
}

// The first matching type wins, and a subclass is drawn by its base's painter: a MyTextField, for
// example, is caught by the UITextField test. A new type derived from one of these needs its test
// placed before its base's. The result tells draw() whether the subviews are still to be drawn.
bool ViewRenderer::drawControl(UIView& view, const Rect& area) {
    if (auto* label = dynamic_cast<UILabel*>(&view)) {
        drawLabel(*label, area);
    } else if (auto* button = dynamic_cast<UIButton*>(&view)) {
        drawButton(*button, area);
    } else if (auto* field = dynamic_cast<UITextField*>(&view)) {
        drawTextField(*field, area);
    } else if (auto* spinner = dynamic_cast<UIActivityIndicatorView*>(&view)) {
        drawSpinner(*spinner, area);
    } else if (auto* picker = dynamic_cast<UIPickerView*>(&view)) {
        drawPicker(*picker, area);
    } else if (auto* table = dynamic_cast<UITableView*>(&view)) {
        drawTable(*table, area);
    } else if (auto* toolbar = dynamic_cast<UIToolbar*>(&view)) {
        drawToolbar(*toolbar, area);
    } else if (auto* image = dynamic_cast<UIImageView*>(&view)) {
        drawImage(*image, area);
    } else if (auto* control = dynamic_cast<UISwitch*>(&view)) {
        drawSwitch(*control, area);
    } else {
        return false;
    }
    return true;
}

// Makes a view both clickable and reachable by focus. Callers pass the area that should react,
// which for a button is smaller than the view, and check for themselves whether the control is
// enabled.
void ViewRenderer::registerControl(UIView& view, const Rect& area) {
    if (frame_ == nullptr || !view.isUserInteractionEnabled()) {
        return;
    }
    // The frame map is given a shared pointer, not a reference, so a view that cannot supply one
    // is left out.
    const auto object = view.sharedAs<UIView>();
    if (!object) {
        return;
    }
    frame_->addHotspot(area, HotspotRole::Control, object);
    frame_->addFocusStop(object);
}

void ViewRenderer::drawLabel(const UILabel& label, const Rect& area) {
    const auto text = label.attributedText();
    if (!text) {
        return;
    }
    const std::vector<NSAttributedRun>& runs = text->runs();
    const Color labelColor = theme_.color(label.textColor().value_or(UIColor::labelColor()));
    const std::vector<StyledLine> lines = layoutStyledText(runs, area.width);
    // Lines that do not fit the height are dropped from the bottom.
    const int shown = std::min(static_cast<int>(lines.size()), area.height);
    for (int index = 0; index < shown; ++index) {
        const StyledLine& line = lines[static_cast<std::size_t>(index)];
        // Alignment is worked out for each line from its own width, so the lines of a centred
        // label may start at different columns.
        int x = alignedX(label.textAlignment(), area, lineWidth(line));
        for (const StyledGrapheme& styled : line) {
            // Each grapheme remembers the run it came from, so colour and weight can change in the
            // middle of a line. What a run leaves unset falls back to the label's own colour and
            // font.
            const NSTextAttributes& attributes = runs[styled.run].attributes;
            Style style{labelColor, {}, kAttrNone};
            if (attributes.foregroundColor) {
                style.foreground = theme_.color(*attributes.foregroundColor);
            }
            if (attributes.font.value_or(label.font()).isBold()) {
                style.attributes |= kAttrBold;
            }
            // Advance by the width drawText() reports, since a grapheme may take more than one
            // cell.
            x += grid_.drawText(x, area.y + index, styled.grapheme.text, style);
        }
    }
}

void ViewRenderer::drawButton(UIButton& button, const Rect& area) {
    const auto configuration = button.configuration();
    std::string title = button.currentTitle().value_or("");
    // A button with an image and no title shows the symbol's glyph as its title; with both, only
    // the title is drawn.
    if (title.empty() && configuration && configuration->image) {
        title = glyphForSymbol(configuration->image->symbolName().value_or(""));
    }
    const UIColor tint = button.effectiveTintColor();
    Style style = theme_.tinted(tint, kAttrBold);
    const bool filled = configuration && configuration->style == UIButtonConfigurationStyle::filled;
    // Being disabled outranks being filled: such a button keeps its filled face but in the
    // secondary style.
    if (!button.isEnabled()) {
        style = theme_.secondary();
    } else if (filled) {
        style = theme_.onColor(configuration->baseBackgroundColor.value_or(tint));
    }
    if (focused(button)) {
        style.attributes |= kAttrReverse;
    }
    // The blanks on both sides belong to the face, so they are filled and clickable too. In an
    // area 10 wide, "OK" becomes 4 cells starting 3 columns in.
    const std::string padded = " " + title + " ";
    const int width = std::min(area.width, displayWidth(padded));
    const Rect face{alignedX(NSTextAlignmentCenter, area, width), area.y, width, 1};
    if (filled || focused(button)) {
        grid_.fill(face, style);
    }
    grid_.drawTextFitted(face.x, face.y, padded, style, face.width);
    // Only the face reacts to a click, not the rest of the area given to the button.
    if (button.isEnabled()) {
        registerControl(button, face);
    }
}

void ViewRenderer::drawTextField(UITextField& field, const Rect& area) {
    const std::string text = field.text().value_or("");
    const bool editing = field.isFirstResponder();
    Style style = theme_.text();
    if (field.textColor()) {
        style.foreground = theme_.color(*field.textColor());
    }
    if (!field.isEnabled()) {
        style.attributes |= kAttrDim;
    }
    if (text.empty()) {
        // The placeholder stays until typing starts, behind the cursor.
        const int cursor = editing && field.isEnabled() ? 1 : 0;
        grid_.drawTextFitted(area.x + cursor, area.y, field.placeholder().value_or(""),
                             theme_.secondary(), area.width - cursor);
        if (cursor != 0) {
            grid_.fill(Rect{area.x, area.y, 1, 1}, Style{{}, {}, kAttrReverse});
        }
    } else {
        // Show the end of a text longer than the field, where typing happens.
        const std::vector<Grapheme> graphemes = splitGraphemes(text);
        // Walks back from the end, taking graphemes while the total stays below the field's width.
        // The strict comparison keeps one cell free for the cursor: in a field of 5, "abcdefg"
        // shows "defg" and the cursor takes the fifth cell.
        int width = 0;
        std::size_t first = graphemes.size();
        while (first > 0 && width + graphemes[first - 1].width < area.width) {
            width += graphemes[first - 1].width;
            --first;
        }
        int x = area.x;
        for (std::size_t index = first; index < graphemes.size(); ++index) {
            x += grid_.drawText(x, area.y, graphemes[index].text, style);
        }
        if (editing && field.isEnabled()) {
            grid_.fill(Rect{x, area.y, 1, 1}, Style{{}, {}, kAttrReverse});
        }
    }
    // The line needs a second row, and is drawn only while the border view is still attached to
    // this very field.
    const auto* lined = dynamic_cast<const MyTextField*>(&field);
    if (lined != nullptr && lined->bottomBorder() && area.height > 1 &&
        lined->bottomBorder()->superview().get() == &field) {
        Style line = theme_.text();
        line.attributes |= field.isEnabled() ? kAttrNone : kAttrDim;
        grid_.drawHorizontalLine(area.x, area.y + 1, area.width, line);
    }
    if (field.isEnabled()) {
        registerControl(field, area);
    }
}

void ViewRenderer::drawSpinner(const UIActivityIndicatorView& spinner, const Rect& area) {
    if (!spinner.isAnimating()) {
        return;
    }
    std::string_view glyph = kSpinnerFrames.front();
    // With animations turned off a spinner shows its first frame and does not ask for further
    // drawing. Otherwise the flag tells the frame's owner that something on screen is moving.
    if (UIView::areAnimationsEnabled()) {
        // The step may grow without limit, as the remainder wraps it: step 13 shows frame 3.
        glyph = kSpinnerFrames[static_cast<std::size_t>(animationStep_) % kSpinnerFrames.size()];
        if (frame_ != nullptr) {
            frame_->animating = true;
        }
    }
    grid_.drawText(area.x + std::max(0, (area.width - 1) / 2), area.y, glyph,
                   theme_.tinted(spinner.effectiveTintColor()));
}

// Shows the first component as a wheel that stands still around its middle line, where the
// selected row is drawn. Other components are not drawn.
void ViewRenderer::drawPicker(UIPickerView& picker, const Rect& area) {
    if (picker.numberOfComponents() < 1) {
        return;
    }
    const NSInteger selected = picker.selectedRowInComponent(0);
    const NSInteger rows = picker.numberOfRowsInComponent(0);
    const int middle = area.y + area.height / 2;
    const auto self = picker.sharedAs<UIPickerView>();
    for (int y = area.y; y < area.bottom(); ++y) {
        // The distance from the middle line is the distance from the selected row. With a height
        // of 5 and row 7 selected, the lines show rows 5 to 9; lines before the first or after the
        // last row stay blank.
        const NSInteger row = selected + (y - middle);
        if (row < 0 || row >= rows) {
            continue;
        }
        const std::string title = picker.titleForRowForComponent(row, 0).value_or("");
        const bool current = row == selected;
        const Rect line{area.x, y, area.width, 1};
        if (current) {
            Style style = theme_.tinted(picker.effectiveTintColor(), kAttrBold);
            if (focused(picker)) {
                style = theme_.highlighted(style);
                grid_.fill(line, theme_.highlighted(theme_.text()));
            }
            grid_.drawText(area.x, y, "›", style);
            grid_.drawText(area.right() - 1, y, "‹", style);
            const int width = displayWidth(title);
            grid_.drawTextFitted(alignedX(NSTextAlignmentCenter, line, width), y, title, style,
                                 area.width - 2);
        } else {
            const int width = displayWidth(title);
            grid_.drawTextFitted(alignedX(NSTextAlignmentCenter, line, width), y, title,
                                 theme_.secondary(), area.width - 2);
        }
        // Each visible row gets its own hotspot carrying its row number, while the picker as a
        // whole is registered once below as a single focus stop.
        if (frame_ != nullptr && self) {
            frame_->addHotspot(line, HotspotRole::PickerRow, self, row);
        }
    }
    registerControl(picker, area);
}

// Draws section 0 only. The order matters: the header settles how many rows fit, the cursor is
// then brought into range, the table is scrolled to show it, and only then is the first visible
// row read for drawing.
void ViewRenderer::drawTable(UITableView& table, const Rect& area) {
    const auto self = table.sharedAs<UITableView>();
    int y = area.y;
    if (const auto header = table.titleForHeaderInSection(0)) {
        grid_.drawTextFitted(area.x + 2, y, *header, theme_.secondary(), area.width - 2);
        ++y;
    }
    const int capacity = std::max(1, area.bottom() - y);
    table.setVisibleRowCapacity(capacity);
    const NSInteger rows = table.numberOfSections() > 0 ? table.numberOfRowsInSection(0) : 0;
    // The upper bound is held at 0 for an empty table, because clamp needs a range that is not
    // reversed. The corrected cursor is written back only if there are rows, so an empty table
    // leaves the stored one alone.
    NSInteger cursor =
        std::clamp<NSInteger>(state_.tableCursor(table), 0, std::max<NSInteger>(0, rows - 1));
    if (rows > 0 && cursor != state_.tableCursor(table)) {
        state_.setTableCursor(table, cursor);
    }
    // Scrolls by the least that brings the cursor into view. With 5 rows fitting, a cursor at 12
    // below the view makes 8 the first row, so rows 8 to 12 show.
    if (cursor < table.firstVisibleRow()) {
        table.scrollToFirstVisibleRow(cursor);
    } else if (cursor >= table.firstVisibleRow() + capacity) {
        table.scrollToFirstVisibleRow(cursor - capacity + 1);
    }
    const NSInteger first = table.firstVisibleRow();
    const NSInteger end = std::min<NSInteger>(rows, first + capacity);
    const bool showCursor = focused(table);
    for (NSInteger row = first; row < end; ++row, ++y) {
        const Rect line{area.x, y, area.width, 1};
        if (const auto cell = table.cellForRowAtIndexPath(NSIndexPath{0, row})) {
            drawCell(*cell, line, showCursor && row == cursor);
        }
        if (frame_ != nullptr && self) {
            frame_->addHotspot(line, HotspotRole::TableRow, self, row);
        }
    }
    // The arrows share the last column and tell that rows lie beyond the view, the upper one on
    // the first row line, below a header.
    if (first > 0) {
        grid_.drawText(area.right() - 1, area.bottom() - capacity, "▲", theme_.secondary());
    }
    if (end < rows) {
        grid_.drawText(area.right() - 1, area.bottom() - 1, "▼", theme_.secondary());
    }
    // An empty table takes no focus, as it has no row to choose.
    if (rows > 0) {
        registerControl(table, area);
    }
}

void ViewRenderer::drawCell(UITableViewCell& cell, const Rect& line, bool highlighted) {
    cell.setFrame(cellRect(line));
    if (highlighted) {
        grid_.fill(line, theme_.highlighted(theme_.text()));
    }
    // Leaves one column on the left and three on the right. In a line of 20 the content takes
    // columns 1 to 16, the accessory is drawn at 18, and 19 stays free for the table's scroll
    // arrows.
    const Rect content{line.x + 1, line.y, std::max(0, line.width - 4), 1};
    for (const auto& [subview, rect] : view_layout::arrangeSubviews(cell, content)) {
        draw(*subview, rect);
    }
    const int accessoryX = line.right() - 2;
    if (cell.accessoryType() == UITableViewCellAccessoryDisclosureIndicator) {
        grid_.drawText(accessoryX, line.y, "›", theme_.secondary());
    } else if (cell.accessoryType() == UITableViewCellAccessoryCheckmark) {
        grid_.drawText(accessoryX, line.y, "✓", theme_.tinted(cell.effectiveTintColor()));
    }
}

// Lays the items out in two passes: the first adds up the widths of the texts and counts the
// flexible spaces, the second draws and shares out what is left over.
void ViewRenderer::drawToolbar(UIToolbar& toolbar, const Rect& area) {
    const auto& items = toolbar.items();
    // A tint set through the appearance proxy for views inside toolbars takes precedence over the
    // toolbar's own.
    const auto containerTint = UIAppearance::proxy(typeid(UIView), {typeid(UIToolbar)}).tintColor();
    const UIColor barTint = containerTint.value_or(toolbar.effectiveTintColor());
    int fixedWidth = 0;
    int flexibleCount = 0;
    for (const auto& item : items) {
        if (isFlexibleSpace(*item)) {
            ++flexibleCount;
        } else {
            // The 2 stands for the blanks put around the text when it is drawn, so both places
            // must change together.
            fixedWidth += displayWidth(barItemText(*item)) + 2;
        }
    }
    int spare = std::max(0, area.width - fixedWidth);
    int x = area.x;
    for (const auto& item : items) {
        if (isFlexibleSpace(*item)) {
            // Dividing what remains by the spaces still to come uses up every cell: 10 cells over
            // 3 spaces give 3, 3 and 4. If the items are too wide, the spare is 0 and the spaces
            // collapse.
            const int share = flexibleCount > 0 ? spare / flexibleCount : 0;
            spare -= share;
            --flexibleCount;
            x += share;
            continue;
        }
        const std::string text = std::string(" ").append(barItemText(*item)).append(" ");
        const int width = displayWidth(text);
        Style style =
            item->isEnabled() ? theme_.tinted(barItemColor(*item, barTint)) : theme_.secondary();
        if (isDoneItem(*item) || item->style() == UIBarButtonItemStyleDone) {
            style.attributes |= kAttrBold;
        }
        if (focused(*item)) {
            style.attributes |= kAttrReverse;
        }
        const Rect face{x, area.y, width, 1};
        grid_.drawText(x, area.y, text, style);
        // Bar items are registered directly because registerControl() takes views. A disabled item
        // is drawn but can be neither clicked nor focused.
        if (frame_ != nullptr && item->isEnabled()) {
            frame_->addHotspot(face, HotspotRole::BarItem, item);
            frame_->addFocusStop(item);
        }
        x += width;
    }
}

// Only symbol images have a terminal form; an image without a symbol name leaves its area as it
// is.
void ViewRenderer::drawImage(const UIImageView& image, const Rect& area) {
    const auto picture = image.image();
    if (!picture || !picture->symbolName()) {
        return;
    }
    Style style = theme_.tinted(image.tintColor().value_or(image.effectiveTintColor()));
    const auto configuration = picture->symbolConfiguration();
    // The comparison relies on the weights being ordered from light to heavy, so semibold and
    // everything heavier is drawn bold.
    if (configuration && configuration->weight >= UIImageSymbolWeightSemibold) {
        style.attributes |= kAttrBold;
    }
    grid_.drawText(area.x + std::max(0, (area.width - 1) / 2), area.y,
                   glyphForSymbol(*picture->symbolName()), style);
}

void ViewRenderer::drawSwitch(const UISwitch& control, const Rect& area) {
    // The switch's own colour comes first, then the one set for all switches through the
    // appearance proxy, then system green.
    const UIColor onTint = control.onTintColor().value_or(
        UISwitch::appearance().onTintColor().value_or(UIColor::systemGreenColor()));
    // The knob's side differs as well as the colour, so the state can be read without colours.
    if (control.isOn()) {
        grid_.drawText(area.x, area.y, "━●", theme_.tinted(onTint, kAttrBold));
    } else {
        grid_.drawText(area.x, area.y, "○━", theme_.secondary());
    }
}

} // namespace quorvex
