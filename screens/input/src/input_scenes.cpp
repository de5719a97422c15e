#include "screens/input/input_scenes.hpp"

#include "look/interface_views.hpp"
#include "look/my_text_field.hpp"
#include "screens/input/check_view_controller.hpp"
#include "screens/input/random_view_controller.hpp"

namespace quorvex {

namespace {

constexpr const char* kNumberPlaceholder = "Enter a number";

// The field, the button under it and the spinner under that, centred.
std::shared_ptr<UIView> loadSingleEntryView(SingleEntryViewController& screen,
                                            const std::shared_ptr<UIButton>& button) {
    auto field = makeInterfaceView<MyTextField>();
    field->setPlaceholder(kNumberPlaceholder);
    field->setKeyboardType(UIKeyboardTypeNumberPad);
    ViewLayout fieldLayout = field->layout();
    fieldLayout.width = kEntryFieldWidth;
    field->setLayout(fieldLayout);
    auto spinner = makeInterfaceView<UIActivityIndicatorView>();

    auto root = makeStackView(kSceneSpacing, LayoutAlignment::center);
    root->addSubview(field);
    root->addSubview(button);
    root->addSubview(spinner);
    screen.myTextField = field;
    screen.actionButton = button;
    screen.activityIndicator = spinner;
    return root;
}

// A one-field screen whose button, titled `buttonTitle`, sends `action`.
template <class Screen>
UIStoryboard::Scene singleEntryScene(void (Screen::*action)(), std::string buttonTitle) {
    return {[] { return std::make_shared<Screen>(NSCoder{}); },
            [action, buttonTitle](UIViewController& controller) {
                auto& screen = static_cast<Screen&>(controller);
                auto button = makeConfiguredButton(
                    buttonTitle, UIButtonConfiguration::filledButtonConfiguration(),
                    UIFont::preferredFontForTextStyle(UIFontTextStyleTitle1));
                button->addTargetActionForControlEvents(screen.template sharedAs<Screen>(), action,
                                                        UIControlEventTouchUpInside);
                return loadSingleEntryView(screen, button);
            }};
}

// The wheel of digit counts, the button under it and the spinner under that, centred.
std::shared_ptr<UIView> loadRandomView(UIViewController& controller) {
    auto& screen = static_cast<RandomViewController&>(controller);
    const auto self = screen.sharedAs<RandomViewController>();
    auto picker = makeInterfaceView<UIPickerView>();
    picker->setDataSource(self);
    picker->setDelegate(self);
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

void registerInputScenes() {
    UIStoryboard::registerScene(kMainInterfaceName, "CheckViewController",
                                singleEntryScene(&CheckViewController::checkTapped, "Check"));
    UIStoryboard::registerScene(
        kMainInterfaceName, "RandomViewController",
        {[] { return std::make_shared<RandomViewController>(NSCoder{}); }, loadRandomView});
}

} // namespace quorvex
