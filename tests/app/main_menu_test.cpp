/*
 * Checks the menu of the launched application: how its rows look, which screen each row pushes,
 * and what a row does when its title names no feature. launch() comes first in each test, as it
 * brings up the menu, table and navigation that the checks read; a test that selects a row then
 * lets the harness settle and looks at the navigation stack or the alert. The screen is found from
 * the label's text at the time of the tap, which two of the tests show by rewriting that text.
 */
#include "app_fixture.hpp"
#include "screens/input/check_view_controller.hpp"
#include "screens/input/factorize_view_controller.hpp"
#include "screens/input/list_view_controller.hpp"
#include "screens/input/neighbour_view_controllers.hpp"
#include "screens/input/random_view_controller.hpp"
#include "screens/results/check_results_view_controller.hpp"

#include <string>
#include <vector>

namespace quorvex::testing {
namespace {

TEST_F(LaunchedAppTest, ShowsSixRowsUnderTheHeader) {
    launch();
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(table->numberOfRowsInSection(0), 6);
    EXPECT_EQ(table->titleForHeaderInSection(0), "Made with ❤️ by Kestrane");

    // The three lists run in parallel, one place for each row: place 4 gives Factorize, the divide
    // symbol and blue. A new row needs an entry in each of them as well as new counts above and in
    // the loop.
    const std::vector<std::string> titles{"Check",    "List",      "Next",
                                          "Previous", "Factorize", "Randomize"};
    const std::vector<std::string> icons{
        "checkmark", "arrow.up.and.down", "arrow.right", "arrow.left", "divide", "wand.and.stars"};
    const std::vector<UIColor> colors{UIColor::systemGreenColor(), UIColor::systemPurpleColor(),
                                      UIColor::systemTealColor(),  UIColor::systemTealColor(),
                                      UIColor::systemBlueColor(),  UIColor::systemOrangeColor()};
    for (NSInteger index = 0; index < 6; ++index) {
        SCOPED_TRACE(index);
        const auto cell = row(index);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->reuseIdentifier(), "MenuCell");
        EXPECT_EQ(cell->myLabel.lock()->text(), titles[index]);
        const auto icon = cell->newImageView.lock();
        ASSERT_TRUE(icon->image());
        EXPECT_EQ(icon->image()->symbolName(), icons[index]);
        EXPECT_EQ(icon->image()->symbolConfiguration(),
                  UIImageSymbolConfiguration::configurationWithWeight(UIImageSymbolWeightBold));
        EXPECT_EQ(icon->tintColor(), UIColor::whiteColor());
        const auto tile = cell->imageViewContainer.lock();
        EXPECT_EQ(tile->backgroundColor(), colors[index]);
        EXPECT_EQ(tile->layer().cornerRadius, 6);
        EXPECT_EQ(cell->accessoryType(), UITableViewCellAccessoryDisclosureIndicator);
    }
}

TEST_F(LaunchedAppTest, AboutButtonShowsItsSymbolAndTheTableFlashes) {
    launch();
    const auto about = menu->aboutButton.lock();
    ASSERT_TRUE(about);
    EXPECT_EQ(navigation->navigationBar()->topItem()->rightBarButtonItem(), about);
    ASSERT_TRUE(about->image());
    EXPECT_EQ(about->image()->symbolName(), "ellipsis.circle");
    EXPECT_GE(harness.services().viewEffects->flashCount(*table), 1U);
    EXPECT_EQ(menu->menuCell, "MenuCell");
    EXPECT_EQ(menu->myThemeColor, UIColor::systemBlueColor());
    ASSERT_TRUE(menu->addToSiriController);
}

// A menu row and whether the screen it pushed is that feature's.
struct FeatureRow {
    NSInteger row;
    // A plain function pointer, so that each case can carry the test for its own screen class. It
    // takes a reference, and so must not be handed a null controller.
    bool (*isFeatureScreen)(const UIViewController&);
};

class FeatureRowTest : public LaunchedAppTest, public ::testing::WithParamInterface<FeatureRow> {};

TEST_P(FeatureRowTest, PushesTheFeatureScreenAndDeselects) {
    launch();
    ASSERT_TRUE(harness.selectRow(*table, GetParam().row));
    ASSERT_TRUE(harness.settle());
    ASSERT_EQ(navigation->viewControllers().size(), 2U);
    EXPECT_TRUE(GetParam().isFeatureScreen(*navigation->topViewController()));
    EXPECT_EQ(navigation->lastTransitionAnimated(), true);
    EXPECT_FALSE(table->indexPathForSelectedRow());
    const auto& deselections = harness.services().viewEffects->deselections;
    // Calling back() on an empty list is undefined, so emptiness ends the test first.
    ASSERT_FALSE(deselections.empty());
    EXPECT_EQ(deselections.back(),
              (RecordingViewEffects::Deselection{table.get(), {0, GetParam().row}, true}));
}

// A dynamic_cast on a pointer gives null on a mismatch, where one on a reference would throw.
// Classes derived from Screen pass too.
template <class Screen>
bool isScreen(const UIViewController& screen) {
    return dynamic_cast<const Screen*>(&screen) != nullptr;
}

INSTANTIATE_TEST_SUITE_P(Rows, FeatureRowTest,
                         ::testing::Values(FeatureRow{0, &isScreen<CheckViewController>},
                                           FeatureRow{1, &isScreen<ListViewController>},
                                           FeatureRow{2, &isScreen<NextViewController>},
                                           FeatureRow{3, &isScreen<PreviousViewController>},
                                           FeatureRow{4, &isScreen<FactorizeViewController>},
                                           FeatureRow{5, &isScreen<RandomViewController>}));

TEST_F(LaunchedAppTest, RowsAreChosenByTheirVisibleTitle) {
    launch();
    // Row 3 now reads "Check": the title decides, not the row number.
    row(3)->myLabel.lock()->setText("Check");
    // Chosen by number, this row would push the Previous screen, and the cast below would give
    // null.
    ASSERT_TRUE(harness.selectRow(*table, 3));
    ASSERT_TRUE(harness.settle());
    EXPECT_TRUE(std::dynamic_pointer_cast<CheckViewController>(navigation->topViewController()));
}

// What the tapped row shows in place of a title.
class UnresolvableRowTest : public LaunchedAppTest,
                            public ::testing::WithParamInterface<std::optional<std::string>> {};

TEST_P(UnresolvableRowTest, ShowsUnknownErrorAndDeselects) {
    launch();
    row(0)->myLabel.lock()->setText(GetParam());
    ASSERT_TRUE(harness.selectRow(*table, 0));
    ASSERT_TRUE(harness.settle());
    const auto alert = harness.presentedAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Unknown error");
    // Only the menu is on the stack: nothing was pushed behind the alert.
    EXPECT_EQ(navigation->viewControllers().size(), 1U);
    EXPECT_FALSE(table->indexPathForSelectedRow());
}

// No text at all, an empty text, a title in the wrong case and a mere beginning of "Randomize".
// The last two show that a title must match in full and in case.
INSTANTIATE_TEST_SUITE_P(Titles, UnresolvableRowTest,
                         ::testing::Values(std::nullopt, std::string(), std::string("check"),
                                           std::string("Random")));

TEST_F(LaunchedAppTest, NavigationBarTakesEachScreensAccentColour) {
    launch();
    EXPECT_EQ(navigationBarTint(), UIColor::systemBlueColor());
    ASSERT_TRUE(harness.selectRow(*table, 0));
    ASSERT_TRUE(harness.settle());
    EXPECT_EQ(navigationBarTint(), UIColor::systemGreenColor());
    // Going back is checked as well, because the bar is shared by the screens and would otherwise
    // keep the green of the Check screen.
    ASSERT_TRUE(harness.goBack());
    ASSERT_TRUE(harness.settle());
    EXPECT_EQ(navigationBarTint(), UIColor::systemBlueColor());
}

TEST_F(LaunchedAppTest, FromTheMenuToASharedVerdictAndBack) {
    launch();
    ASSERT_TRUE(harness.selectRow(*table, 0));
    ASSERT_TRUE(harness.settle());
    const auto check =
        std::dynamic_pointer_cast<CheckViewController>(navigation->topViewController());
    ASSERT_TRUE(check);
    const auto field = check->myTextField.lock();
    ASSERT_TRUE(field);
    // Nothing has tapped the field: opening the screen alone must give it the focus.
    EXPECT_EQ(harness.firstResponder(), field);
    // The field is the interface file's: awakened, with its line.
    EXPECT_EQ(field->bottomBorder()->superview(), field);

    ASSERT_TRUE(harness.typeText(*field, "91"));
    ASSERT_TRUE(harness.pressReturn(*field));
    // Waits for the result screen itself to be on top, so the pointer fetched next is not null.
    ASSERT_TRUE(harness.runUntil(
        [&] { return harness.topmostAs<CheckResultsViewController>() != nullptr; }));
    const auto result = harness.topmostAs<CheckResultsViewController>();
    // 91 is 7 times 13, and dividing it by 2, 3 or 5 leaves a remainder of 1, so 7 is its smallest
    // divisor.
    EXPECT_EQ(result->isDivisibleBy, 7U);

    ASSERT_TRUE(harness.tap(*result->shareBarButtonItem.lock()));
    ASSERT_TRUE(harness.chooseShareActivity("Copy"));
    ASSERT_TRUE(harness.settle());
    EXPECT_EQ(harness.pasteboardString(),
              "The number 91 is not prime, as it divides by 7\n\nhttps://quorvex.example/app");

    // The last toolbar item closes the result; the field must then have its text and the focus
    // again, ready for another number.
    ASSERT_TRUE(harness.tap(*result->myToolbar.lock()->items().back()));
    ASSERT_TRUE(harness.settle());
    EXPECT_EQ(harness.firstResponder(), field);
    EXPECT_EQ(field->text(), "91");
    ASSERT_TRUE(harness.goBack());
    ASSERT_TRUE(harness.settle());
    EXPECT_EQ(navigation->topViewController(), menu);
}

} // namespace
} // namespace quorvex::testing
