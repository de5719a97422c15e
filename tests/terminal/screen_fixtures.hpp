/*
 * Declares screens that a test can drive and then inspect: the widgets and the record of events
 * are public members. A test creates a screen, lets the toolkit call loadView to fill the widget
 * pointers, triggers callbacks, and compares the counters and vectors with what it expects. Until
 * loadView has run, the widget pointers of the screens are null; the menu cell differs, as it
 * creates its parts in its constructor.
 */
#pragma once

#include "look/my_text_field.hpp"
#include "look/theme.hpp"
#include "platform/uikit.hpp"

#include <memory>
#include <string>
#include <vector>

namespace quorvex {

// Screens built by hand in the toolkit, shaped like the application's: a menu of coloured
// rows under a header with an about menu, an entry screen with a field, a button and a
// spinner, and a result screen with a styled label and a toolbar.

class TestMenuCell : public UITableViewCell {
public:
    TestMenuCell();
    std::shared_ptr<UIView> tile;
    std::shared_ptr<UIImageView> icon;
    std::shared_ptr<UILabel> label;
};

// Controller, data source and delegate in one object, so the table's questions are answered
// straight from rows and its events land in the vectors below.
class TestMenuScreen : public UIViewController,
                       public UITableViewDataSource,
                       public UITableViewDelegate {
public:
    struct Row {
        std::string title;
        // A system image name, looked up each time a cell is filled.
        std::string symbol;
        // Fills the tile behind the icon, which is itself tinted white.
        UIColor color;
    };
    explicit TestMenuScreen(std::vector<Row> rows);

    void loadView() override;
    void viewWillAppear(bool animated) override;

    NSInteger tableViewNumberOfRowsInSection(UITableView& table, NSInteger section) override;
    std::shared_ptr<UITableViewCell>
    tableViewCellForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;
    std::optional<std::string> tableViewTitleForHeaderInSection(UITableView& table,
                                                                NSInteger section) override;
    void tableViewDidSelectRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;
    bool tableViewShouldShowMenuForRowAtIndexPath(UITableView& table,
                                                  const NSIndexPath& path) override;
    bool tableViewCanPerformActionForRowAtIndexPathWithSender(
        UITableView& table, const Selector& action, const NSIndexPath& path,
        const std::shared_ptr<NSObject>& sender) override;
    void tableViewPerformActionForRowAtIndexPathWithSender(
        UITableView& table, const Selector& action, const NSIndexPath& path,
        const std::shared_ptr<NSObject>& sender) override;

    // Read afresh by the callbacks and indexed by path.row. Changing it after the table has loaded
    // calls for a reload, or the table's row count may no longer match.
    std::vector<Row> rows;
    std::shared_ptr<UITableView> table;
    std::shared_ptr<UIBarButtonItem> aboutButton;
    // Row indices in the order of selection, repeats included.
    std::vector<NSInteger> selectedRows;
    // Titles of the about menu entries chosen, oldest first.
    std::vector<std::string> chosenMenuItems;
};

// Return in the field and a tap on the button both end in actionTapped, so a test can check either
// path through the actions counter.
class TestEntryScreen : public UIViewController, public UITextFieldDelegate {
public:
    TestEntryScreen();
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    bool textFieldShouldReturn(UITextField& field) override;
    void actionTapped();

    std::shared_ptr<MyTextField> field;
    std::shared_ptr<UIButton> button;
    std::shared_ptr<UIActivityIndicatorView> spinner;
    int actions = 0;
};

// The toolbar's two items call donePressed, which dismisses the screen, and sharePressed, which
// counts.
class TestResultScreen : public UIViewController {
public:
    TestResultScreen();
    void loadView() override;
    void donePressed();
    void sharePressed();

    std::shared_ptr<UILabel> label;
    std::shared_ptr<UIToolbar> toolbar;
    int shares = 0;
};

// A single column of twenty digit counts, with the third one selected once the view is loaded.
class TestPickerScreen : public UIViewController,
                         public UIPickerViewDataSource,
                         public UIPickerViewDelegate {
public:
    void loadView() override;
    NSInteger numberOfComponentsInPickerView(UIPickerView& picker) override;
    NSInteger pickerViewNumberOfRowsInComponent(UIPickerView& picker, NSInteger component) override;
    std::optional<std::string> pickerViewTitleForRowForComponent(UIPickerView& picker,
                                                                 NSInteger row,
                                                                 NSInteger component) override;
    void pickerViewDidSelectRowInComponent(UIPickerView& picker, NSInteger row,
                                           NSInteger component) override;

    std::shared_ptr<UIPickerView> picker;
    // Zero-based rows, each one less than the digit count in its title.
    std::vector<NSInteger> chosenRows;
};

// Builds a new vector on each call, so a test may alter its copy freely.
std::vector<TestMenuScreen::Row> applicationMenuRows();

// The styled verdict of 91: titles in body text, values bold in the accent colour.
NSAttributedString verdictOf91(const UIColor& accent);

} // namespace quorvex
