#pragma once

#include "platform/ui_label.hpp"
#include "platform/ui_view.hpp"

#include <memory>
#include <optional>
#include <string>

namespace quorvex {

enum UITableViewCellAccessoryType {
    UITableViewCellAccessoryNone,
    UITableViewCellAccessoryDisclosureIndicator,
    UITableViewCellAccessoryCheckmark,
};

enum UITableViewCellSelectionStyle {
    UITableViewCellSelectionStyleNone,
    UITableViewCellSelectionStyleDefault,
};

// One row of a table. Its content goes into contentView(); a plain cell can use textLabel().
class UITableViewCell : public UIView {
public:
    UITableViewCell();
    explicit UITableViewCell(const NSCoder& coder);

    std::shared_ptr<UIView> contentView() const { return contentView_; }
    // A label inside the content view, made on first use.
    std::shared_ptr<UILabel> textLabel();

    UITableViewCellAccessoryType accessoryType() const { return accessory_; }
    void setAccessoryType(UITableViewCellAccessoryType type) { accessory_ = type; }
    UITableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(UITableViewCellSelectionStyle style) { selectionStyle_ = style; }
    const std::optional<std::string>& reuseIdentifier() const { return reuseIdentifier_; }

    // Called before the table hands the cell out again.
    virtual void prepareForReuse() {}

private:
    friend class UITableView;
    void installContentView();

    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UILabel> textLabel_;
    UITableViewCellAccessoryType accessory_ = UITableViewCellAccessoryNone;
    UITableViewCellSelectionStyle selectionStyle_ = UITableViewCellSelectionStyleDefault;
    std::optional<std::string> reuseIdentifier_;
};

} // namespace quorvex
