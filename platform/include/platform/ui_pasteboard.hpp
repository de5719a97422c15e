#pragma once

#include <optional>
#include <string>

namespace quorvex {

// The system's general pasteboard, through the installed pasteboard service.
class UIPasteboard {
public:
    static UIPasteboard& generalPasteboard();

    std::optional<std::string> string() const;
    // Nothing clears the pasteboard. Answers whether the service took it.
    bool setString(const std::optional<std::string>& text);

private:
    UIPasteboard() = default;
};

} // namespace quorvex
