/*
 * Keeps a selected row per component and asks the data source and delegate for everything else.
 * Selection by the program and by the user take separate paths: the first clamps the row and tells
 * the view effects service, the second refuses a bad row and tells the delegate.
 */
#include "platform/ui_picker_view.hpp"

#include "platform/services.hpp"

#include <algorithm>

namespace quorvex {

NSInteger UIPickerView::numberOfComponents() const {
    const auto source = dataSource();
    return source ? source->numberOfComponentsInPickerView(const_cast<UIPickerView&>(*this)) : 0;
}

NSInteger UIPickerView::numberOfRowsInComponent(NSInteger component) const {
    const auto source = dataSource();
    return source ? source->pickerViewNumberOfRowsInComponent(const_cast<UIPickerView&>(*this),
                                                              component)
                  : 0;
}

std::optional<std::string> UIPickerView::titleForRowForComponent(NSInteger row,
                                                                 NSInteger component) const {
    const auto delegate = this->delegate();
    return delegate ? delegate->pickerViewTitleForRowForComponent(const_cast<UIPickerView&>(*this),
                                                                  row, component)
                    : std::nullopt;
}

void UIPickerView::selectRowInComponentAnimated(NSInteger row, NSInteger component, bool animated) {
    const NSInteger rows = numberOfRowsInComponent(component);
    // With 5 rows, 9 becomes 4 and -2 becomes 0. Without rows the value is stored as given and
    // clamped when it is read.
    selected_[component] = rows > 0 ? std::clamp<NSInteger>(row, 0, rows - 1) : row;
    platformServices().viewEffects->pickerRowSelected(*this, selected_[component], component,
                                                      animated);
}

NSInteger UIPickerView::selectedRowInComponent(NSInteger component) const {
    const NSInteger rows = numberOfRowsInComponent(component);
    if (rows <= 0) {
        return -1;
    }
    const auto found = selected_.find(component);
    const NSInteger row = found == selected_.end() ? 0 : found->second;
    // Clamped again because the rows may have changed since: a stored 4 reads as 2 while there are
    // 3 rows, and the stored value stays 4.
    return std::clamp<NSInteger>(row, 0, rows - 1);
}

void UIPickerView::reloadAllComponents() {
    setNeedsLayout();
}

bool UIPickerView::userSelectRowInComponent(NSInteger row, NSInteger component) {
    if (!isUserInteractionEnabled() || isHidden() || row < 0 ||
        row >= numberOfRowsInComponent(component)) {
        return false;
    }
    // Stored before the delegate is told, so it can already read the new selection.
    selected_[component] = row;
    if (const auto delegate = this->delegate()) {
        delegate->pickerViewDidSelectRowInComponent(*this, row, component);
    }
    return true;
}

} // namespace quorvex
