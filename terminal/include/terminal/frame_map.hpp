#pragma once

#include "platform/ns_object.hpp"
#include "terminal/cell_grid.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace quorvex {

// What a place on the screen stands for, so a click or a key can reach it.
enum class HotspotRole {
    Control,    // a button, field, table or picker: the object itself
    TableRow,   // a row of a table: the table, and the row
    PickerRow,  // a row of a picker wheel: the picker, and the row
    BarItem,    // a bar button item of a navigation bar or toolbar
    BackButton, // the navigation bar's back item: the navigation controller
    MenuAction, // an action of the open menu
};

struct Hotspot {
    Rect rect;
    HotspotRole role = HotspotRole::Control;
    std::weak_ptr<NSObject> target;
    NSInteger row = 0;
};

// The objects that Tab moves between, in order.
using FocusStops = std::vector<std::weak_ptr<NSObject>>;

// A result panel whose content is taller than its box: the content view (a focus stop, and
// the key of its scroll offset), the lines of the box it shows, and how far it can scroll.
struct ScrollingPanel {
    std::weak_ptr<NSObject> content;
    Rect viewport;
    int maxOffset = 0;
};

// What one drawn frame offers the user: the places to click and, in order, the controls that
// Tab moves between (those of the top layer only). Rebuilt with every frame.
struct FrameMap {
    std::vector<Hotspot> hotspots;
    FocusStops focusStops;
    std::optional<ScrollingPanel> scrollingPanel;
    // Something on screen moves by itself (a turning spinner): draw again soon.
    bool animating = false;
    // The terminal is too small and shows only the notice saying so: no key reaches a screen
    // the user cannot see.
    bool sizeNotice = false;
    // The pages the help takes at this size (0 while it is hidden).
    int helpPages = 0;

    void addHotspot(const Rect& rect, HotspotRole role, const std::shared_ptr<NSObject>& target,
                    NSInteger row = 0) {
        hotspots.push_back(Hotspot{rect, role, target, row});
    }
};

} // namespace quorvex
