/*
 * Builds the entry screens in code and registers each under the name by which it is later created.
 * A scene is a pair of functions: one makes the controller, the other builds its view tree and
 * connects the controls to the controller. The number screens share the helpers for field, button
 * and layout, while the random screen has its own loader because it shows a picker in place of
 * fields. The controllers hold their controls weakly, so the returned tree must keep them alive.
 * registerInputScenes has to run before one of these names is asked for.
 */
#include "screens/input/input_scenes.hpp"

#include "look/interface_views.hpp"
#include "look/my_text_field.hpp"
#include "screens/input/check_view_controller.hpp"
#include "screens/input/factorize_view_controller.hpp"
#include "screens/input/list_view_controller.hpp"
#include "screens/input/neighbour_view_controllers.hpp"
#include "screens/input/random_view_controller.hpp"

namespace quorvex {

namespace {

constexpr const char* kNumberPlaceholder = "Enter a number";
constexpr const char* kFirstPlaceholder = "First number";
constexpr const char* kSecondPlaceholder = "Second number";

// An entry field for one number, wide enough for the highest one.
std::shared_ptr<MyTextField> makeNumberField(const char* placeholder) {
    auto field = makeInterfaceView<MyTextField>();
    field->setPlaceholder(placeholder);
    field->setKeyboardType(UIKeyboardTypeNumberPad);
    // The layout is copied, changed in one value and set back, so the other layout settings of the
    // field survive.
    ViewLayout fieldLayout = field->layout();
    fieldLayout.widthInCharacters = kEntryFieldWidth;
    field->setLayout(fieldLayout);
    return field;
}

// The fields, the button under them and the spinner under that, centred.
std::shared_ptr<UIView> loadEntryView(EntryViewController& screen,
                                      const std::vector<std::shared_ptr<MyTextField>>& fields,
                                      const std::shared_ptr<UIButton>& button) {
    auto spinner = makeInterfaceView<UIActivityIndicatorView>();
    auto root = makeStackView(kSceneSpacing, LayoutAlignment::center);
    for (const auto& field : fields) {
        root->addSubview(field);
    }
    root->addSubview(button);
    root->addSubview(spinner);
    // These outlets are weak pointers: a control left out of root would be gone once the last
    // local pointer to it ends.
    screen.actionButton = button;
    screen.activityIndicator = spinner;
    return root;
}

// The screen's button, titled `title`, sending `action`.
template <class Screen>
std::shared_ptr<UIButton> makeActionButton(Screen& screen, void (Screen::*action)(),
                                           const std::string& title) {
    auto button = makeConfiguredButton(title, UIButtonConfiguration::filledButtonConfiguration(),
                                       UIFont::preferredFontForTextStyle(UIFontTextStyleTitle1));
    // Screen is a template parameter, so the word template is needed for the compiler to read
    // sharedAs<Screen> as a template call and not as a comparison.
    button->addTargetActionForControlEvents(screen.template sharedAs<Screen>(), action,
                                            UIControlEventTouchUpInside);
    return button;
}

// A one-field screen whose button, titled `buttonTitle`, sends `action`.
template <class Screen>
UIStoryboard::Scene singleEntryScene(void (Screen::*action)(), std::string buttonTitle) {
    // Screen is deduced from the method pointer: &CheckViewController::checkTapped makes it
    // CheckViewController. The method must therefore be declared in the concrete class, as a
    // pointer to an inherited one names the base. action and buttonTitle are captured by value
    // because the loader runs after this function has returned.
    return {[] { return std::make_shared<Screen>(NSCoder{}); },
            [action, buttonTitle](UIViewController& controller) {
                auto& screen = sceneScreen<Screen>(controller);
                auto field = makeNumberField(kNumberPlaceholder);
                screen.myTextField = field;
                return loadEntryView(screen, {field},
                                     makeActionButton(screen, action, buttonTitle));
            }};
}

// The List screen: two fields above its button.
UIStoryboard::Scene listScene() {
    return {[] { return std::make_shared<ListViewController>(NSCoder{}); },
            [](UIViewController& controller) {
                auto& screen = sceneScreen<ListViewController>(controller);
                auto first = makeNumberField(kFirstPlaceholder);
                auto second = makeNumberField(kSecondPlaceholder);
                // ListViewController moves the cursor from first to second on Return, so the
                // assignment must match the order in which the fields are stacked.
                screen.firstTextField = first;
                screen.secondTextField = second;
                return loadEntryView(
                    screen, {first, second},
                    makeActionButton(screen, &ListViewController::listTapped, "List"));
            }};
}

// The wheel of digit counts, the button under it and the spinner under that, centred.
std::shared_ptr<UIView> loadRandomView(UIViewController& controller) {
    auto& screen = sceneScreen<RandomViewController>(controller);
    const auto self = screen.sharedAs<RandomViewController>();
    auto picker = makeInterfaceView<UIPickerView>();
    // The screen supplies both the row count and the row titles.
    picker->setDataSource(self);
    picker->setDelegate(self);
    // RandomViewController sets its own copy of this title when it appears, so a new wording must
    // be changed in both places.
    auto button = makeConfiguredButton("Create Random Prime",
                                       UIButtonConfiguration::filledButtonConfiguration(),
                                       UIFont::preferredFontForTextStyle(UIFontTextStyleTitle1));
    button->addTargetActionForControlEvents(self, &RandomViewController::randomTapped,
                                            UIControlEventTouchUpInside);
    auto spinner = makeInterfaceView<UIActivityIndicatorView>();

    auto root = makeStackView(kSceneSpacing, LayoutAlignment::center);
    root->addSubview(picker);
    root->addSubview(button);
    root->addSubview(spinner);
    screen.myPickerView = picker;
    screen.randomizeButton = button;
    screen.activityIndicator = spinner;
    return root;
}

} // namespace

// Just the functions are stored here; a scene's controller and views are made when it is asked
// for.
void registerInputScenes() {
    UIStoryboard::registerScene(kMainInterfaceName, "CheckViewController",
                                singleEntryScene(&CheckViewController::checkTapped, "Check"));
    UIStoryboard::registerScene(
        kMainInterfaceName, "FactorizeViewController",
        singleEntryScene(&FactorizeViewController::factorizeTapped, "Factorize"));
    UIStoryboard::registerScene(kMainInterfaceName, "ListViewController", listScene());
    UIStoryboard::registerScene(kMainInterfaceName, "NextViewController",
                                singleEntryScene(&NextViewController::nextTapped, "Next"));
    UIStoryboard::registerScene(
        kMainInterfaceName, "PreviousViewController",
        singleEntryScene(&PreviousViewController::previousTapped, "Previous"));
    UIStoryboard::registerScene(
        kMainInterfaceName, "RandomViewController",
        {[] { return std::make_shared<RandomViewController>(NSCoder{}); }, loadRandomView});
}

} // namespace quorvex
