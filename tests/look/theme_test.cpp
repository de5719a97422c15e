/*
 * Applies a colour to a screen and reads back the recorded appearance changes and the tints that
 * bars and buttons end up with, then checks the screenshot argument, the text field's bottom line
 * and button titles. The appearance proxies are shared by all screens, so the colour applied last
 * wins, and a screen must apply its own again each time it appears. The field's line depends on
 * how the field was made: the awake step installs it, plain construction does not. Button titles
 * are checked again after a state change, since a configuration set later may carry another title.
 */
#include "look/my_text_field.hpp"
#include "look/theme.hpp"
#include "platform/testing/toolkit_harness.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace quorvex {
namespace {

using Change = UIAppearance::Change;

// The expected log of one applyTheme call. Order counts, because the tests compare whole vectors:
// first the plain colours, which have no control state, then the bar button's text attributes once
// for each state.
std::vector<Change> themeChanges(const UIColor& color) {
    NSTextAttributes attributes;
    attributes.foregroundColor = color;
    return {
        {"UINavigationBar", "tintColor", std::nullopt, color, std::nullopt},
        {"UIView in UIAlertController", "tintColor", std::nullopt, color, std::nullopt},
        {"UIView in UIToolbar", "tintColor", std::nullopt, color, std::nullopt},
        {"UIButton", "tintColor", std::nullopt, color, std::nullopt},
        {"UISwitch", "onTintColor", std::nullopt, color, std::nullopt},
        {"UIBarButtonItem", "titleTextAttributes", UIControlStateApplication, std::nullopt,
         attributes},
        {"UIBarButtonItem", "titleTextAttributes", UIControlStateHighlighted, std::nullopt,
         attributes},
        {"UIBarButtonItem", "titleTextAttributes", UIControlStateNormal, std::nullopt, attributes},
        {"UIBarButtonItem", "titleTextAttributes", UIControlStateSelected, std::nullopt,
         attributes},
    };
}

TEST(ApplyTheme, SetsTheProxiesInOrderForTheFourControlStates) {
    ToolkitHarness harness;
    UIViewController screen;
    applyTheme(screen, UIColor::systemTealColor());
    EXPECT_EQ(harness.appearanceChanges(), themeChanges(UIColor::systemTealColor()));
    // Pins the value to UIKit's mask of bits reserved for applications, which is not a single
    // state bit.
    EXPECT_EQ(UIControlStateApplication, 0xFF0000u);
}

TEST(ApplyTheme, TintsTheNavigationBarOfTheScreensNavigationController) {
    ToolkitHarness harness;
    auto screen = std::make_shared<UIViewController>();
    // Making the screen the root of a navigation controller is what lets applyTheme reach a bar
    // through it; the test before has no such controller.
    auto navigation = std::make_shared<UINavigationController>(screen);
    applyTheme(*screen, UIColor::systemGreenColor());
    EXPECT_EQ(navigation->navigationBar()->tintColor(), UIColor::systemGreenColor());
    // The same proxies as without a navigation controller.
    EXPECT_EQ(harness.appearanceChanges(), themeChanges(UIColor::systemGreenColor()));
}

// A screen that applies its colour whenever it is about to appear, as input screens do.
class ThemedScreen : public UIViewController {
public:
    explicit ThemedScreen(UIColor color) : color_(std::move(color)) {}
    void viewWillAppear(bool animated) override {
        // The base class runs first, as UIKit asks of overrides of this method.
        UIViewController::viewWillAppear(animated);
        applyTheme(*this, color_);
    }

private:
    UIColor color_;
};

TEST(ApplyTheme, ReturningToAScreenRestoresItsColour) {
    ToolkitHarness harness;
    auto menu = std::make_shared<ThemedScreen>(UIColor::systemBlueColor());
    auto navigation = std::make_shared<UINavigationController>(menu);
    harness.show(navigation);
    EXPECT_EQ(navigation->navigationBar()->tintColor(), UIColor::systemBlueColor());
    // The pushed screen applies green in its own viewWillAppear, which overwrites the blue of the
    // menu below it.
    navigation->pushViewControllerAnimated(
        std::make_shared<ThemedScreen>(UIColor::systemGreenColor()), true);
    ASSERT_TRUE(harness.settle());
    EXPECT_EQ(navigation->navigationBar()->tintColor(), UIColor::systemGreenColor());
    EXPECT_EQ(navigation->navigationBar()->effectiveTintColor(), UIColor::systemGreenColor());
    // Going back makes the menu appear again, and that second viewWillAppear is what brings blue
    // back. Without it the bar would stay green.
    ASSERT_TRUE(harness.goBack());
    ASSERT_TRUE(harness.settle());
    EXPECT_EQ(navigation->navigationBar()->tintColor(), UIColor::systemBlueColor());
    // The shared proxy must return to blue too, not just this one bar.
    EXPECT_EQ(UINavigationBar::appearance().tintColor(), UIColor::systemBlueColor());
}

TEST(ApplyTheme, AnAlertsButtonTakesTheColourOfTheScreenThatAppliedLast) {
    ToolkitHarness harness;
    // Two rounds in one harness: in the second, blue has to replace the teal left in the proxies
    // by the first.
    for (const auto& color : {UIColor::systemTealColor(), UIColor::systemBlueColor()}) {
        auto screen = std::make_shared<ThemedScreen>(color);
        harness.show(std::make_shared<UINavigationController>(screen));
        auto alert = UIAlertController::alertControllerWithTitleMessagePreferredStyle(
            "Please enter your number", "Then try again", UIAlertControllerStyleAlert);
        alert->addAction(
            UIAlertAction::actionWithTitleStyleHandler("OK", UIAlertActionStyleDefault, nullptr));
        screen->presentViewControllerAnimatedCompletion(alert, true, nullptr);
        ASSERT_TRUE(harness.settle());
        // The alert is given no colour of its own, so its button can only show what the proxies
        // hold.
        const auto ok = findButtonTitled(alert->view(), "OK");
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->effectiveTintColor(), color);
    }
}

