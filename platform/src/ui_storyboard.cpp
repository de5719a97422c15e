/*
 * Keeps a process-wide registry that maps storyboard names to scenes and an optional initial
 * identifier, and builds screens from it. Scenes must be registered before a storyboard is looked
 * up, as a name with no entry yields null. Storyboard objects hold just their name and consult the
 * registry at each instantiation, so later registrations are seen too.
 */
#include "platform/ui_storyboard.hpp"

#include <map>
#include <stdexcept>

namespace quorvex {

namespace {

struct StoryboardEntry {
    std::map<std::string, UIStoryboard::Scene> scenes;
    std::optional<std::string> initialIdentifier;
};

std::map<std::string, StoryboardEntry>& storyboards() {
    // A function-local static is built on first use, so registration works even from another
    // file's static initialisers.
    static std::map<std::string, StoryboardEntry> registry;
    return registry;
}

} // namespace

void UIStoryboard::registerScene(const std::string& storyboardName, const std::string& identifier,
                                 Scene scene) {
    // Registering the same identifier again replaces the earlier scene.
    storyboards()[storyboardName].scenes[identifier] = std::move(scene);
}

void UIStoryboard::setInitialViewControllerIdentifier(const std::string& storyboardName,
                                                      const std::string& identifier) {
    storyboards()[storyboardName].initialIdentifier = identifier;
}

std::shared_ptr<UIStoryboard> UIStoryboard::storyboardWithNameBundle(const std::string& name,
                                                                     const NSBundle* /*bundle*/) {
    if (!storyboards().contains(name)) {
        return nullptr;
    }
    return std::make_shared<UIStoryboard>(name);
}

std::shared_ptr<UIViewController>
UIStoryboard::instantiateViewControllerWithIdentifier(const std::string& identifier) {
    const auto& scenes = storyboards()[name_].scenes;
    const auto found = scenes.find(identifier);
    if (found == scenes.end() || !found->second.makeController) {
        throw std::invalid_argument("storyboard " + name_ + " has no scene " + identifier);
    }
    auto screen = found->second.makeController();
    if (screen) {
        // The storyboard and the view loader are attached after the factory returns, so the
        // factory itself can't rely on either.
        screen->storyboard_ = sharedAs<UIStoryboard>();
        if (found->second.loadView) {
            screen->setViewLoader(found->second.loadView);
        }
    }
    return screen;
}

std::shared_ptr<UIViewController> UIStoryboard::instantiateInitialViewController() {
    const auto& initial = storyboards()[name_].initialIdentifier;
    // With no initial identifier the result is null, but an identifier that names no scene throws.
    return initial ? instantiateViewControllerWithIdentifier(*initial) : nullptr;
}

} // namespace quorvex
