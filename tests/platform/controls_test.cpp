/*
 * Drives the toolkit's table, button, text field, picker and label and checks what a user or a
 * front end would observe. Small data sources and delegates answer the controls' questions and log
 * the calls they get, so a test can compare that log with what it did. Where a window matters, the
 * test first shows a screen in the harness and then places the control in that screen's view. User
 * input goes through the harness, while programmatic changes call the control directly, and
 * several tests depend on that difference. Scroll flashes, deselections and picker movements are
 * read back from the harness's recorded view effects.
 */
#include "platform/testing/toolkit_harness.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace quorvex {
namespace {

// A table source of numbered rows that counts the cells it is asked for.
class NumberRows : public UIViewController,
                   public UITableViewDataSource,
                   public UITableViewDelegate {
public:
    explicit NumberRows(NSInteger rows) : rows_(rows) {}

    // The cell factory is registered under "Row" before the data source is attached, so the
    // identifier is known by the time the table can ask for a cell. The screen is both data source
    // and delegate, which brings cell requests and selections together in the public members
    // below.
    void viewDidLoad() override {
        table = std::make_shared<UITableView>();
        table->registerCellFactoryForCellReuseIdentifier(
            [] { return std::make_shared<UITableViewCell>(NSCoder{}); }, "Row");
        table->setDataSource(sharedAs<NumberRows>());
        table->setDelegate(sharedAs<NumberRows>());
        view()->addSubview(table);
    }
    // The section is ignored, so a table asking about any section gets the same count.
    NSInteger tableViewNumberOfRowsInSection(UITableView&, NSInteger) override { return rows_; }
    std::shared_ptr<UITableViewCell>
    tableViewCellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override {
        // Counts requests, not distinct rows: a row asked for twice counts twice. The tests can
        // therefore use it as a measure of the work the table causes.
        ++cellsAskedFor;
        auto cell = tableView.dequeueReusableCellWithIdentifierForIndexPath("Row", indexPath);
        // The label is written on every request, because a reused cell may still carry the text of
        // its previous row. Labels are one-based: row 50 reads "51".
        cell->textLabel()->setText(std::to_string(indexPath.row + 1));
        return cell;
    }
    void tableViewDidSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override {
        selectedRows.push_back(indexPath.row);
    }
    // Every row offers a menu; the filter in the next method decides what goes into it.
    bool tableViewShouldShowMenuForRowAtIndexPath(UITableView&, const NSIndexPath&) override {
        return true;
    }
    bool tableViewCanPerformActionForRowAtIndexPathWithSender(
        UITableView&, const Selector& action, const NSIndexPath&,
        const std::shared_ptr<NSObject>&) override {
        // Copy is the one action let through, which is why the menu test finds a single entry.
        return action == Selector::copy();
    }
    void tableViewPerformActionForRowAtIndexPathWithSender(
        UITableView& tableView, const Selector& action, const NSIndexPath& indexPath,
        const std::shared_ptr<NSObject>&) override {
        // The table returns null for a row that is not in view, so the cell is tested before its
        // label is read. With no cell the pasteboard is left as it was.
        const auto cell = tableView.cellForRowAtIndexPath(indexPath);
        if (action == Selector::copy() && cell) {
            UIPasteboard::generalPasteboard().setString(cell->textLabel()->text());
        }
    }

    std::shared_ptr<UITableView> table;
    std::size_t cellsAskedFor = 0;
    std::vector<NSInteger> selectedRows;

private:
    NSInteger rows_;
};

// The row count is large so that a table asking for all its cells would far overshoot the limits,
// which are built from the number of visible rows and not from 78499.
TEST(TableView, FillsOnlyTheRowsInViewAndScrollsToEitherEnd) {
    ToolkitHarness harness;
    auto screen = std::make_shared<NumberRows>(78499);
    harness.show(screen);
    auto& table = *screen->table;
    table.setVisibleRowCapacity(10);
    ASSERT_TRUE(harness.settle());
    EXPECT_LE(screen->cellsAskedFor, 2 * kDefaultVisibleTableRows + 10);
    EXPECT_EQ(table.numberOfRowsInSection(0), 78499);

    table.flashScrollIndicators();
    // This factory takes the row first and the section second, while NSIndexPath's braces take the
    // section first: both spellings here name row 78498 of section 0. That is the last row, as
    // rows count from 0, and its label is "78499".
    table.scrollToRowAtIndexPathAtScrollPositionAnimated(
        NSIndexPath::indexPathForRowInSection(78498, 0), UITableViewScrollPositionTop, true);
    ASSERT_TRUE(harness.settle());
    const auto last = table.cellForRowAtIndexPath(NSIndexPath{0, 78498});
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->textLabel()->text(), "78499");
    // Row 0 has scrolled out of view, so it no longer has a cell.
    EXPECT_EQ(table.cellForRowAtIndexPath(NSIndexPath{0, 0}), nullptr);

