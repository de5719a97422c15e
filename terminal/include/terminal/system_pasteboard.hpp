#pragma once

#include "platform/dispatch_queue.hpp"
#include "platform/services.hpp"
#include "terminal/environment.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

// The pasteboard on the system clipboard: wl-copy under Wayland, xclip or xsel under X, and
// always an OSC 52 request to the terminal as well, which reaches the clipboard of the
// machine in front of the user even over ssh. Only a tool's exit status confirms a copy,
// since terminals never answer OSC 52. The text is kept either way for string().
//
// The tools run on a queue of their own, so one that hangs never holds the interface; a tool
// that has not finished within its bound is killed with the programs it started, and so is
// one still copying when the application quits. The observer hears on the main queue how
// each copy went.
class SystemPasteboard final : public PasteboardService {
public:
    // Writes bytes to the terminal; false when they could not all be written.
    using TerminalWriter = std::function<bool(std::string_view bytes)>;
    enum class CopyOutcome { confirmed, unconfirmed, toolTimedOut };

    SystemPasteboard(EnvironmentLookup environment, TerminalWriter terminalWriter,
                     std::chrono::milliseconds toolBound);

    // True when the terminal took the request or a tool is there to try.
    bool setString(const std::string& text) override;
    std::optional<std::string> string() const override;

    // Told of every copy and how it went, so the screen can say so.
    void setCopyObserver(std::function<void(CopyOutcome)> observer) {
        observer_ = std::move(observer);
    }

    // For quitting: the tool copying now is stopped with the programs it started, copies
    // still waiting start none, and none is reported. Any thread.
    void stopCopies();

private:
    // The tools to try in order, each as an argument vector, found on PATH.
    std::vector<std::vector<std::string>> copyTools() const;

    EnvironmentLookup environment_;
    TerminalWriter terminalWriter_;
    std::chrono::milliseconds toolBound_;
    std::optional<std::string> text_;
    std::function<void(CopyOutcome)> observer_;
    std::stop_source stopping_;
    std::shared_ptr<DispatchQueue> tools_;
};

} // namespace quorvex