TEST(ScreenshotMode, NeedsTheExactArgumentAnywhereInTheList) {
    ToolkitHarness harness;
    // The argument must match as a whole and in case: a longer word, a prefixed one and a
    // lower-case spelling all count as absent, while its place after the program name does not
    // matter.
    const std::vector<std::pair<std::vector<std::string>, bool>> cases{
        {{"quorvex"}, false},
        {{"quorvex", "--quorvexScreenshots"}, true},
        {{"quorvex", "-x", "--quorvexScreenshots", "more"}, true},
        {{"quorvex", "--quorvexScreenshotsX"}, false},
        {{"quorvex", "x--quorvexScreenshots"}, false},
        {{"quorvex", "--quorvexscreenshots"}, false},
    };
    for (const auto& [arguments, expected] : cases) {
        NSProcessInfo::processInfo().setArguments(arguments);
        EXPECT_EQ(isScreenshotMode(), expected) << arguments.back();
    }
}

TEST(MyTextFieldLine, AFieldMadeInCodeHasNoLine) {
    MyTextField field(CGRectMake(0, 0, 200, 30));
    // A border view exists from construction on, but it is not a subview, so bottomBorderView()
    // answers null.
    ASSERT_NE(field.bottomBorder(), nullptr);
    EXPECT_TRUE(field.subviews().empty());
    EXPECT_TRUE(field.constraints().empty());
    EXPECT_EQ(field.bottomBorder()->backgroundColor(), std::nullopt);
    EXPECT_EQ(field.bottomBorderView(), nullptr) << "front ends draw no line";
}