    table.scrollToRowAtIndexPathAtScrollPositionAnimated(NSIndexPath{0, 0},
                                                         UITableViewScrollPositionBottom, true);
    // There is no settle before this check: even for an animated scroll, the target row must have
    // its cell as soon as the call returns.
    ASSERT_NE(table.cellForRowAtIndexPath(NSIndexPath{0, 0}), nullptr);
    // Two scrolls have happened by now, yet just the one explicit flash is counted.
    EXPECT_EQ(harness.services().viewEffects->flashCount(table), 1u);
    ASSERT_EQ(table.scrollRequests().size(), 2u);
    EXPECT_EQ(table.scrollRequests()[1].position, UITableViewScrollPositionBottom);
    // The counter is never reset, so this larger limit covers the first fill and both scrolls
    // together.
    EXPECT_LE(screen->cellsAskedFor, 4 * kDefaultVisibleTableRows + 30);
}

TEST(TableView, CellsAreReusedByIdentifier) {
    ToolkitHarness harness;
    auto screen = std::make_shared<NumberRows>(100);
    harness.show(screen);
    auto& table = *screen->table;
    const auto first = table.cellForRowAtIndexPath(NSIndexPath{0, 0});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->reuseIdentifier(), "Row");
    // Makes row 50 the first visible row, which takes row 0, whose cell is still held in first,
    // out of view.
    table.scrollToFirstVisibleRow(50);
    const auto rows = table.indexPathsForVisibleRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().row, 50);
    const auto reused = table.cellForRowAtIndexPath(rows.front());
    EXPECT_EQ(reused->textLabel()->text(), "51");
    // The cell fetched for row 0 must still have the same parent view as the cell now showing row
    // 50.
    EXPECT_EQ(first->superview(), table.cellForRowAtIndexPath(rows.front())->superview());
    // The two lookups treat an unregistered identifier differently: the one with an index path
    // throws, the plain one returns null.
    EXPECT_THROW(table.dequeueReusableCellWithIdentifierForIndexPath("Unknown", NSIndexPath{}),
                 std::invalid_argument);
    EXPECT_EQ(table.dequeueReusableCellWithIdentifier("Unknown"), nullptr);
}

