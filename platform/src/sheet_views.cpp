/*
 * Builds the labels, stacks and button rows that sheets are made of, each with its layout preset,
 * and empties a sheet for redrawing.
 */
#include "sheet_views.hpp"

namespace quorvex {

std::shared_ptr<UILabel> makeSheetLabel(const std::string& text, const UIFont& font) {
    auto label = std::make_shared<UILabel>();
    label->setText(text);
    label->setFont(font);
    // As in UIKit, zero lifts the limit on the number of lines.
    label->setNumberOfLines(0);
    label->setTextAlignment(NSTextAlignmentCenter);
    // A sheet's buttons always show: its texts give way where room is short.
    ViewLayout layout;
    layout.compressible = true;
    label->setLayout(layout);
    return label;
}

std::shared_ptr<UIView> makeSheetView() {
    auto view = std::make_shared<UIView>();
    ViewLayout layout;
    layout.spacing = 1;
    layout.alignment = LayoutAlignment::center;
    view->setLayout(layout);
    return view;
}

std::shared_ptr<UIView> makeButtonRow() {
    auto row = std::make_shared<UIView>();
    ViewLayout layout;
    layout.axis = LayoutAxis::horizontal;
    layout.spacing = 2;
    layout.alignment = LayoutAlignment::center;
    row->setLayout(layout);
    return row;
}

void removeSubviews(UIView& view) {
    // A copy, since removeFromSuperview changes the list that the loop would otherwise walk.
    const auto shown = view.subviews();
    for (const auto& subview : shown) {
        subview->removeFromSuperview();
    }
}

} // namespace quorvex
