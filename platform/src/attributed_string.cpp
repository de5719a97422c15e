/*
 * Stores styled text as a list of runs, and answers text, length and attribute queries by walking
 * them in order.
 */
#include "platform/attributed_string.hpp"

namespace quorvex {

// Empty text adds no run, so its attributes are dropped.
NSAttributedString::NSAttributedString(std::string text, NSTextAttributes attributes) {
    if (!text.empty()) {
        runs_.push_back(NSAttributedRun{std::move(text), std::move(attributes)});
    }
}

std::string NSAttributedString::string() const {
    std::string joined;
    for (const auto& run : runs_) {
        joined += run.text;
    }
    return joined;
}

std::size_t NSAttributedString::length() const {
    std::size_t total = 0;
    for (const auto& run : runs_) {
        total += run.text.size();
    }
    return total;
}

// The index counts bytes: with runs of 3 and 4 bytes, 5 becomes 2 within the second run, and 7
// gives nullopt.
std::optional<NSTextAttributes> NSAttributedString::attributesAtIndex(std::size_t index) const {
    for (const auto& run : runs_) {
        if (index < run.text.size()) {
            return run.attributes;
        }
        index -= run.text.size();
    }
    return std::nullopt;
}

void NSMutableAttributedString::appendAttributedString(const NSAttributedString& other) {
    // Copy first: appending a string to itself must not read what it writes.
    const auto added = other.runs();
    // Neighbouring runs stay separate even when their attributes match.
    runs_.insert(runs_.end(), added.begin(), added.end());
}

} // namespace quorvex