TEST(TableView, TapSelectsAndTheEditMenuCopiesTheRow) {
    ToolkitHarness harness;
    auto screen = std::make_shared<NumberRows>(5);
    harness.show(screen);
    auto& table = *screen->table;
    // The selection is made as a user would make it, so the delegate hears of row 3 as well as the
    // table marking it selected.
    EXPECT_TRUE(harness.selectRow(table, 3));
    EXPECT_EQ(screen->selectedRows, (std::vector<NSInteger>{3}));
    EXPECT_EQ(table.indexPathForSelectedRow(), (NSIndexPath{0, 3}));
    table.deselectRowAtIndexPathAnimated(NSIndexPath{0, 3}, true);
    EXPECT_FALSE(table.indexPathForSelectedRow());
    // The recorded entry holds the table, the index path and the animated flag, so a front end can
    // tell which row to fade.
    EXPECT_EQ(harness.services().viewEffects->deselections,
              (std::vector<RecordingViewEffects::Deselection>{{&table, {0, 3}, true}}));
    // Five rows have the indexes 0 to 4, so row 5 does not exist and the selection is refused.
    EXPECT_FALSE(harness.selectRow(table, 5));

    // Row 3 was deselected above, so the menu evidently needs no selected row. Copy takes the
    // label of the pressed row, hence "4" on the pasteboard for index 3.
    ASSERT_TRUE(harness.longPressRow(table, 3));
    const auto menu = harness.presentedMenu();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->menu->allActions().size(), 1u);
    EXPECT_EQ(menu->menu->allActions()[0]->title(), "Copy");
    EXPECT_EQ(menu->menu->actionWithIdentifier(UIActionIdentifierCopy), menu->menu->allActions()[0])
        << "front ends find Copy by its identifier";
    ASSERT_TRUE(harness.chooseMenuItem("Copy"));
    EXPECT_FALSE(harness.presentedMenu());
    EXPECT_EQ(harness.pasteboardString(), "4");
}

TEST(Button, MenuAsPrimaryActionOpensTheMenuInsteadOfSendingActions) {
    ToolkitHarness harness;
    auto screen = std::make_shared<UIViewController>();
    harness.show(screen);
    auto button = std::make_shared<UIButton>();
    screen->view()->addSubview(button);
    int sent = 0;
    std::vector<std::string> order;
    button->addTargetAction(TargetAction(screen, [&](NSObject&, const auto&) { ++sent; }),
                            UIControlEventTouchUpInside);
    button->setMenu(UIMenu::menuWithTitleImageIdentifierOptionsChildren(
        "", std::nullopt, std::nullopt, UIMenuOptionsDisplayInline,
        {UIAction::actionWithTitleImageIdentifierHandler(
            "Copy", UIImage::systemImageNamed("doc.on.doc"), std::nullopt, [&](UIAction&) {
                // Records whether the menu is still up while the handler runs. The expected "menu
                // closed" means that the menu goes away first, so a handler is free to present
                // something itself.
                order.push_back(harness.presentedMenu() ? "menu open" : "menu closed");
            })}));
    button->setShowsMenuAsPrimaryAction(true);

    ASSERT_TRUE(harness.tap(*button));
    // The tap was accepted, but the target registered for touch-up-inside must not have run.
    EXPECT_EQ(sent, 0);
    ASSERT_TRUE(harness.presentedMenu());
    // The menu refers to its button weakly, so the reference is locked before it is compared.
    EXPECT_EQ(harness.presentedMenu()->source.lock(), button);
    // A title that is not in the menu is refused and leaves the menu open, as the next choice
    // still succeeds.
    EXPECT_FALSE(harness.chooseMenuItem("Paste"));
    ASSERT_TRUE(harness.chooseMenuItem("Copy"));
    EXPECT_EQ(order, (std::vector<std::string>{"menu closed"}));
}

// Works on a bare button without harness or window. Installing the handler reports the current
// state at once, which gives the first entry in the list.
TEST(Button, ConfigurationUpdateHandlerRunsAtOnceAndOnEveryStateChange) {
    auto button = std::make_shared<UIButton>();
    std::vector<UIControlState> states;
    button->setConfigurationUpdateHandler(
        [&](UIButton& updated) { states.push_back(updated.state()); });
    button->setEnabled(false);
    // Repeating the same value is not a state change: installing the handler and three setter
    // calls give three entries, not four.
    button->setEnabled(false);
    button->setHighlighted(true);
    EXPECT_EQ(states,
              (std::vector<UIControlState>{UIControlStateNormal, UIControlStateDisabled,
                                           UIControlStateDisabled | UIControlStateHighlighted}));
}

// Counts the returns that reach the delegate. A refused return never gets this far, so the count
// stays put.
class ReturnDelegate : public NSObject, public UITextFieldDelegate {
public:
    bool textFieldShouldReturn(UITextField&) override {
        ++returns;
        return true;
    }
    int returns = 0;
};

