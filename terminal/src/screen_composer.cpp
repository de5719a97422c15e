/*
 * Turns a window into one frame of terminal cells, together with the map of places that can be
 * clicked on it. compose draws the root layer, then each presented layer over a dimmed copy of
 * what lies below, then an open menu, the key help and the bottom row. Each layer fills its own
 * FrameMap and only the topmost one survives, so covered screens stay visible but take no clicks.
 * focusStops walks the same window for the keyboard and must pick the same layer and the same
 * panel geometry as compose, or the focus would land on things the frame does not offer. Scroll
 * offset, menu cursor, help page and status are read from the InteractionState.
 */
#include "terminal/screen_composer.hpp"

#include "platform/terminal_text.hpp"
#include "platform/ui_navigation_controller.hpp"
#include "terminal/bar_items.hpp"
#include "terminal/sheet_kind.hpp"
#include "terminal/styled_text.hpp"
#include "terminal/symbol_glyphs.hpp"
#include "terminal/terminal_check.hpp"
#include "terminal/terminal_config.hpp"
#include "terminal/view_kind.hpp"
#include "terminal/view_layout.hpp"
#include "terminal/view_renderer.hpp"

#include <algorithm>
#include <optional>

namespace quorvex {

namespace {

// The bar's own tint wins, then the one set on the appearance proxy, then whatever the bar
// inherits as a view.
UIColor barTint(const UINavigationBar& bar) {
    if (bar.tintColor()) {
        return *bar.tintColor();
    }
    return UINavigationBar::appearance().tintColor().value_or(bar.effectiveTintColor());
}

// The item's title is asked for only when no back title is set. A back title that is set but empty
// therefore gives "‹ Back", not the item's title.
std::string backTitle(const UINavigationItem& item) {
    const auto title = item.backButtonTitle() ? item.backButtonTitle() : item.title();
    return "‹ " + (title && !title->empty() ? *title : std::string("Back"));
}

// A box with a blank inside, over whatever was drawn there.
void drawPanel(CellGrid& grid, const Rect& box, const Style& border) {
    // The fill comes first: it wipes the layer below, including its dim attribute, and the box
    // lines then go over the blank cells.
    grid.fill(box, Style{});
    grid.drawBox(box, border, BoxLines::Rounded);
}

// The key hint holds entries separated by two blanks, the help key last. Where it does not fit,
// entries before the last one go, so what shows is always whole.
std::string fitHint(std::string hint, int width) {
    // Each turn removes the entry before the last one with the blanks in front of it. "a one  b
    // two  F1 keys" is 21 columns; for a width of 16, last is 12 and before is 5, so seven
    // characters go and "a one  F1 keys" (14) remains. With only two entries left there is no
    // earlier separator and the loop stops, whatever the width.
    while (displayWidth(hint) > width) {
        const std::size_t last = hint.rfind("  ");
        // A separator at offset 0 has to end the search: last - 1 would wrap round to the largest
        // size, rfind would find offset 0 again, and erasing nothing would loop for ever.
        const std::size_t before =
            last == std::string::npos || last == 0 ? std::string::npos : hint.rfind("  ", last - 1);
        if (before == std::string::npos) {
            break;
        }
        hint.erase(before, last - before);
    }
    return hint;
}

// The size is cut to the area first, so the box never starts outside it. A 40×10 box in an 80×23
// area lands at column 20, row 6.
Rect centered(const Rect& area, int width, int height) {
    width = std::min(width, area.width);
    height = std::min(height, area.height);
    return Rect{area.x + (area.width - width) / 2, area.y + (area.height - height) / 2, width,
                height};
}

// The screen above the key hint.
Rect screenArea(const CellGrid& grid) {
    return Rect{0, 0, grid.columns(), grid.rows() - 1};
}

// A presented screen other than a sheet or one that covers the screen (a result screen) is a
// panel over the screen below; its content goes inside the border with a column of margin.
std::optional<Rect> panelContentArea(UIViewController& screen, const Rect& area) {
    // Has a value just for the screens drawPresentedLayer draws as a full panel. focusStops
    // measures the overflow with it too, so both agree on whether the panel scrolls.
    if (screen.modalPresentationStyle() == UIModalPresentationFullScreen ||
        sheetKindOf(screen) != nullptr) {
        return std::nullopt;
    }
    // On an 80×23 area the border runs through columns 1 to 78 and rows 1 to 22, which leaves
    // columns 3 to 76 and rows 2 to 21 for the content: 74×20.
    return Rect{area.x + 3, area.y + 2, area.width - 6, area.height - 3};
}

// How many lines of a panel's content do not fit in its area: that far it scrolls.
int panelOverflow(const UIView& content, const Rect& inner) {
    return std::max(0, view_layout::requiredHeight(content, inner.width) - inner.height);
}

// Hotspots entered since `first` keep only their part inside the visible area.
void clipHotspots(FrameMap& frame, std::size_t first, const Rect& visible) {
    // Clipping the grid hides cells but does not touch the frame's list, so content scrolled out
    // of the panel would still claim clicks on the border or beyond. Entries before `first` are
    // left as they are.
    auto& hotspots = frame.hotspots;
    for (auto it = hotspots.begin() + static_cast<std::ptrdiff_t>(first); it != hotspots.end();) {
        it->rect = it->rect.intersected(visible);
        // erase returns the next entry, so the iterator moves on in one of the two ways but not
        // both.
        it = it->rect.width > 0 && it->rect.height > 0 ? it + 1 : hotspots.erase(it);
    }
}

} // namespace

namespace {

struct KeyHelp {
    const char* keys;
    const char* meaning;
};

// The column where the meanings start.
constexpr int kHelpKeyColumns = 14;

constexpr KeyHelp kKeyHelp[] = {
    {"↑ ↓  j k", "move in menus, tables and the picker"},
    {"⏎ Enter", "open, press; in a field: go"},
    {"Tab ⇧Tab", "next or previous control"},
    {"Esc", "back, close, cancel, Done"},
    {"q", "back; quits on the main menu"},
    {"m", "the menu of the navigation bar"},
    {"c", "copy the selected row or number"},
    {"PgUp PgDn", "page through long tables"},
    {"Home End", "first or last row"},
    {"F2", "mouse on or off (off lets you select text)"},
    {"F1 ?", "these keys"},
    {"Ctrl-Z", "suspend (fg resumes)"},
    {"Ctrl-C", "quit"},
};

constexpr const char* kKeyHelpNote = "Letters are shortcuts only while no field takes typing.";

std::string textOf(const StyledLine& line) {
    std::string text;
    for (const StyledGrapheme& styled : line) {
        text += styled.grapheme.text;
    }
    return text;
}

} // namespace

// Wrapped meanings hang under their own column. At width 40 a meaning has 26 columns, so "copy the
// selected row or number" (31) breaks before "number", which goes on a line of its own after 14
// blanks.
std::vector<std::string> keyHelpLines(int width) {
    std::vector<std::string> lines;
    const std::string indent(kHelpKeyColumns, ' ');
    for (const KeyHelp& entry : kKeyHelp) {
        std::string keys = entry.keys;
        // Padding counts display columns, not bytes, because the arrows take several bytes each.
        // An entry's keys must not be wider than kHelpKeyColumns: a negative count would become a
        // huge size here.
        keys += std::string(static_cast<std::size_t>(kHelpKeyColumns - displayWidth(keys)), ' ');
        bool first = true;
        for (const StyledLine& line : layoutPlainText(entry.meaning, width - kHelpKeyColumns)) {
            lines.push_back((first ? keys : indent) + textOf(line));
            first = false;
        }
    }
    lines.emplace_back();
    for (const StyledLine& line : layoutPlainText(kKeyHelpNote, width)) {
        lines.push_back(textOf(line));
    }
    return lines;
}

ScreenComposer::ScreenComposer(const TerminalTheme& theme, const InteractionState& state)
    : theme_(theme), state_(state) {}

// Asked by both focusStops and compose, so a frame that only shows the size notice has no focus
// stops either.
bool ScreenComposer::fitsOn(const CellGrid& grid) {
    return grid.columns() >= terminal_config::kMinColumns &&
           grid.rows() >= terminal_config::kMinRows;
}

// The stops come from the one thing that takes input: none while the help or the size notice
// shows, just the actions while a menu is open, otherwise the topmost layer. Their order is the
// order in which the focus travels.
FocusStops ScreenComposer::focusStops(const UIWindow& window, const CellGrid& grid) const {
    FocusStops stops;
    const auto layers = window.presentationLayers();
    if (!fitsOn(grid) || state_.helpVisible() || layers.empty()) {
        return stops;
    }
    if (const auto& menu = window.presentedMenu()) {
        for (const auto& action : menu->menu->allActions()) {
            stops.push_back(action);
        }
        return stops;
    }
    const auto& top = layers.back();
    auto* navigation = dynamic_cast<UINavigationController*>(top.get());
    // Only a navigation controller at the root gets the special treatment below. One that is
    // presented over another screen goes through its own view like any other panel.
    if (layers.size() > 1 || navigation == nullptr) {
        // A panel that scrolls is the first stop, so the row keys scroll it at once.
        const auto inner =
            layers.size() > 1 ? panelContentArea(*top, screenArea(grid)) : std::nullopt;
        if (inner && panelOverflow(*top->view(), *inner) > 0) {
            stops.push_back(top->view());
        }
        addFocusStops(*top->view(), stops);
        return stops;
    }
    // The navigation root: the top screen, then the bar's right-hand items, as they are drawn.
    if (const auto screen = navigation->topViewController()) {
        addFocusStops(*screen->view(), stops);
    }
    const auto bar = navigation->navigationBar();
    if (bar && !bar->isHidden() && bar->topItem()) {
        for (const auto& item : bar->topItem()->rightBarButtonItems()) {
            stops.push_back(item);
        }
    }
    return stops;
}

// Expects to redraw the whole grid, which it clears first. The returned map describes what is on
// top: the last layer's hotspots, or the menu's alone, or none at all under the help or the size
// notice.
FrameMap ScreenComposer::compose(UIWindow& window, CellGrid& grid, const std::string& keyHint,
                                 int animationStep) const {
    grid.clear();
    FrameMap active;
    if (!fitsOn(grid)) {
        drawTooSmall(grid);
        active.sizeNotice = true;
        return active;
    }
    const Rect screen = screenArea(grid);
    const auto layers = window.presentationLayers();
    FrameMap topLayer;
    for (std::size_t index = 0; index < layers.size(); ++index) {
        FrameMap layerFrame;
        if (index == 0) {
            drawRootLayer(*layers[index], grid, screen, layerFrame, animationStep);
        } else {
            // Dims everything drawn so far, before the new layer goes on. With two presented
            // layers the first is dimmed in its turn, and only the top one keeps its full colours.
            grid.addAttributes(screen, kAttrDim);
            drawPresentedLayer(*layers[index], grid, screen, layerFrame, animationStep);
        }
        topLayer = std::move(layerFrame);
    }
    if (window.presentedMenu()) {
        // The top layer's hotspots serve only to find the control the menu hangs from. They do not
        // reach the active map, so nothing behind the menu can be clicked.
        drawMenu(window, grid, screen, topLayer, active);
    } else {
        active = std::move(topLayer);
    }
    std::string hint = keyHint;
    if (state_.helpVisible()) {
        // Drops the hotspots of whatever the help covers.
        active = FrameMap{};
        active.helpPages = drawHelp(grid, screen);
        // Pages count from 0: with three pages the first shows "(1/3)" and the last keeps the
        // caller's hint, as there is nothing more to turn to.
        if (state_.helpPage() + 1 < active.helpPages) {
            hint = "Any key: more (" + std::to_string(state_.helpPage() + 1) + "/" +
                   std::to_string(active.helpPages) + ")  Esc closes";
        }
    }
    const int width = grid.columns() - 2;
    // A status may quote a path or an address: whatever control characters it holds are shown.
    const std::string line =
        state_.status().empty() ? fitHint(hint, width) : escapeForTerminal(state_.status());
    grid.drawTextFitted(1, grid.rows() - 1, line, theme_.secondary(), width);
    return active;
}

void ScreenComposer::drawRootLayer(UIViewController& root, CellGrid& grid, const Rect& area,
                                   FrameMap& frame, int animationStep) const {
    ViewRenderer renderer(grid, theme_, state_, &frame, animationStep);
    auto* navigation = dynamic_cast<UINavigationController*>(&root);
    if (navigation == nullptr) {
        renderer.draw(*root.view(), area);
        return;
    }
    // The top two rows belong to the bar and its rule. They stay blank when the bar is hidden; the
    // content does not move up.
    const Rect content{area.x, area.y + 2, area.width, std::max(0, area.height - 2)};
    if (const auto top = navigation->topViewController()) {
        renderer.draw(*top->view(), content);
    }
    drawNavigationBar(*navigation, grid, Rect{area.x, area.y, area.width, 2}, frame);
}

// Fills the row from both ends, the back button from the left and the items from the right; `left`
// and `right` then bound what remains for the title.
void ScreenComposer::drawNavigationBar(UINavigationController& navigation, CellGrid& grid,
                                       const Rect& area, FrameMap& frame) const {
    const auto bar = navigation.navigationBar();
    if (!bar || bar->isHidden()) {
        return;
    }
    const UIColor tint = barTint(*bar);
    const auto top = bar->topItem();
    int left = area.x + 1;
    if (const auto back = bar->backItem()) {
        const std::string text = backTitle(*back);
        const int width = grid.drawText(left, area.y, text, theme_.tinted(tint));
        frame.addHotspot(Rect{left, area.y, width, 1}, HotspotRole::BackButton,
                         navigation.sharedAs<UINavigationController>());
        left += width + 1;
    }
    int right = area.right() - 1;
    if (top) {
        const auto& items = top->rightBarButtonItems();
        for (const auto& item : items) {
            const std::string text = barItemText(*item);
            const int width = displayWidth(text);
            // The first item ends up furthest right. On an 80-column bar a 4-wide item takes
            // columns 75 to 78, and a 5-wide one after it columns 68 to 72, with two blanks
            // between.
            right -= width;
            Style style = theme_.tinted(barItemColor(*item, tint), kAttrBold);
            if (state_.isFocused(*item)) {
                style.attributes |= kAttrReverse;
            }
            grid.drawText(right, area.y, text, style);
            frame.addHotspot(Rect{right, area.y, width, 1}, HotspotRole::BarItem, item);
            right -= 2;
        }
        const std::string title = top->title().value_or("");
        const int width = displayWidth(title);
        const int room = std::max(0, right - left);
        // The title is centred on the whole bar, not on the gap, and only gives way to the back
        // button. Ten columns wide on an 80-column bar it starts at 35, or at 40 if the back
        // button reaches that far. Its width ends at `right`, before the items.
        const int x = std::max(left, area.x + (area.width - width) / 2);
        grid.drawTextFitted(x, area.y, title, theme_.bold(), std::min(room, right - x));
    }
    grid.drawHorizontalLine(area.x, area.y + 1, area.width, theme_.secondary());
}

// Three shapes: full screen without a border, a sheet sized to its content, or a panel over nearly
// the whole area that scrolls when its content is too tall.
void ScreenComposer::drawPresentedLayer(UIViewController& screen, CellGrid& grid, const Rect& area,
                                        FrameMap& frame, int animationStep) const {
    ViewRenderer renderer(grid, theme_, state_, &frame, animationStep);
    const auto view = screen.view();
    if (screen.modalPresentationStyle() == UIModalPresentationFullScreen) {
        grid.fill(area, Style{});
        renderer.draw(*view, area);
        return;
    }
    const Style border = theme_.tinted(view->effectiveTintColor());
    // The toolkit's sheets are small boxes; other presented screens cover the screen.
    if (sheetKindOf(screen) != nullptr) {
        // The four columns are the border and one blank on each side. They are taken off before
        // measuring and added again for the box, so the text is wrapped for the width it will get.
        const int maxWidth = std::min(area.width - 4, terminal_config::kSheetMaxWidth);
        const CellSize size = view_layout::preferredSize(*view, maxWidth);
        const Rect box = centered(area, std::max(size.width, terminal_config::kSheetMinWidth) + 4,
                                  size.height + 2);
        drawPanel(grid, box, border);
        renderer.draw(*view, Rect{box.x + 2, box.y + 1, box.width - 4, box.height - 2});
        return;
    }
    drawPanel(grid, Rect{area.x + 1, area.y + 1, area.width - 2, area.height - 1}, border);
    // Holds a value because both cases without one have returned above. A new exception in
    // panelContentArea needs its own branch before this line.
    const Rect inner = *panelContentArea(screen, area);
    const int overflow = panelOverflow(*view, inner);
    if (overflow == 0) {
        renderer.draw(*view, inner);
        return;
    }
    // Content taller than the panel is laid out whole and shown through the panel's area,
    // scrolled by the offset the terminal keeps for it; ▲ and ▼ say there is more.
    const int offset = std::clamp(state_.panelOffset(*view), 0, overflow);
    const std::size_t firstHotspot = frame.hotspots.size();
    {
        // The clip lasts only for this block. The scroll marks are drawn after it, since they
        // stand in the margin column just outside `inner`.
        ClipScope clip(grid, inner);
        renderer.draw(*view, Rect{inner.x, inner.y - offset, inner.width, inner.height + overflow});
    }
    clipHotspots(frame, firstHotspot, inner);
    const int markColumn = inner.right();
    if (offset > 0) {
        grid.drawText(markColumn, inner.y, "▲", theme_.secondary());
    }
    if (offset < overflow) {
        grid.drawText(markColumn, inner.bottom() - 1, "▼", theme_.secondary());
    }
    // The panel's view is the same object focusStops offers as the first stop. It follows the
    // content's own hotspots in the list, and scrollingPanel passes on how far the panel can
    // scroll.
    frame.addHotspot(inner, HotspotRole::Control, view);
    frame.scrollingPanel = ScrollingPanel{view, inner, overflow};
}

// Call only while the window presents a menu, as the presentation is dereferenced unchecked. The
// box is sized from its widest line, then moved from the centre to its source if that has a
// hotspot in `anchors`.
void ScreenComposer::drawMenu(const UIWindow& window, CellGrid& grid, const Rect& area,
                              const FrameMap& anchors, FrameMap& frame) const {
    const auto& presentation = *window.presentedMenu();
    const auto actions = presentation.menu->allActions();
    std::vector<std::string> lines;
    int width = displayWidth(presentation.menu->title());
    for (const auto& action : actions) {
        // An action without a symbol gets three blanks, which lines its title up with those after
        // a one-column glyph and two blanks.
        std::string line = action->image() && action->image()->symbolName()
                               ? glyphForSymbol(*action->image()->symbolName()) + "  "
                               : std::string("   ");
        line += action->title();
        width = std::max(width, displayWidth(line));
        lines.push_back(std::move(line));
    }
    const bool titled = !presentation.menu->title().empty();
    // Two rows for the border, and two more for a title and the rule under it: three actions with
    // a title make seven rows.
    const int height = static_cast<int>(actions.size()) + (titled ? 2 : 0) + 2;
    Rect box = centered(area, width + 4, height);
    const auto source = presentation.source.lock();
    for (const Hotspot& hotspot : anchors.hotspots) {
        // The check for a live source matters: an expired source and an expired target both lock
        // to null and would compare equal.
        if (source && hotspot.target.lock() == source) {
            // The menu opens under its source with the right edges aligned, pushed back inside the
            // area where needed. A source ending at column 79 puts a 20-wide box at 59. centered
            // has already cut the box to the area, which keeps the upper bounds from falling below
            // the lower ones.
            box.x = std::clamp(hotspot.rect.right() - box.width, area.x, area.right() - box.width);
            box.y = std::clamp(hotspot.rect.bottom(), area.y, area.bottom() - box.height);
            break;
        }
    }
    drawPanel(grid, box, theme_.secondary());
    int y = box.y + 1;
    if (titled) {
        grid.drawTextFitted(box.x + 2, y, presentation.menu->title(), theme_.secondary(),
                            box.width - 4);
        grid.drawHorizontalLine(box.x + 1, y + 1, box.width - 2, theme_.secondary());
        grid.drawText(box.x, y + 1, "├", theme_.secondary());
        grid.drawText(box.right() - 1, y + 1, "┤", theme_.secondary());
        y += 2;
    }
    const std::size_t cursor =
        std::min(state_.menuCursor(), actions.empty() ? 0 : actions.size() - 1);
    const UIColor tint = UIView::appearance().tintColor().value_or(UIColor::systemBlueColor());
    for (std::size_t index = 0; index < actions.size(); ++index, ++y) {
        const Rect line{box.x + 1, y, box.width - 2, 1};
        const bool disabled = (actions[index]->attributes() & UIMenuElementAttributesDisabled) != 0;
        Style style = disabled ? theme_.secondary() : theme_.text();
        if (index == cursor) {
            style = theme_.highlighted(theme_.tinted(tint, kAttrBold));
            grid.fill(line, theme_.highlighted(theme_.text()));
        }
        grid.drawTextFitted(line.x + 1, y, lines[index], style, line.width - 2);
        frame.addHotspot(line, HotspotRole::MenuAction, actions[index]);
    }
}

int ScreenComposer::drawHelp(CellGrid& grid, const Rect& area) const {
    int width = 0;
    // Laid out twice: the widest line of this first layout sets the box width, capped by the area,
    // and the lines that are drawn are then wrapped to that width.
    for (const std::string& line : keyHelpLines(0)) {
        width = std::max(width, displayWidth(line));
    }
    width = std::min(width, area.width - 4);
    const std::vector<std::string> lines = keyHelpLines(width);
    // Within the border, under the title and a blank line; a longer help turns pages.
    const int room = std::max(1, area.height - 4);
    const int total = static_cast<int>(lines.size());
    // Rounds up: 30 lines with room for 19 make two pages, the second with 11 lines. The key table
    // is never empty, so there is at least one page and pages - 1 is a valid index.
    const int pages = (total + room - 1) / room;
    // The stored page may lie past the end once the terminal has grown and the help needs fewer
    // pages.
    const int page = std::min(state_.helpPage(), pages - 1);
    const int shown = std::min(room, total - page * room);
    // Sized for a full page on every page, so the box does not shrink on a short last one. The
    // four extra rows are the border, the title and the blank line.
    const Rect box = centered(area, width + 4, std::min(room, total) + 4);
    drawPanel(grid, box, theme_.secondary());
    grid.drawText(box.x + 2, box.y + 1, "Keys", theme_.bold());
    for (int index = 0; index < shown; ++index) {
        grid.drawText(box.x + 2, box.y + 3 + index,
                      lines[static_cast<std::size_t>(page * room + index)], theme_.text());
    }
    return pages;
}

void ScreenComposer::drawTooSmall(CellGrid& grid) const {
    const std::string message =
        "Quorvex needs at least " + std::to_string(terminal_config::kMinColumns) + "×" +
        std::to_string(terminal_config::kMinRows) + " cells; this terminal has " +
        std::to_string(grid.columns()) + "×" + std::to_string(grid.rows()) +
        ". Enlarge it, or press Ctrl-C to quit.";
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    // The last word has no blank after it, so its end is the message's length; start then becomes
    // one more than that, which ends the loop.
    while (start <= message.size()) {
        const std::size_t end = std::min(message.find(' ', start), message.size());
        const std::string word = message.substr(start, end - start);
        // The test for an empty line keeps a word wider than the terminal from pushing a blank
        // line before it; such a word gets a line of its own.
        if (!line.empty() && displayWidth(line + " " + word) > grid.columns()) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    lines.push_back(line);
    // Kept at 0 or above, so on a very small terminal the message starts at the top left and loses
    // its end, not its beginning.
    const int top = std::max(0, (grid.rows() - static_cast<int>(lines.size())) / 2);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const int x = std::max(0, (grid.columns() - displayWidth(lines[index])) / 2);
        grid.drawText(x, top + static_cast<int>(index), lines[index], theme_.bold());
    }
}

} // namespace quorvex