TEST(MyTextFieldLine, AFieldFromTheInterfaceFileGetsItsLineOnAwake) {
    auto root = std::make_shared<UIView>(NSCoder{});
    auto field = std::make_shared<MyTextField>(NSCoder{});
    field->setBorderStyle(UITextBorderStyleRoundedRect);
    root->addSubview(field);
    // Kept to show that waking puts a new view in place instead of adjusting the one the
    // constructor made.
    const auto placeholderBorder = field->bottomBorder();
    awakeFromNibRecursively(*root);

    const auto border = field->bottomBorder();
    ASSERT_NE(border, placeholderBorder);
    EXPECT_EQ(border->superview(), field);
    EXPECT_EQ(field->bottomBorderView(), border) << "the line front ends draw";
    // The frame stays zero because the constraints below, not a frame, are to place the line; for
    // the same reason neither view may turn its autoresizing mask into constraints.
    EXPECT_EQ(border->frame(), CGRectZero);
    EXPECT_EQ(border->backgroundColor(), UIColor::labelColor());
    EXPECT_FALSE(border->translatesAutoresizingMaskIntoConstraints());
    EXPECT_FALSE(field->translatesAutoresizingMaskIntoConstraints());
    EXPECT_EQ(field->borderStyle(), UITextBorderStyleNone);
    EXPECT_EQ(field->textColor(), UIColor::labelColor());

    struct Expected {
        NSLayoutAttribute first;
        UIView* second;
        NSLayoutAttribute secondAttribute;
        double constant;
    };
    // The three edges are installed on the field, the height on the line itself.
    const std::vector<Expected> expected{
        {NSLayoutAttributeBottom, field.get(), NSLayoutAttributeBottom, 0},
        {NSLayoutAttributeLeft, field.get(), NSLayoutAttributeLeft, 0},
        {NSLayoutAttributeRight, field.get(), NSLayoutAttributeRight, 0},
        {NSLayoutAttributeHeight, nullptr, NSLayoutAttributeNotAnAttribute, 1.0},
    };
    auto constraints = field->constraints();
    // These sizes guard the indexing below: three edges from the field plus the height appended
    // from the line give the four entries of the expected list, in the same order.
    ASSERT_EQ(constraints.size(), 3u);
    ASSERT_EQ(border->constraints().size(), 1u);
    constraints.push_back(border->constraints().front());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(constraints[i]->firstItem(), border) << i;
        EXPECT_EQ(constraints[i]->firstAttribute(), expected[i].first) << i;
        // The height constraint has no second item, hence the null pointer in its row.
        EXPECT_EQ(constraints[i]->secondItem().get(), expected[i].second) << i;
        EXPECT_EQ(constraints[i]->secondAttribute(), expected[i].secondAttribute) << i;
        EXPECT_EQ(constraints[i]->constant(), expected[i].constant) << i;
        EXPECT_TRUE(constraints[i]->isActive()) << i;
    }
}

TEST(SetButtonTitle, KeepsTheDesignedFontAcrossStateChanges) {
    auto button = std::make_shared<UIButton>();
    auto configuration = UIButtonConfiguration::filledButtonConfiguration();
    NSTextAttributes designed;
    designed.font = UIFont::systemFontOfSizeWeight(40, UIFontWeightBold);
    // White is set so that its loss can be seen: setButtonTitle carries over the designed font but
    // not the colour.
    designed.foregroundColor = UIColor::whiteColor();
    configuration.attributedTitle = NSAttributedString("Button", designed);
    button->setConfiguration(configuration);

    setButtonTitle("Create Random Prime", *button);
    NSTextAttributes onlyFont;
    onlyFont.font = designed.font;
    const NSAttributedString expected("Create Random Prime", onlyFont);
    EXPECT_EQ(button->configuration()->attributedTitle, expected);
    // Only the title is replaced; the filled style has to survive.
    EXPECT_EQ(button->configuration()->style, UIButtonConfigurationStyle::filled);

    // A later change of the configuration is undone at the next state change.
    auto changed = *button->configuration();
    changed.attributedTitle = NSAttributedString("Button", designed);
    button->setConfiguration(changed);
    // Disabling is the state change that triggers the button's update, which puts the title back
    // over the "Button" set just before.
    button->setEnabled(false);
    EXPECT_EQ(button->configuration()->attributedTitle, expected);
    EXPECT_EQ(button->currentTitle(), "Create Random Prime");
}

TEST(SetButtonTitle, UsesTheLargeTitleFontWhenTheTitleHasNone) {
    auto button = std::make_shared<UIButton>();
    auto configuration = UIButtonConfiguration::plainButtonConfiguration();
    configuration.attributedTitle = NSAttributedString("Button", NSTextAttributes{});
    button->setConfiguration(configuration);
    setButtonTitle("18446744073709551557", *button);
    // The designed title has no font to carry over, so the fallback must appear on the single run,
    // and no colour may be added.
    const auto runs = button->configuration()->attributedTitle->runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "18446744073709551557");
    EXPECT_EQ(runs[0].attributes.font,
              UIFont::preferredFontForTextStyle(UIFontTextStyleLargeTitle));
    EXPECT_EQ(runs[0].attributes.foregroundColor, std::nullopt);
}

} // namespace
} // namespace quorvex
