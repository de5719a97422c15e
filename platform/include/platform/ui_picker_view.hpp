#pragma once

#include "platform/ui_view.hpp"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace quorvex {

class UIPickerView;

class UIPickerViewDataSource {
public:
    virtual ~UIPickerViewDataSource() = default;
    virtual NSInteger numberOfComponentsInPickerView(UIPickerView& picker) = 0;
    virtual NSInteger pickerViewNumberOfRowsInComponent(UIPickerView& picker,
                                                        NSInteger component) = 0;
};

class UIPickerViewDelegate {
public:
    virtual ~UIPickerViewDelegate() = default;
    virtual std::optional<std::string> pickerViewTitleForRowForComponent(UIPickerView& /*picker*/,
                                                                         NSInteger /*row*/,
                                                                         NSInteger /*component*/) {
        return std::nullopt;
    }
    virtual void pickerViewDidSelectRowInComponent(UIPickerView& /*picker*/, NSInteger /*row*/,
                                                   NSInteger /*component*/) {}
};

// Wheels of titled rows, asked of the data source and delegate (held weakly). The screens
// use one wheel.
class UIPickerView : public UIView {
public:
    using UIView::UIView;

    std::shared_ptr<UIPickerViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<UIPickerViewDataSource> source) {
        dataSource_ = std::move(source);
    }
    std::shared_ptr<UIPickerViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UIPickerViewDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    NSInteger numberOfComponents() const;
    NSInteger numberOfRowsInComponent(NSInteger component) const;
    std::optional<std::string> titleForRowForComponent(NSInteger row, NSInteger component) const;

    // Programmatic selection; the delegate is not told. Rows out of range are clamped.
    void selectRowInComponentAnimated(NSInteger row, NSInteger component, bool animated);
    // The selected row, 0 by default, -1 when the wheel has no rows.
    NSInteger selectedRowInComponent(NSInteger component) const;
    void reloadAllComponents();

    // The user turns a wheel to a row: refused while user interaction is off; otherwise the
    // row is selected and the delegate told. Answers whether it was taken.
    bool userSelectRowInComponent(NSInteger row, NSInteger component);

private:
    std::weak_ptr<UIPickerViewDataSource> dataSource_;
    std::weak_ptr<UIPickerViewDelegate> delegate_;
    std::map<NSInteger, NSInteger> selected_;
};

} // namespace quorvex
