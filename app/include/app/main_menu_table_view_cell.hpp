#pragma once

#include "platform/ui_image_view.hpp"
#include "platform/ui_label.hpp"
#include "platform/ui_table_view_cell.hpp"

#include <memory>

namespace quorvex {

// A row of the main menu, the prototype "MenuCell": the feature's icon on a coloured tile,
// then its title. Outlets only; the menu fills them.
class MainMenuTableViewCell : public UITableViewCell {
public:
    MainMenuTableViewCell() = default;
    explicit MainMenuTableViewCell(const NSCoder& coder) : UITableViewCell(coder) {}

    std::weak_ptr<UILabel> myLabel;
    // The coloured square behind the icon.
    std::weak_ptr<UIView> imageViewContainer;
    std::weak_ptr<UIImageView> newImageView;
};

} // namespace quorvex
