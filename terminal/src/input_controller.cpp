/*
 * Turns key, mouse and paste events into changes of focus, cursors, text and windows. settle runs
 * while a frame is being built and brings focus and cursors into line with the window; handle then
 * judges each event against the frame map it is given. A key passes through fixed layers and the
 * first to take it wins: quit and suspend, help, an open menu, a text field, then going back,
 * pressing, moving and letter shortcuts. Focus and cursors live in the shared interaction state,
 * while weak references here remember the last menu and text field seen.
 */
#include "terminal/input_controller.hpp"

#include "platform/ui_alert_controller.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_navigation_controller.hpp"
#include "platform/ui_picker_view.hpp"
#include "platform/ui_table_view.hpp"
#include "platform/ui_text_field.hpp"
#include "platform/ui_toolbar.hpp"
#include "terminal/bar_items.hpp"
#include "terminal/line_editing.hpp"
#include "terminal/sheet_kind.hpp"
#include "terminal/view_kind.hpp"

#include <algorithm>

namespace quorvex {

namespace {

// Walks the tree depth first, a parent before its children, and skips a hidden view with
// everything below it. visit returns true to stop the walk, and that result is passed up, so false
// means that no view accepted.
template <class T, class Visit>
bool visitViews(const std::shared_ptr<UIView>& root, const Visit& visit) {
    if (!root || root->isHidden()) {
        return false;
    }
    if (auto view = std::dynamic_pointer_cast<T>(root); view && visit(view)) {
        return true;
    }
    for (const auto& child : root->subviews()) {
        if (visitViews<T>(child, visit)) {
            return true;
        }
    }
    return false;
}

// A field holds one line: each pasted line break (CR LF, CR or LF) becomes a space, and
// every other character stays, so pasted numbers are never joined into one.
std::string singleLinePaste(std::string_view pasted) {
    std::string text;
    text.reserve(pasted.size());
    for (std::size_t at = 0; at < pasted.size(); ++at) {
        const char character = pasted[at];
        // Drops only the CR of a CR LF pair; the LF becomes the space on the next pass, so "1", CR
        // LF, "2" gives "1 2" with a single space.
        if (character == '\r' && at + 1 < pasted.size() && pasted[at + 1] == '\n') {
            continue;
        }
        text.push_back(character == '\r' || character == '\n' ? ' ' : character);
    }
    return text;
}

bool isKey(const KeyEvent& key, Key which) {
    return key.key == which;
}

bool isPlainLetter(const KeyEvent& key) {
    return key.key == Key::Character && (key.modifiers & (kModAlt | kModCtrl)) == 0;
}

// The keys that move within rows: the arrows and j/k by a row, the page keys, Home and End.
std::optional<RowMove> rowMove(const KeyEvent& key) {
    const bool letter = isPlainLetter(key);
    if (isKey(key, Key::Down) || (letter && key.text == "j")) {
        return RowMove::Down;
    }
    if (isKey(key, Key::Up) || (letter && key.text == "k")) {
        return RowMove::Up;
    }
    switch (key.key) {
    case Key::PageUp:
        return RowMove::PageUp;
    case Key::PageDown:
        return RowMove::PageDown;
    case Key::Home:
        return RowMove::First;
    case Key::End:
        return RowMove::Last;
    default:
        return std::nullopt;
    }
}

// A result screen or plain sheet closes with its Done toolbar item, or its cancel button.
bool pressDone(UIViewController& screen) {
    const auto view = screen.view();
    const bool viaToolbar = visitViews<UIToolbar>(view, [](const auto& toolbar) {
        for (const auto& item : toolbar->items()) {
            if (isDoneItem(*item) && item->isEnabled()) {
                // The first enabled Done item decides for its toolbar. If its action reports
                // false, the walk goes on to other toolbars, and then to the cancel buttons.
                return item->performPrimaryAction();
            }
        }
        return false;
    });
    if (viaToolbar) {
        return true;
    }
    return visitViews<UIButton>(view, [](const auto& button) {
        return button->role() == UIButtonRoleCancel && button->performPrimaryAction();
    });
}

// Tries the most specific way first: the sheet kind's own close, whose answer is final, then a
// Done or cancel control so that its action runs, then a bare dismissal.
bool closePresented(UIViewController& screen) {
    if (const SheetKind* sheet = sheetKindOf(screen)) {
        return sheet->close(screen);
    }
    if (pressDone(screen)) {
        return true;
    }
    screen.dismissViewControllerAnimatedCompletion(true, nullptr);
    return true;
}

// True when nothing is presented over the root and there is no earlier screen to return to. A root
// that is not a navigation controller counts as the main menu too. The q key quits here and goes
// back elsewhere.
bool isMainMenu(const UIWindow& window) {
    if (window.presentationLayers().size() > 1) {
        return false;
    }
    const auto navigation =
        std::dynamic_pointer_cast<UINavigationController>(window.rootViewController());
    return !navigation || navigation->viewControllers().size() <= 1;
}

// A null object is never a stop. Without that test it would match a stop whose object is gone,
// since lock gives null for it.
bool containsStop(const FocusStops& stops, const std::shared_ptr<NSObject>& object) {
    return object && std::any_of(stops.begin(), stops.end(),
                                 [&](const auto& stop) { return stop.lock() == object; });
}

// A table's cursor stays on one of its rows, and the table scrolls to keep it in view. When
// the application scrolled the table (a jump), the cursor goes to the row it scrolled to.
void keepCursorInView(InteractionState& state, UITableView& table) {
    const NSInteger rows = table.numberOfRowsInSection(0);
    NSInteger cursor = state.tableCursor(table);
    const auto& scrolls = table.scrollRequests();
    // A changed count of requests shows that the application scrolled since the last look.
    // Recording the count makes the cursor jump once, so the user can move away from that row
    // afterward.
    if (scrolls.size() != state.followedScrolls(table)) {
        state.setFollowedScrolls(table, scrolls.size());
        cursor = scrolls.empty() ? cursor : scrolls.back().indexPath.row;
    }
    // Rows may have gone since the cursor was stored, so it is pulled back into range. clamp needs
    // the upper bound to be no less than 0, so the table must have at least one row.
    cursor = std::clamp<NSInteger>(cursor, 0, rows - 1);
    state.setTableCursor(table, cursor);
    const NSInteger capacity = table.visibleRowCapacity();
    if (cursor < table.firstVisibleRow()) {
        table.scrollToFirstVisibleRow(cursor);
    } else if (cursor >= table.firstVisibleRow() + capacity) {
        // With room for 10 rows and the cursor on row 14, the first visible row becomes 14 - 10 +
        // 1 = 5, which makes row 14 the last one shown.
        table.scrollToFirstVisibleRow(cursor - capacity + 1);
    }
}

// The row keys and the wheel scroll a panel taller than its box: by a line, by its height less
// a line, or to either end.
bool scrollPanel(InteractionState& state, const FrameMap& frame,
                 const std::shared_ptr<NSObject>& target, RowMove move) {
    const auto& panel = frame.scrollingPanel;
    // Declines unless the target is the panel's own content, so that the row keys of another
    // focused object go on to the next handler.
    if (!panel || !target || panel->content.lock() != target) {
        return false;
    }
    // A box 10 lines high pages by 9, which keeps one line in common; max holds the step at 1 or
    // more for a very low box.
    const int page = std::max(1, panel->viewport.height - 1);
    // The content may have shrunk since the offset was stored.
    const int offset = std::clamp(state.panelOffset(*target), 0, panel->maxOffset);
    state.setPanelOffset(*target, static_cast<int>(movedRow(move, offset, page, panel->maxOffset)));
    return true;
}

// Hotspots may overlap, and the smallest one under the pointer wins: a 6 by 1 button beats a 40 by
// 10 area around it. On equal areas the first listed stays.
const Hotspot* hotspotAt(const FrameMap& frame, int column, int row) {
    const Hotspot* best = nullptr;
    for (const Hotspot& hotspot : frame.hotspots) {
        if (!hotspot.rect.contains(column, row)) {
            continue;
        }
        const auto area = [](const Rect& rect) { return rect.width * rect.height; };
        if (best == nullptr || area(hotspot.rect) < area(best->rect)) {
            best = &hotspot;
        }
    }
    return best;
}

std::shared_ptr<UIMenu> openMenu(const UIWindow& window) {
    return window.presentedMenu() ? window.presentedMenu()->menu : nullptr;
}

} // namespace

// Goes back one level per call: the top presented layer if there is one, else the top screen of
// the navigation stack, whose first screen always stays.
bool goBack(UIWindow& window) {
    const auto layers = window.presentationLayers();
    if (layers.size() > 1) {
        return closePresented(*layers.back());
    }
    const auto navigation =
        std::dynamic_pointer_cast<UINavigationController>(window.rootViewController());
    return navigation && navigation->viewControllers().size() > 1 &&
           navigation->popViewControllerAnimated(true) != nullptr;
}

InputController::InputController(InteractionState& state) : state_(state) {}

// Returns the field that typing goes to, or null. The field must be the first responder, enabled,
// not covered by a menu or the help, and part of the top screen. Its owner may be a child of that
// screen, so the loop climbs the parents until it meets the top one.
std::shared_ptr<UITextField> InputController::editingField(const UIWindow& window) const {
    auto field = std::dynamic_pointer_cast<UITextField>(window.firstResponder());
    if (!field || !field->isEnabled() || openMenu(window) || state_.helpVisible()) {
        return nullptr;
    }
    // Only a field of the top layer takes typing: an alert over it has the keys.
    const auto top = window.topmostViewController();
    const auto owner = field->owningViewController();
    if (!top || !owner) {
        return nullptr;
    }
    for (auto screen = owner; screen; screen = screen->parentViewController()) {
        if (screen == top) {
            return field;
        }
    }
    return nullptr;
}

// Updates the stored state after the application may have changed the window, and before the frame
// is composed. The order matters: a field that newly has the keyboard may take the focus first,
// and only then is a focus that is no longer a stop replaced.
void InputController::settle(const UIWindow& window, const FocusStops& stops) {
    const auto menu = openMenu(window);
    // A different menu starts with the cursor on its first action, while the same menu keeps its
    // cursor from frame to frame.
    if (menu != shownMenu_.lock()) {
        shownMenu_ = menu;
        state_.setMenuCursor(0);
    }
    for (const auto& stop : stops) {
        // A table is a stop only while it has rows.
        if (const auto table = std::dynamic_pointer_cast<UITableView>(stop.lock())) {
            keepCursorInView(state_, *table);
        }
    }
    // The focus follows the keyboard when the application moves it (the return key to the
    // next field, the field at fault after an alert).
    const auto field = editingField(window);
    // Only a change of field moves the focus. Without the comparison, each frame would pull the
    // focus back to the field after Tab had moved it to a button.
    if (field != shownResponder_.lock() && containsStop(stops, field)) {
        state_.setFocus(field);
    }
    shownResponder_ = field;
    // A focus that is still a stop is kept. Returning on an empty list also protects stops.front()
    // below, which needs at least one stop.
    if (containsStop(stops, state_.focus()) || stops.empty()) {
        return;
    }
    // The choice goes to the field with the keyboard, else the first table, else the first stop.
    std::shared_ptr<NSObject> chosen;
    if (containsStop(stops, field)) {
        chosen = field;
    }
    for (const auto& stop : stops) {
        if (!chosen && std::dynamic_pointer_cast<UITableView>(stop.lock())) {
            chosen = stop.lock();
        }
    }
    state_.setFocus(chosen ? chosen : stops.front().lock());
}

InputOutcome InputController::handle(UIWindow& window, const FrameMap& frame,
                                     const InputEvent& event) {
    if (frame.sizeNotice) {
        // Only quitting and suspending work on a screen the user cannot see.
        const auto* key = std::get_if<KeyEvent>(&event);
        const bool control = key != nullptr && key->key == Key::Control;
        return control && (key->text == "c" || key->text == "z") ? handleKey(window, frame, *key)
                                                                 : InputOutcome::Ignored;
    }
    if (const auto* key = std::get_if<KeyEvent>(&event)) {
        return handleKey(window, frame, *key);
    }
    if (const auto* mouse = std::get_if<MouseEvent>(&event)) {
        return handleMouse(window, frame, *mouse);
    }
    const auto& paste = std::get<PasteEvent>(event);
    // Pasted text goes only into a field that takes typing. Elsewhere it is dropped, so its
    // letters never act as shortcuts.
    const auto field = editingField(window);
    if (!field) {
        return InputOutcome::Ignored;
    }
    return field->insertText(singleLinePaste(paste.text)) ? InputOutcome::Handled
                                                          : InputOutcome::Ignored;
}

InputOutcome InputController::handleKey(UIWindow& window, const FrameMap& frame,
                                        const KeyEvent& key) {
    // A status message lasts until the next key that gets here; the mouse switch below sets its
    // own after this.
    state_.setStatus({});
    if (key.key == Key::Control && key.text == "c") {
        return InputOutcome::Quit;
    }
    // Raw mode keeps the terminal from turning Ctrl-Z into a stop; the shell's job control
    // still works because the loop stops the process itself.
    if (key.key == Key::Control && key.text == "z") {
        return InputOutcome::Suspend;
    }
    if (state_.helpVisible()) {
        // Any key turns to the next page of a help longer than the screen; Esc, or a key on
        // the last page, closes it.
        const bool more = state_.helpPage() + 1 < frame.helpPages;
        if (more && key.key != Key::Escape) {
            state_.setHelpPage(state_.helpPage() + 1);
        } else {
            state_.setHelpVisible(false);
        }
        return InputOutcome::Handled;
    }
    if (key.key == Key::Function && key.number == 1) {
        state_.setHelpVisible(true);
        return InputOutcome::Handled;
    }
    if (key.key == Key::Function && key.number == 2) {
        state_.setMouseEnabled(!state_.mouseEnabled());
        state_.setStatus(state_.mouseEnabled() ? "Mouse on" : "Mouse off: select text freely");
        return InputOutcome::Handled;
    }
    // An open menu takes the key for good: one it has no use for is ignored, not passed to the
    // screen behind.
    if (openMenu(window)) {
        return handleMenuKey(window, key);
    }
    // Text comes before the shortcuts, so a "q" or a space typed into a field is inserted instead
    // of quitting or pressing.
    if (handleTextKey(window, key)) {
        return InputOutcome::Handled;
    }
    if (isKey(key, Key::Escape)) {
        goBack(window);
        return InputOutcome::Handled;
    }
    if (isKey(key, Key::Enter) || (isPlainLetter(key) && key.text == " ")) {
        return activate(window, frame, state_.focus()) ? InputOutcome::Handled
                                                       : InputOutcome::Ignored;
    }
    if (isKey(key, Key::Tab) || isKey(key, Key::BackTab)) {
        moveFocus(frame, isKey(key, Key::Tab) ? 1 : -1);
        return InputOutcome::Handled;
    }
    if (handleMovement(frame, key)) {
        return InputOutcome::Handled;
    }
    if (isPlainLetter(key)) {
        return handleShortcut(window, frame, key.text);
    }
    return InputOutcome::Ignored;
}

// Returns false for a key the field has no use for, so that handleKey can try it elsewhere.
// Letters reach the field even while the focus is on another control, as long as the field has the
// keyboard; Enter and the caret keys need the focus as well.
bool InputController::handleTextKey(UIWindow& window, const KeyEvent& key) {
    const auto field = editingField(window);
    if (!field) {
        return false;
    }
    if (isPlainLetter(key)) {
        field->insertText(key.text);
        return true;
    }
    const bool focused = state_.focus() == field;
    if (isKey(key, Key::Enter) && focused) {
        field->returnKeyPressed();
        return true;
    }
    // The caret keys belong to the field while it has the focus; elsewhere they move it.
    const bool movesCaret = isKey(key, Key::Left) || isKey(key, Key::Right) ||
                            isKey(key, Key::Home) || isKey(key, Key::End);
    if (movesCaret && !focused) {
        return false;
    }
    const std::string text = field->text().value_or("");
    const std::optional<LineEdit> edit = lineEditForKey(key, text, field->caretOffset());
    if (!edit) {
        return false;
    }
    // An empty range means that the caret only moves. The erase comes before the caret is set, so
    // the caret ends where the edit says, whatever the erase did to it.
    if (edit->eraseEnd > edit->eraseBegin) {
        field->replaceRangeWithText(NSRange{edit->eraseBegin, edit->eraseEnd - edit->eraseBegin},
                                    std::string());
    }
    field->setCaretOffset(edit->caret);
    return true;
}

// Needs an open menu, since the menu pointer is used without a test; handleKey makes sure of that.
InputOutcome InputController::handleMenuKey(UIWindow& window, const KeyEvent& key) {
    const auto actions = openMenu(window)->allActions();
    const std::size_t cursor = state_.menuCursor();
    const bool down =
        isKey(key, Key::Down) || isKey(key, Key::Tab) || (isPlainLetter(key) && key.text == "j");
    const bool up =
        isKey(key, Key::Up) || isKey(key, Key::BackTab) || (isPlainLetter(key) && key.text == "k");
    if (down && !actions.empty()) {
        // The cursor stops at the last action and does not wrap: with 3 actions, Down on 2 stays
        // on 2. The test for an empty list matters because the size is unsigned, and 0 - 1 would
        // become a huge number.
        state_.setMenuCursor(std::min(cursor + 1, actions.size() - 1));
    } else if (up) {
        state_.setMenuCursor(cursor > 0 ? cursor - 1 : 0);
    } else if (isKey(key, Key::Enter) || (isPlainLetter(key) && key.text == " ")) {
        if (cursor < actions.size()) {
            window.chooseMenuAction(actions[cursor]);
        }
    } else if (isKey(key, Key::Escape) || (isPlainLetter(key) && key.text == "q")) {
        window.dismissMenu();
    } else {
        return InputOutcome::Ignored;
    }
    return InputOutcome::Handled;
}

// Offers a row key to the scrolling panel first, then to the rows of the focused view. If neither
// applies, the up and down moves shift the focus instead. Left and Right are not row moves, so
// they go straight to the focus.
bool InputController::handleMovement(const FrameMap& frame, const KeyEvent& key) {
    const std::optional<RowMove> move = rowMove(key);
    const auto focus = state_.focus();
    if (move && scrollPanel(state_, frame, focus, *move)) {
        return true;
    }
    if (const ViewKind* kind = viewKindOf(focus); move && kind && kind->moveRows) {
        // A view with rows keeps the row keys, even those it has no use for.
        return kind->moveRows(static_cast<UIView&>(*focus), state_, *move);
    }
    const bool up = move == RowMove::Up;
    if (up || move == RowMove::Down || isKey(key, Key::Left) || isKey(key, Key::Right)) {
        moveFocus(frame, up || isKey(key, Key::Left) ? -1 : 1);
        return true;
    }
    return false;
}

void InputController::moveFocus(const FrameMap& frame, int step) {
    // Objects gone since the frame was drawn are left out, so the step lands on a live one.
    std::vector<std::shared_ptr<NSObject>> stops;
    for (const auto& stop : frame.focusStops) {
        if (auto object = stop.lock()) {
            stops.push_back(std::move(object));
        }
    }
    if (stops.empty()) {
        return;
    }
    const auto current = std::find(stops.begin(), stops.end(), state_.focus());
    const auto count = static_cast<std::ptrdiff_t>(stops.size());
    // A focus that is not among the stops counts as index 0, so Tab then goes to the stop after
    // the first.
    const std::ptrdiff_t index = current == stops.end() ? 0 : current - stops.begin();
    // Wraps at both ends: with 4 stops, a step of -1 from 0 gives (-1 % 4 + 4) % 4 = 3. Adding
    // count is needed because % keeps the minus sign in C++.
    const std::ptrdiff_t next = ((index + step) % count + count) % count;
    const auto& target = stops[static_cast<std::size_t>(next)];
    state_.setFocus(target);
    // A field reached with Tab takes the keyboard, so typing goes where the focus is.
    if (const auto field = std::dynamic_pointer_cast<UITextField>(target)) {
        field->becomeFirstResponder();
    }
}

// Presses the target by what it is: a view through its kind, a bar item, or a menu action. A
// view's kind has the final say, and one without an activate function gives false. A control may
// also ask for the focus to move on, and the press still counts as taken.
bool InputController::activate(UIWindow& window, const FrameMap& frame,
                               const std::shared_ptr<NSObject>& target) {
    if (const ViewKind* kind = viewKindOf(target)) {
        const Activation activation = kind->activate
                                          ? kind->activate(static_cast<UIView&>(*target), state_)
                                          : Activation::Ignored;
        if (activation == Activation::NextControl) {
            moveFocus(frame, 1);
        }
        return activation != Activation::Ignored;
    }
    if (const auto item = std::dynamic_pointer_cast<UIBarButtonItem>(target)) {
        return item->performPrimaryAction();
    }
    if (const auto action = std::dynamic_pointer_cast<UIAction>(target)) {
        return window.chooseMenuAction(action);
    }
    return false;
}

InputOutcome InputController::handleShortcut(UIWindow& window, const FrameMap& frame,
                                             const std::string& letter) {
    if (letter == "q") {
        if (isMainMenu(window)) {
            return InputOutcome::Quit;
        }
        goBack(window);
    } else if (letter == "?") {
        state_.setHelpVisible(true);
    } else if (letter == "m") {
        return openNavigationMenu(window) ? InputOutcome::Handled : InputOutcome::Ignored;
    } else if (letter == "c") {
        return copySelection(window, frame) ? InputOutcome::Handled : InputOutcome::Ignored;
    } else {
        return InputOutcome::Ignored;
    }
    return InputOutcome::Handled;
}

// Opens the menu of the first enabled item that has one, trying the right-hand items before the
// left one. It declines while a layer is presented over the root, since the bar belongs to the
// screen beneath.
bool InputController::openNavigationMenu(UIWindow& window) {
    if (window.presentationLayers().size() > 1) {
        return false;
    }
    const auto navigation =
        std::dynamic_pointer_cast<UINavigationController>(window.rootViewController());
    const auto bar = navigation ? navigation->navigationBar() : nullptr;
    const auto top = bar ? bar->topItem() : nullptr;
    if (!top) {
        return false;
    }
    auto items = top->rightBarButtonItems();
    if (top->leftBarButtonItem()) {
        items.push_back(top->leftBarButtonItem());
    }
    for (const auto& item : items) {
        if (item->menu() && item->isEnabled()) {
            return item->performPrimaryAction();
        }
    }
    return false;
}

// Copies through the application's own menus: a long press on a table row, or a press on a button,
// is followed at once by choosing the Copy action. This relies on the menu being on the window as
// soon as the press returns.
bool InputController::copySelection(UIWindow& window, const FrameMap& frame) {
    const auto chooseCopy = [&window] {
        const auto menu = openMenu(window);
        const auto copy = menu ? menu->actionWithIdentifier(UIActionIdentifierCopy) : nullptr;
        if (!copy) {
            // Without this, a menu that has no Copy action would stay open after the key.
            window.dismissMenu();
            return false;
        }
        return window.chooseMenuAction(copy);
    };
    // The focused table's row, else the highlighted row of the table on screen (the focus may
    // be on a jump button).
    auto table = std::dynamic_pointer_cast<UITableView>(state_.focus());
    for (const auto& stop : frame.focusStops) {
        if (!table) {
            table = std::dynamic_pointer_cast<UITableView>(stop.lock());
        }
    }
    // A table settles the result alone; the buttons are tried only when no table was found.
    if (table) {
        return table->userLongPressRowAtIndexPath(NSIndexPath{0, state_.tableCursor(*table)}) &&
               chooseCopy();
    }
    for (const auto& stop : frame.focusStops) {
        const auto button = std::dynamic_pointer_cast<UIButton>(stop.lock());
        // The menu is searched before the press, so a button that offers no Copy is not pressed.
        if (button && button->showsMenuAsPrimaryAction() && button->menu() &&
            button->menu()->actionWithIdentifier(UIActionIdentifierCopy) &&
            button->performPrimaryAction()) {
            return chooseCopy();
        }
    }
    return false;
}

// The wheel scrolls what lies under the pointer, not what has the focus. Past that branch only a
// press of button 0 counts, so releases and other buttons do nothing.
InputOutcome InputController::handleMouse(UIWindow& window, const FrameMap& frame,
                                          const MouseEvent& mouse) {
    if (!state_.mouseEnabled()) {
        return InputOutcome::Ignored;
    }
    const Hotspot* hotspot = hotspotAt(frame, mouse.column, mouse.row);
    // The target may have gone since the frame was drawn. lock then gives null, and a click there
    // is treated like one on an empty spot.
    const auto target = hotspot != nullptr ? hotspot->target.lock() : nullptr;
    if (mouse.action == MouseAction::WheelUp || mouse.action == MouseAction::WheelDown) {
        const RowMove move = mouse.action == MouseAction::WheelDown ? RowMove::Down : RowMove::Up;
        const ViewKind* kind = viewKindOf(target);
        if (kind && kind->moveRows) {
            return kind->moveRows(static_cast<UIView&>(*target), state_, move)
                       ? InputOutcome::Handled
                       : InputOutcome::Ignored;
        }
        // Elsewhere in a panel that scrolls, the wheel scrolls the panel.
        const auto& panel = frame.scrollingPanel;
        const bool inPanel = panel && panel->viewport.contains(mouse.column, mouse.row);
        return inPanel && scrollPanel(state_, frame, panel->content.lock(), move)
                   ? InputOutcome::Handled
                   : InputOutcome::Ignored;
    }
    if (mouse.action != MouseAction::Press || mouse.button != 0) {
        return InputOutcome::Ignored;
    }
    if (state_.helpVisible()) {
        state_.setHelpVisible(false);
        return InputOutcome::Handled;
    }
    if (hotspot == nullptr || !target) {
        if (openMenu(window)) {
            window.dismissMenu(); // a click beside a menu closes it without choosing
            return InputOutcome::Handled;
        }
        return InputOutcome::Ignored;
    }
    switch (hotspot->role) {
    case HotspotRole::TableRow: {
        const auto table = std::dynamic_pointer_cast<UITableView>(target);
        state_.setFocus(table);
        // The click moves the cursor to the row as well as tapping it, so the keyboard carries on
        // from the clicked row.
        state_.setTableCursor(*table, hotspot->row);
        table->userTapRowAtIndexPath(NSIndexPath{0, hotspot->row});
        return InputOutcome::Handled;
    }
    case HotspotRole::PickerRow: {
        const auto picker = std::dynamic_pointer_cast<UIPickerView>(target);
        state_.setFocus(picker);
        picker->userSelectRowInComponent(hotspot->row, 0);
        return InputOutcome::Handled;
    }
    case HotspotRole::BackButton:
        goBack(window);
        return InputOutcome::Handled;
    case HotspotRole::MenuAction:
        activate(window, frame, target);
        return InputOutcome::Handled;
    case HotspotRole::BarItem:
    case HotspotRole::Control:
        // Only a current stop may take the focus. Something clickable that is not a stop is still
        // pressed, with the focus left where it was.
        if (containsStop(frame.focusStops, target)) {
            state_.setFocus(target);
        }
        if (const ViewKind* kind = viewKindOf(target); kind && kind->click) {
            kind->click(static_cast<UIView&>(*target));
            return InputOutcome::Handled;
        }
        activate(window, frame, target);
        return InputOutcome::Handled;
    }
    return InputOutcome::Ignored;
}

// Checks the help, the menu, the text field and the focused view in the order in which handleKey
// offers them a key, so the hint names keys that work now. The ending tells the main menu, where q
// quits, from deeper screens, where Esc goes back.
std::string InputController::keyHint(const UIWindow& window, const FocusStops& stops) const {
    if (state_.helpVisible()) {
        return "Any key closes the help";
    }
    if (openMenu(window)) {
        return "↑↓ choose  ⏎ select  Esc close";
    }
    const auto focus = state_.focus();
    const bool root = isMainMenu(window);
    if (editingField(window)) {
        return std::string("type  ⏎ go  Tab next  Esc back  F1 keys");
    }
    std::string hint;
    if (const ViewKind* kind = viewKindOf(focus); kind && kind->keyHint) {
        hint = kind->keyHint(static_cast<UIView&>(*focus), state_);
    } else if (std::dynamic_pointer_cast<UIView>(focus) && !kind) {
        // A view without a kind is a stop only as a panel that scrolls.
        hint = "↑↓ scroll  Tab next";
    } else if (!stops.empty()) {
        hint = "Tab next  ⏎ press";
    }
    hint += root ? "  m menu  q quit" : "  Esc back";
    return hint + "  ? keys";
}

} // namespace quorvex
