/*
 * Derives per-row titles and colours from kFeatures, so an index means the same row in both lists.
 */
#include "look/menu_item.hpp"

namespace quorvex {

std::vector<std::string> menuTitles() {
    std::vector<std::string> titles;
    titles.reserve(kFeatures.size());
    for (const Feature& entry : kFeatures) {
        titles.emplace_back(entry.title);
    }
    return titles;
}

const std::vector<UIColor>& menuColors() {
    // Initialisation of a local static is thread-safe, and the returned reference stays valid
    // afterwards.
    static const std::vector<UIColor> colors = [] {
        std::vector<UIColor> made;
        made.reserve(kFeatures.size());
        for (const Feature& entry : kFeatures) {
            made.push_back(entry.color());
        }
        return made;
    }();
    return colors;
}

} // namespace quorvex
