#pragma once

#include "platform/ui_color.hpp"
#include "platform/ui_font.hpp"

#include <optional>
#include <string>
#include <vector>

namespace quorvex {

// The attributes a run of text may carry (NSFontAttributeName, NSForegroundColorAttributeName).
// An absent attribute means the drawing view's own applies.
struct NSTextAttributes {
    std::optional<UIFont> font;
    std::optional<UIColor> foregroundColor;
    friend bool operator==(const NSTextAttributes&, const NSTextAttributes&) = default;
};

struct NSAttributedRun {
    std::string text;
    NSTextAttributes attributes;
    friend bool operator==(const NSAttributedRun&, const NSAttributedRun&) = default;
};

// Styled text: runs of text, each with its attributes, kept exactly as they were appended
// (runs with equal attributes are not merged; empty runs are not kept).
class NSAttributedString {
public:
    NSAttributedString() = default;
    explicit NSAttributedString(std::string text, NSTextAttributes attributes = {});

    // All the text, runs joined.
    std::string string() const;
    std::size_t length() const;
    const std::vector<NSAttributedRun>& runs() const { return runs_; }
    // The attributes at a byte offset of string(); empty when the offset is past the end.
    std::optional<NSTextAttributes> attributesAtIndex(std::size_t index) const;

    friend bool operator==(const NSAttributedString&, const NSAttributedString&) = default;

protected:
    std::vector<NSAttributedRun> runs_;
};

class NSMutableAttributedString : public NSAttributedString {
public:
    using NSAttributedString::NSAttributedString;
    void appendAttributedString(const NSAttributedString& other);
};

} // namespace quorvex
