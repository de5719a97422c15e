#pragma once

#include "platform/ui_window.hpp"
#include "terminal/cell_grid.hpp"
#include "terminal/frame_map.hpp"
#include "terminal/interaction_state.hpp"
#include "terminal/terminal_theme.hpp"

#include <string>

namespace quorvex {

class UINavigationController;

// Draws the whole window as the terminal shows it, bottom to top: the root screen under its
// navigation bar (back item, title, right-hand items); each presented screen above it, alerts
// and sheets as boxes sized to their content, other screens (the results) as a panel over
// the screen below, which is dimmed; the open menu as a box by the item that opened it; the
// help; and the one-line key hint at the bottom. A terminal too small for that gets a
// message instead.
class ScreenComposer {
public:
    ScreenComposer(const TerminalTheme& theme, const InteractionState& state);

    // What Tab moves between in the frame the window gives now, in order: the open menu's
    // actions, or the top layer's controls (the navigation bar's items after the screen's);
    // nothing under the help or on a terminal too small. Read from the toolkit, not drawn.
    FocusStops focusStops(const UIWindow& window, const CellGrid& grid) const;

    // Draws the window; returns the places to click that the top layer offers.
    FrameMap compose(UIWindow& window, CellGrid& grid, const std::string& keyHint,
                     int animationStep) const;

    static bool fitsOn(const CellGrid& grid);

private:
    void drawRootLayer(UIViewController& root, CellGrid& grid, const Rect& area, FrameMap& frame,
                       int animationStep) const;
    void drawNavigationBar(UINavigationController& navigation, CellGrid& grid, const Rect& area,
                           FrameMap& frame) const;
    void drawPresentedLayer(UIViewController& screen, CellGrid& grid, const Rect& area,
                            FrameMap& frame, int animationStep) const;
    void drawMenu(const UIWindow& window, CellGrid& grid, const Rect& area, const FrameMap& anchors,
                  FrameMap& frame) const;
    // Answers the pages the help takes in the area.
    int drawHelp(CellGrid& grid, const Rect& area) const;
    void drawTooSmall(CellGrid& grid) const;

    const TerminalTheme& theme_;
    const InteractionState& state_;
};

// The lines of the help box, each key's meaning wrapped within `width` beside its keys.
std::vector<std::string> keyHelpLines(int width);

} // namespace quorvex
