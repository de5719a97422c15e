#pragma once

#include "platform/ui_label.hpp"
#include "platform/ui_table_view_cell.hpp"

#include <memory>

namespace quorvex {

// A row of a result table: its number from 1 ("4.") and its text (a prime, a factor).
class NumberedTableViewCell : public UITableViewCell {
public:
    using UITableViewCell::UITableViewCell;

    // Outlets from the interface file's prototype.
    std::weak_ptr<UILabel> indexLabel;
    std::weak_ptr<UILabel> numberLabel;
};

// The row of the List result ("ListCell").
class ListTableViewCell : public NumberedTableViewCell {
public:
    using NumberedTableViewCell::NumberedTableViewCell;
};

// The row of the Factorize result ("FactorCell").
class FactorizeTableViewCell : public NumberedTableViewCell {
public:
    using NumberedTableViewCell::NumberedTableViewCell;
};

} // namespace quorvex
