/*
 * Gives a cell its content view on either construction path and creates the text label inside it
 * on first request, so a cell that never asks for one doesn't carry it.
 */
#include "platform/ui_table_view_cell.hpp"

namespace quorvex {

UITableViewCell::UITableViewCell() {
    installContentView();
}

UITableViewCell::UITableViewCell(const NSCoder& coder) : UIView(coder) {
    installContentView();
}

void UITableViewCell::installContentView() {
    contentView_ = std::make_shared<UIView>();
    addSubview(contentView_);
}

std::shared_ptr<UILabel> UITableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = std::make_shared<UILabel>();
        contentView_->addSubview(textLabel_);
    }
    return textLabel_;
}

} // namespace quorvex
