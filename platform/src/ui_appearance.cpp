/*
 * Keeps one appearance proxy for each pair of view class and container list, in a registry shared
 * by the whole process. A proxy is created on its first request and keeps its address from then
 * on. Setters store the value in the proxy and then pass a Change, carrying the proxy's name and
 * the property's name, to the single observer if one is installed.
 */
#include "platform/ui_appearance.hpp"

#include "toolkit_state.hpp"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <mutex>

namespace quorvex {

namespace {

// Proxies sit behind unique_ptr so that growth of the vector moves pointers only, and references
// returned by proxy() stay valid.
struct Registry {
    std::vector<std::unique_ptr<UIAppearance>> proxies;
    std::function<void(const UIAppearance::Change&)> observer;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

// UIButton inside UINavigationBar and UIToolbar gives "UIButton in UINavigationBar, UIToolbar"; an
// empty container list gives just "UIButton".
std::string proxyName(std::type_index viewClass, const std::vector<std::type_index>& containers) {
    std::string name = toolkitClassName(viewClass);
    for (std::size_t i = 0; i < containers.size(); ++i) {
        name += (i == 0 ? " in " : ", ") + toolkitClassName(containers[i]);
    }
    return name;
}

} // namespace

std::string toolkitClassName(std::type_index type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If
    // demangling fails, the raw type name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    constexpr std::string_view kNamespace = "quorvex::";
    if (name.starts_with(kNamespace)) {
        name.erase(0, kNamespace.size());
    }
    return name;
}

// The name is built from the members because the containers parameter has already been moved from,
// so name_ must be declared after the other two.
UIAppearance::UIAppearance(std::type_index viewClass, std::vector<std::type_index> containers)
    : viewClass_(viewClass), containers_(std::move(containers)),
      name_(proxyName(viewClass_, containers_)) {}

UIAppearance& UIAppearance::proxy(std::type_index viewClass,
                                  const std::vector<std::type_index>& containers) {
    auto& proxies = registry().proxies;
    for (const auto& existing : proxies) {
        // Containers are compared in order, so the same classes listed the other way round get a
        // separate proxy.
        if (existing->viewClass_ == viewClass && existing->containers_ == containers) {
            return *existing;
        }
    }
    proxies.push_back(std::make_unique<UIAppearance>(viewClass, containers));
    return *proxies.back();
}

std::vector<const UIAppearance*> UIAppearance::allProxies() {
    std::vector<const UIAppearance*> all;
    for (const auto& proxy : registry().proxies) {
        all.push_back(proxy.get());
    }
    return all;
}

void UIAppearance::setChangeObserver(std::function<void(const Change&)> observer) {
    registry().observer = std::move(observer);
}

void UIAppearance::notify(Change change) const {
    if (const auto& observer = registry().observer) {
        observer(change);
    }
}

void UIAppearance::setTintColor(const UIColor& color) {
    // Stored before notifying, so an observer that reads the proxy back sees the new colour.
    tintColor_ = color;
    notify(Change{name_, "tintColor", std::nullopt, color, std::nullopt});
}

void UIAppearance::setOnTintColor(const UIColor& color) {
    onTintColor_ = color;
    notify(Change{name_, "onTintColor", std::nullopt, color, std::nullopt});
}

void UIAppearance::setTitleTextAttributesForState(const NSTextAttributes& attributes,
                                                  UIControlState state) {
    titleTextAttributes_[state] = attributes;
    notify(Change{name_, "titleTextAttributes", state, std::nullopt, attributes});
}

std::optional<NSTextAttributes>
UIAppearance::titleTextAttributesForState(UIControlState state) const {
    const auto found = titleTextAttributes_.find(state);
    if (found == titleTextAttributes_.end()) {
        return std::nullopt;
    }
    return found->second;
}

// Each proxy is rebuilt from its own class and containers, so later lookups still find the same
// object, and no change is reported for the values it loses.
void resetAppearanceProxies() {
    // Proxies are handed out by reference, so they are emptied rather than destroyed.
    for (auto& proxy : registry().proxies) {
        *proxy = UIAppearance(proxy->viewClass(), proxy->containers());
    }
    registry().observer = nullptr;
}

} // namespace quorvex
