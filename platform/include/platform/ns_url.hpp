#pragma once

#include <optional>
#include <string>

namespace quorvex {

// An absolute address ("https://example.org/app?x=1").
class NSURL {
public:
    // Empty when the text is not an absolute URL: a scheme, a colon, and a rest made only of
    // URL characters (letters, digits, -._~:/?#[]@!$&'()*+,;= and %-escapes).
    static std::optional<NSURL> URLWithString(const std::string& text);
    const std::string& absoluteString() const { return text_; }
    std::string scheme() const;
    friend bool operator==(const NSURL&, const NSURL&) = default;

private:
    explicit NSURL(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

} // namespace quorvex
