#pragma once

#include "platform/ui_window.hpp"
#include "terminal/frame_map.hpp"
#include "terminal/input_event.hpp"
#include "terminal/interaction_state.hpp"

#include <memory>
#include <string>

namespace quorvex {

class UITableView;
class UITextField;

enum class InputOutcome { Handled, Ignored, Suspend, Quit };

// Maps keys, clicks and pastes onto the toolkit's own entry points, as a terminal user
// expects: arrows and j/k move in menus, tables and the picker; Enter activates (the return
// key in a text field); Tab and Shift-Tab move between controls; Esc goes back
// (pops, closes a sheet or alert with its cancel or only action, Done on a result screen);
// q goes back and quits on the main menu; m opens the navigation bar's menu; c copies the
// selected row (the long press); typing goes to the first responder, and letters are
// shortcuts only while no text field takes typing; F1 and ? show the keys; F2 switches the
// mouse; Ctrl-Z suspends to the shell; Ctrl-C quits from anywhere.
class InputController {
public:
    explicit InputController(InteractionState& state);

    // Before a frame is drawn: keeps the focus on a control the top layer offers (the text
    // field with the keyboard, else the first table (the menu, first row highlighted), else the
    // first control), each table's cursor on one of its rows and in view, and a newly opened
    // menu's cursor on its first action.
    void settle(const UIWindow& window, const FocusStops& stops);

    InputOutcome handle(UIWindow& window, const FrameMap& frame, const InputEvent& event);

    // Whether plain characters go into a text field now: the loop then hands a run of them
    // over as one key whose text is the whole run.
    bool takesTyping(const UIWindow& window) const { return editingField(window) != nullptr; }

    // The one-line key hint for what is on screen now.
    std::string keyHint(const UIWindow& window, const FocusStops& stops) const;

private:
    InputOutcome handleKey(UIWindow& window, const FrameMap& frame, const KeyEvent& key);
    InputOutcome handleMouse(UIWindow& window, const FrameMap& frame, const MouseEvent& mouse);
    InputOutcome handleMenuKey(UIWindow& window, const KeyEvent& key);
    InputOutcome handleShortcut(UIWindow& window, const FrameMap& frame, const std::string& letter);
    bool handleTextKey(UIWindow& window, const KeyEvent& key);
    bool handleMovement(const FrameMap& frame, const KeyEvent& key);

    bool activate(UIWindow& window, const FrameMap& frame, const std::shared_ptr<NSObject>& target);
    void moveFocus(const FrameMap& frame, int step);
    bool copySelection(UIWindow& window, const FrameMap& frame);
    bool openNavigationMenu(UIWindow& window);

    std::shared_ptr<UITextField> editingField(const UIWindow& window) const;

    InteractionState& state_;
    std::weak_ptr<UIMenu> shownMenu_;
    // The field that had the keyboard when the focus was last settled.
    std::weak_ptr<UITextField> shownResponder_;
};

// Goes back one step from what the window shows: closes the top sheet, alert or result
// screen, or pops the navigation stack. False on the main menu, where there is no back.
bool goBack(UIWindow& window);

} // namespace quorvex
