#pragma once

#include "platform/ui_view.hpp"
#include "terminal/cell_grid.hpp"
#include "terminal/frame_map.hpp"
#include "terminal/interaction_state.hpp"
#include "terminal/terminal_theme.hpp"

namespace quorvex {

class UIActivityIndicatorView;
class UIButton;
class UIImageView;
class UILabel;
class UIPickerView;
class UISwitch;
class UITableView;
class UITableViewCell;
class UITextField;
class UIToolbar;

// Draws a view tree into the grid: each kind of toolkit view in its terminal form (labels
// with their styled runs, buttons in their tint, fields as a line, the spinner, the picker
// as a wheel, tables with their header, rows and disclosure marks, toolbars). Tables and
// pickers are told how many rows fit. When the tree is the top layer, its controls are
// entered in the frame map and the focused one is highlighted.
class ViewRenderer {
public:
    // frame is empty for layers under the top one: they are drawn, not used.
    ViewRenderer(CellGrid& grid, const TerminalTheme& theme, InteractionState& state,
                 FrameMap* frame, int animationStep);

    void draw(UIView& view, const Rect& area);

private:
    void drawBackground(const UIView& view, const Rect& area);
    void drawLabel(const UILabel& label, const Rect& area);
    void drawButton(UIButton& button, const Rect& area);
    void drawTextField(UITextField& field, const Rect& area);
    void drawSpinner(const UIActivityIndicatorView& spinner, const Rect& area);
    void drawPicker(UIPickerView& picker, const Rect& area);
    void drawTable(UITableView& table, const Rect& area);
    void drawCell(UITableViewCell& cell, const Rect& area, bool highlighted);
    void drawToolbar(UIToolbar& toolbar, const Rect& area);
    void drawImage(const UIImageView& image, const Rect& area);
    void drawSwitch(const UISwitch& control, const Rect& area);
    bool drawControl(UIView& view, const Rect& area);
    void registerControl(UIView& view, const Rect& area);
    bool focused(const NSObject& object) const;

    CellGrid& grid_;
    const TerminalTheme& theme_;
    InteractionState& state_;
    FrameMap* frame_;
    int animationStep_;
};

} // namespace quorvex
