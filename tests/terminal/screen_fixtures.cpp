/*
 * Builds four small view controllers in code, together with the menu rows and the styled text they
 * can show. Each loadView creates the widgets, connects the screen itself as data source, delegate
 * or button target where it needs to be one, and ends by handing the tree to setView. Toolkit
 * callbacks then read the screen's data or append to its public counters and vectors, which is how
 * a test learns what a tap or key press did. loadView has to run before the other view callbacks,
 * since those use the widgets it creates.
 */
#include "screen_fixtures.hpp"

namespace quorvex {

// The icon goes inside the tile while the label is a sibling of the tile, so the tile's background
// colour lies behind the icon alone and not behind the text.
TestMenuCell::TestMenuCell()
    : tile(std::make_shared<UIView>()), icon(std::make_shared<UIImageView>()),
      label(std::make_shared<UILabel>()) {
    tile->layer().cornerRadius = 6;
    tile->addSubview(icon);
    contentView()->addSubview(tile);
    contentView()->addSubview(label);
    setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
}

TestMenuScreen::TestMenuScreen(std::vector<Row> rows) : rows(std::move(rows)) {}

// Creates both table and aboutButton. viewWillAppear dereferences aboutButton without a check, so
// this must have run first.
void TestMenuScreen::loadView() {
    auto root = std::make_shared<UIView>();
    table = std::make_shared<UITableView>();
    table->setLayout(ViewLayout{LayoutAxis::vertical, 0, LayoutAlignment::fill, std::nullopt,
                                std::nullopt, true});
    // The identifier must stay equal to the one passed when dequeuing, and the factory must keep
    // making TestMenuCell: the cell callback casts to that type and uses the result at once.
    table->registerCellFactoryForCellReuseIdentifier(
        [] { return std::make_shared<TestMenuCell>(); }, "MenuCell");
    const auto self = sharedAs<TestMenuScreen>();
    // One object plays both roles. The casts choose which base of the screen the table sees, and
    // both pointers share ownership with self.
    table->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    root->addSubview(table);
    setView(root);
    // The button starts with an image but no menu; viewWillAppear attaches one.
    aboutButton = std::make_shared<UIBarButtonItem>();
    aboutButton->setImage(UIImage::systemImageNamed("ellipsis.circle"));
    navigationItem()->setRightBarButtonItem(aboutButton);
}

// Sets the blue accent and builds the about menu from an empty list each time, so a screen that
// appears twice does not collect duplicate entries.
void TestMenuScreen::viewWillAppear(bool /*animated*/) {
    applyTheme(*this, UIColor::systemBlueColor());
    std::vector<std::shared_ptr<UIMenuElement>> children;
    for (const auto& [title, symbol] : std::vector<std::pair<std::string, std::string>>{
             {"Email Me", "envelope.badge"}, {"Tell a Friend", "square.and.arrow.up"}}) {
        // The screen holds the button, which holds the menu and, through its actions, these
        // handlers. A strong pointer here would close that ring and keep the screen alive. With a
        // weak one, choosing an entry after the screen has gone records nothing.
        const std::weak_ptr<TestMenuScreen> weakSelf = sharedAs<TestMenuScreen>();
        children.push_back(UIAction::actionWithTitleImageIdentifierHandler(
            title, UIImage::systemImageNamed(symbol), std::nullopt,
            [weakSelf, title = title](UIAction&) {
                if (const auto self = weakSelf.lock()) {
                    self->chosenMenuItems.push_back(title);
                }
            }));
    }
    aboutButton->setMenu(UIMenu::menuWithTitleImageIdentifierOptionsChildren(
        "Quorvex - Prime Numbers v. 1.0.0", std::nullopt, std::nullopt, UIMenuOptionsDisplayInline,
        std::move(children)));
}

// The section is ignored, so the full row count is the answer for whichever section is asked
// about.
NSInteger TestMenuScreen::tableViewNumberOfRowsInSection(UITableView& /*table*/,
                                                         NSInteger /*section*/) {
    return static_cast<NSInteger>(rows.size());
}

// Sets the text, image, tint and tile colour on every call, so a reused cell keeps nothing from
// the row it showed before. A new per-row property has to be set here too. path.row must lie in 0
// to rows.size() - 1, as the index is not checked.
std::shared_ptr<UITableViewCell>
TestMenuScreen::tableViewCellForRowAtIndexPath(UITableView& table, const NSIndexPath& path) {
    auto cell = std::dynamic_pointer_cast<TestMenuCell>(
        table.dequeueReusableCellWithIdentifier("MenuCell"));
    const Row& row = rows[static_cast<std::size_t>(path.row)];
    cell->label->setText(row.title);
    cell->icon->setImage(UIImage::systemImageNamedWithConfiguration(
        row.symbol, UIImageSymbolConfiguration::configurationWithWeight(UIImageSymbolWeightBold)));
    cell->icon->setTintColor(UIColor::whiteColor());
    cell->tile->setBackgroundColor(row.color);
    return cell;
}

std::optional<std::string> TestMenuScreen::tableViewTitleForHeaderInSection(UITableView& /*t*/,
                                                                            NSInteger /*s*/) {
    return "Made with ❤️ by Kestrane";
}

// Records the row first and then clears the highlight. Selecting row 2 twice leaves {2, 2}: order
// and repeats are kept.
void TestMenuScreen::tableViewDidSelectRowAtIndexPath(UITableView& table, const NSIndexPath& path) {
    selectedRows.push_back(path.row);
    table.deselectRowAtIndexPathAnimated(path, true);
}

// First of three callbacks behind the row menu: this one allows the menu, the next limits it to
// copy, and the last carries the copy out.
bool TestMenuScreen::tableViewShouldShowMenuForRowAtIndexPath(UITableView& /*table*/,
                                                              const NSIndexPath& /*path*/) {
    return true;
}

bool TestMenuScreen::tableViewCanPerformActionForRowAtIndexPathWithSender(
    UITableView& /*table*/, const Selector& action, const NSIndexPath& /*path*/,
    const std::shared_ptr<NSObject>& /*sender*/) {
    return action == Selector::copy();
}

void TestMenuScreen::tableViewPerformActionForRowAtIndexPathWithSender(
    UITableView& /*table*/, const Selector& action, const NSIndexPath& path,
    const std::shared_ptr<NSObject>& /*sender*/) {
    // Other actions fall through without effect, matching the filter above. Copying row 0 of
    // applicationMenuRows puts "Check" on the general pasteboard.
    if (action == Selector::copy()) {
        UIPasteboard::generalPasteboard().setString(rows[static_cast<std::size_t>(path.row)].title);
    }
}

TestEntryScreen::TestEntryScreen() {
    setTitle("Check");
}

// Lays out field, button and spinner from top to bottom, in the order they are added to the root.
void TestEntryScreen::loadView() {
    auto root = std::make_shared<UIView>();
    root->setLayout(ViewLayout{LayoutAxis::vertical, 1, LayoutAlignment::center, std::nullopt,
                               std::nullopt, false});
    // The field is constructed from a coder, as one loaded from a nib would be, which is why
    // awakeFromNib is also called by hand further down.
    field = std::make_shared<MyTextField>(NSCoder{});
    field->setPlaceholder("Enter a number");
    field->setLayout(
        ViewLayout{LayoutAxis::vertical, 0, LayoutAlignment::fill, 26, std::nullopt, false});
    button = std::make_shared<UIButton>();
    button->setTitleForState("Check", UIControlStateNormal);
    // A tap calls actionTapped, the same method that the Return key reaches through
    // textFieldShouldReturn.
    button->addTargetActionForControlEvents(
        sharedAs<TestEntryScreen>(), &TestEntryScreen::actionTapped, UIControlEventTouchUpInside);
    spinner = std::make_shared<UIActivityIndicatorView>();
    root->addSubview(field);
    root->addSubview(button);
    root->addSubview(spinner);
    setView(root);
    // No nib is loaded here, so the toolkit has no occasion to make this call itself. It comes
    // after the field has joined the view tree and before the delegate is set.
    field->awakeFromNib();
    field->setDelegate(std::static_pointer_cast<UITextFieldDelegate>(sharedAs<TestEntryScreen>()));
}

void TestEntryScreen::viewWillAppear(bool /*animated*/) {
    applyTheme(*this, UIColor::systemGreenColor());
}

// Asks for focus after each layout pass, not just the first. The check leaves focus alone while
// another controller is presented, which would otherwise lose it to the field underneath.
void TestEntryScreen::viewDidLayoutSubviews() {
    if (!presentedViewController()) {
        field->becomeFirstResponder();
    }
}

bool TestEntryScreen::textFieldShouldReturn(UITextField& /*field*/) {
    actionTapped();
    return true;
}

// Button taps and Return share this counter, so one of each gives 2.
void TestEntryScreen::actionTapped() {
    ++actions;
}

TestResultScreen::TestResultScreen() = default;

void TestResultScreen::loadView() {
    auto root = std::make_shared<UIView>();
    label = std::make_shared<UILabel>();
    // Zero means no line limit, so a text such as the six lines of verdictOf91 is not cut to one.
    label->setNumberOfLines(0);
    // An empty view placed between the label and the toolbar.
    auto filler = std::make_shared<UIView>();
    filler->setLayout(ViewLayout{LayoutAxis::vertical, 0, LayoutAlignment::fill, std::nullopt,
                                 std::nullopt, true});
    toolbar = std::make_shared<UIToolbar>();
    auto share = std::make_shared<UIBarButtonItem>(UIBarButtonSystemItemAction);
    share->setTargetAction(sharedAs<TestResultScreen>(), &TestResultScreen::sharePressed);
    auto done = std::make_shared<UIBarButtonItem>(UIBarButtonSystemItemDone);
    done->setTargetAction(sharedAs<TestResultScreen>(), &TestResultScreen::donePressed);
    // The flexible space takes up the free width, pushing share and done to opposite ends of the
    // bar.
    toolbar->setItems(
        {share, std::make_shared<UIBarButtonItem>(UIBarButtonSystemItemFlexibleSpace), done});
    root->addSubview(label);
    root->addSubview(filler);
    root->addSubview(toolbar);
    setView(root);
}

void TestResultScreen::donePressed() {
    dismissViewControllerAnimatedCompletion(true, nullptr);
}

// Only counts the press; no share sheet is presented.
void TestResultScreen::sharePressed() {
    ++shares;
}

void TestPickerScreen::loadView() {
    auto root = std::make_shared<UIView>();
    root->setLayout(ViewLayout{LayoutAxis::vertical, 1, LayoutAlignment::center, std::nullopt,
                               std::nullopt, false});
    picker = std::make_shared<UIPickerView>();
    const auto self = sharedAs<TestPickerScreen>();
    picker->setDataSource(std::static_pointer_cast<UIPickerViewDataSource>(self));
    picker->setDelegate(std::static_pointer_cast<UIPickerViewDelegate>(self));
    root->addSubview(picker);
    setView(root);
    // Comes after the data source and delegate are set, because the picker learns from them that
    // row 2 exists. Rows count from zero, so the initial choice reads "3 digits".
    picker->selectRowInComponentAnimated(2, 0, false);
}

NSInteger TestPickerScreen::numberOfComponentsInPickerView(UIPickerView& /*picker*/) {
    return 1;
}

NSInteger TestPickerScreen::pickerViewNumberOfRowsInComponent(UIPickerView& /*picker*/,
                                                              NSInteger /*component*/) {
    return 20;
}

// Rows are zero-based and digit counts start at one: row 0 gives "1 digit", row 1 gives "2 digits"
// and the last row, 19, gives "20 digits".
std::optional<std::string>
TestPickerScreen::pickerViewTitleForRowForComponent(UIPickerView& /*picker*/, NSInteger row,
                                                    NSInteger /*component*/) {
    return std::to_string(row + 1) + (row == 0 ? " digit" : " digits");
}

// Stores the row and not the digit count, so choosing "3 digits" appends 2.
void TestPickerScreen::pickerViewDidSelectRowInComponent(UIPickerView& /*picker*/, NSInteger row,
                                                         NSInteger /*component*/) {
    chosenRows.push_back(row);
}

// The position in this list is the row index that selections report: "Check" is 0 and "Randomize"
// is 5.
std::vector<TestMenuScreen::Row> applicationMenuRows() {
    return {{"Check", "checkmark", UIColor::systemGreenColor()},
            {"List", "arrow.up.and.down", UIColor::systemPurpleColor()},
            {"Next", "arrow.right", UIColor::systemTealColor()},
            {"Previous", "arrow.left", UIColor::systemTealColor()},
            {"Factorize", "divide", UIColor::systemBlueColor()},
            {"Randomize", "wand.and.stars", UIColor::systemOrangeColor()}};
}

// Puts each title and its value on lines of their own, giving
// "Value:\n91\nPrime:\nNo\nFactor:\n7". The factor fits the number: 91 = 7 * 13.
NSAttributedString verdictOf91(const UIColor& accent) {
    const NSTextAttributes title{UIFont::preferredFontForTextStyle(UIFontTextStyleBody),
                                 UIColor::labelColor()};
    const NSTextAttributes value{UIFont::systemFontOfSizeWeight(17, UIFontWeightBold), accent};
    NSMutableAttributedString text;
    for (const auto& [name, number] : std::vector<std::pair<std::string, std::string>>{
             {"Value:", "91"}, {"Prime:", "No"}, {"Factor:", "7"}}) {
        // The line break goes before each entry except the first, so the text has no blank line at
        // its start or end.
        if (!text.string().empty()) {
            text.appendAttributedString(NSAttributedString("\n", title));
        }
        text.appendAttributedString(NSAttributedString(name + "\n", title));
        text.appendAttributedString(NSAttributedString(number, value));
    }
    return text;
}

} // namespace quorvex
