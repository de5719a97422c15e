#pragma once

#include "platform/services.hpp"
#include "terminal/environment.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quorvex {

// The pasteboard on the system clipboard: wl-copy under Wayland, xclip or xsel under X, and
// always an OSC 52 request to the terminal as well, which reaches the clipboard of the
// machine in front of the user even over ssh. A copy succeeds when a tool took the text or
// the request reached the terminal; only a tool's exit status confirms it, since terminals
// never answer OSC 52. The text is kept either way for string().
class SystemPasteboard final : public PasteboardService {
public:
    // Writes bytes to the terminal; false when they could not all be written.
    using TerminalWriter = std::function<bool(std::string_view bytes)>;

    SystemPasteboard(EnvironmentLookup environment, TerminalWriter terminalWriter);

    bool setString(const std::string& text) override;
    std::optional<std::string> string() const override;

    // Told of every copy and whether a tool confirmed it, so the screen can say so.
    void setCopyObserver(std::function<void(bool confirmed)> observer) {
        observer_ = std::move(observer);
    }

private:
    bool copyWith(std::string_view tool, std::vector<std::string> arguments,
                  const std::string& text) const;
    bool copyWithTools(const std::string& text) const;

    EnvironmentLookup environment_;
    TerminalWriter terminalWriter_;
    std::optional<std::string> text_;
    std::function<void(bool)> observer_;
};

} // namespace quorvex
