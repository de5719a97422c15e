#pragma once

#include "platform/ns_object.hpp"
#include "platform/programmer_checks.hpp"
#include "platform/ui_view_controller.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quorvex {

class NSBundle;

// An interface file: named scenes that build screens. Our format is code: the application
// registers, per storyboard name and identifier, how to make the screen (with its NSCoder
// constructor) and how to build its view (views, layout, outlets, actions, prototypes).
// The view is built when the screen first needs it; awakeFromNib then runs on every view
// made from the file, before viewDidLoad.
class UIStoryboard : public NSObject {
public:
    struct Scene {
        std::function<std::shared_ptr<UIViewController>()> makeController;
        // Empty for screens that make their own view (a navigation controller).
        UIViewController::ViewLoader loadView;
    };
    static void registerScene(const std::string& storyboardName, const std::string& identifier,
                              Scene scene);
    // The screen the application starts with (the window's root).
    static void setInitialViewControllerIdentifier(const std::string& storyboardName,
                                                   const std::string& identifier);

    // Empty when no scene is registered under that name. The bundle is not used.
    static std::shared_ptr<UIStoryboard> storyboardWithNameBundle(const std::string& name,
                                                                  const NSBundle* bundle);

    // A new screen for the identifier. An unknown identifier is a programming error
    // (std::invalid_argument).
    std::shared_ptr<UIViewController>
    instantiateViewControllerWithIdentifier(const std::string& identifier);
    std::shared_ptr<UIViewController> instantiateInitialViewController();

    const std::string& name() const { return name_; }
    explicit UIStoryboard(std::string name) : name_(std::move(name)) {}

private:
    std::string name_;
};

// The screen a scene's view loader is given, as the class the scene makes. Any other class is
// a programmer error.
template <class Screen>
Screen& sceneScreen(UIViewController& controller) {
    QUORVEX_PROGRAMMER_CHECK(dynamic_cast<Screen*>(&controller) != nullptr,
                             "scene given the wrong screen class");
    return static_cast<Screen&>(controller);
}

} // namespace quorvex