TEST(TextField, TypingNeedsTheKeyboardAndAnEnabledField) {
    ToolkitHarness harness;
    auto screen = std::make_shared<UIViewController>();
    harness.show(screen);
    auto field = std::make_shared<UITextField>();
    auto delegate = std::make_shared<ReturnDelegate>();
    field->setDelegate(delegate);
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(field->becomeFirstResponder()) << "not in a window yet";
    screen->view()->addSubview(field);

    // Typing also makes the field first responder, which it could not become before it was in a
    // window.
    ASSERT_TRUE(harness.typeText(*field, "9é1"));
    EXPECT_EQ(field->text(), "9é1");
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(harness.firstResponder(), field);
    // Deletes whole characters, not bytes: the first call removes "1", the second both bytes of
    // "é", leaving "9".
    EXPECT_TRUE(field->deleteBackward());
    EXPECT_TRUE(field->deleteBackward());
    EXPECT_EQ(field->text(), "9");
    EXPECT_TRUE(harness.pressReturn(*field));
    EXPECT_EQ(delegate->returns, 1);

    field->setEnabled(false);
    EXPECT_FALSE(field->insertText("1"));
    EXPECT_FALSE(harness.pressReturn(*field)) << "the keyboard stays, but return is refused";
    EXPECT_EQ(delegate->returns, 1);
    // Disabling did not take the first responder role away, so there is still something to resign
    // here. Once it is given up, a disabled field cannot get it back.
    EXPECT_TRUE(field->resignFirstResponder());
    EXPECT_FALSE(field->becomeFirstResponder());
    EXPECT_FALSE(harness.pressReturn(*field));
    EXPECT_EQ(field->text(), "9");

    field->setEnabled(true);
    ASSERT_TRUE(field->becomeFirstResponder());
    field->removeFromSuperview();
    EXPECT_EQ(harness.firstResponder(), nullptr) << "leaving the window lowers the keyboard";
}

TEST(TextField, EditsAtTheCaret) {
    ToolkitHarness harness;
    auto screen = std::make_shared<UIViewController>();
    harness.show(screen);
    auto field = std::make_shared<UITextField>();
    screen->view()->addSubview(field);
    ASSERT_TRUE(harness.typeText(*field, "1é3"));
    // Offsets count UTF-8 bytes: "1é3" is 1 + 2 + 1 = 4, and typing leaves the caret at the end.
    EXPECT_EQ(field->caretOffset(), 4U);

    // Inside a character the caret falls back to its start.
    field->setCaretOffset(2);
    EXPECT_EQ(field->caretOffset(), 1U);
    EXPECT_TRUE(field->insertText("2"));
    EXPECT_EQ(field->text(), "12é3");
    EXPECT_EQ(field->caretOffset(), 2U);
    EXPECT_TRUE(field->deleteBackward());
    EXPECT_EQ(field->text(), "1é3");
    field->setCaretOffset(0);
    EXPECT_FALSE(field->deleteBackward()) << "nothing before the caret";

    // The range is in bytes too: offset 1 and length 2 cover exactly the "é". The caret ends up
    // behind the new text, at 1 + 2 = 3.
    EXPECT_TRUE(field->replaceRangeWithText(NSRange{1, 2}, "45"));
    EXPECT_EQ(field->text(), "1453");
    EXPECT_EQ(field->caretOffset(), 3U);
    // The text is four bytes long and this range would end at 3 + 2 = 5, so the call is refused
    // and changes nothing.
    EXPECT_FALSE(field->replaceRangeWithText(NSRange{3, 2}, "")) << "past the end";
    field->setCaretOffset(99);
    // An offset beyond the text is cut to its length.
    EXPECT_EQ(field->caretOffset(), 4U);
    field->setText("7");
    // Replacing the whole text leaves the caret within the new, shorter one, at its end.
    EXPECT_EQ(field->caretOffset(), 1U);
}

// One component of 20 rows with one-based titles, so row 2 reads "3". The log of picked rows shows
// which selections were reported to the delegate.
class DigitWheel : public NSObject, public UIPickerViewDataSource, public UIPickerViewDelegate {
public:
    NSInteger numberOfComponentsInPickerView(UIPickerView&) override { return 1; }
    NSInteger pickerViewNumberOfRowsInComponent(UIPickerView&, NSInteger) override { return 20; }
    std::optional<std::string> pickerViewTitleForRowForComponent(UIPickerView&, NSInteger row,
                                                                 NSInteger) override {
        return std::to_string(row + 1);
    }
    void pickerViewDidSelectRowInComponent(UIPickerView&, NSInteger row, NSInteger) override {
        picked.push_back(row);
    }
    std::vector<NSInteger> picked;
};

TEST(TextField, AsksForItsBottomBorderOnlyWhileTheLineIsItsSubview) {
    auto field = std::make_shared<UITextField>();
    auto line = std::make_shared<UIView>();
    EXPECT_EQ(field->bottomBorderView(), nullptr);
    field->setBottomBorderView(line);
    EXPECT_EQ(field->bottomBorderView(), nullptr) << "a line elsewhere is not the field's";
    // The line is not set a second time: the field remembered it, and reports it once it is a
    // subview.
    field->addSubview(line);
    EXPECT_EQ(field->bottomBorderView(), line);
    line->removeFromSuperview();
    EXPECT_EQ(field->bottomBorderView(), nullptr);
}

TEST(PickerView, SelectsProgrammaticallyAndRefusesTheUserWhileDisabled) {
    ToolkitHarness harness;
    auto picker = std::make_shared<UIPickerView>();
    auto wheel = std::make_shared<DigitWheel>();
    picker->setDataSource(wheel);
    picker->setDelegate(wheel);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    // The arguments are row, component and animated flag, so this picks row 2 of component 0. The
    // recorded selection lists them in the same order after the picker.
    picker->selectRowInComponentAnimated(2, 0, true);
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);
    using Selection = RecordingViewEffects::PickerSelection;
    EXPECT_EQ(harness.services().viewEffects->pickerSelections,
              (std::vector<Selection>{Selection{picker.get(), 2, 0, true}}));
    EXPECT_EQ(picker->titleForRowForComponent(2, 0), "3");
    EXPECT_TRUE(wheel->picked.empty()) << "the delegate hears only of the user's choices";

    picker->setUserInteractionEnabled(false);
    // Blocks the user's choice alone: the row chosen by the program stays selected.
    EXPECT_FALSE(harness.pickRow(*picker, 0));
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);
    picker->setUserInteractionEnabled(true);
    EXPECT_TRUE(harness.pickRow(*picker, 0));
    // Rows run from 0 to 19, so row 20 is refused and never reaches the log checked next.
    EXPECT_FALSE(harness.pickRow(*picker, 20));
    EXPECT_EQ(wheel->picked, (std::vector<NSInteger>{0}));
}

TEST(Label, PlainAndAttributedTextReplaceEachOther) {
    UILabel label;
    label.setText("From: 1");
    // Plain text can also be read as an attributed string, but the label does not then claim to
    // have attributed text.
    ASSERT_TRUE(label.attributedText());
    EXPECT_EQ(label.attributedText()->string(), "From: 1");
    EXPECT_FALSE(label.hasAttributedText());
    NSMutableAttributedString styled;
    styled.appendAttributedString(NSAttributedString("a", {}));
    styled.appendAttributedString(NSAttributedString("b", {}));
    label.setAttributedText(styled);
    EXPECT_EQ(label.text(), "ab");
    // Both pieces have the same empty attributes, yet they remain two runs: appending does not
    // merge them.
    EXPECT_EQ(label.attributedText()->runs().size(), 2u);
    // Clearing the plain text also removes the attributed text that was set before it.
    label.setText(std::nullopt);
    EXPECT_FALSE(label.attributedText());
}

} // namespace
} // namespace quorvex
