#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {

// A private tmux server running one program in an 80×24 pane, for end-to-end runs of the
// application in a real terminal. Every wait looks at the pane until a condition holds, within
// a bound, sleeping in between on a pipe that gets a copy of the pane's output (tmux's
// pipe-pane), as the screen and the clipboard change only with output. The pane's death
// alone writes nothing (and tmux 3.3 says nothing of it to a hook unless it learnt the exit
// status), so that wait also asks tmux again every 20 ms.
class TmuxSession {
public:
    static std::optional<std::string> tmuxPath();

    // Starts the program (argv) with the given environment settings (NAME=value, or -u NAME
    // pairs as env(1) takes them) in a new server named after the test.
    TmuxSession(const std::string& name, const std::vector<std::string>& environment,
                const std::vector<std::string>& program);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    bool started() const { return started_; }
    // The server's socket name, for tmux commands of a test's own (tmux -L NAME).
    const std::string& socketName() const { return socket_; }

    // Keys as tmux names them ("Enter", "Escape", "9").
    void sendKeys(const std::vector<std::string>& keys);
    // Bytes exactly as given, as a terminal would send them.
    void sendBytes(const std::string& bytes);
    // Pastes text as a terminal does: between bracketed-paste markers when the program asked
    // for them and `bracketed` holds, else as if typed.
    void paste(const std::string& text, bool bracketed);
    std::string screen();
    // The screen after the lines that scrolled off its top.
    std::string scrollback();
    // Waits until the screen satisfies the condition; answers whether it did in time.
    bool waitForScreen(const std::function<bool(const std::string&)>& condition,
                       std::chrono::milliseconds bound = std::chrono::seconds(10));
    bool waitForText(const std::string& text,
                     std::chrono::milliseconds bound = std::chrono::seconds(10));
    // Closes the pane as a user closes a terminal: the program loses it and gets SIGHUP.
    void killPane();
    // The program's exit status once it has ended, waiting for that within the bound. tmux 3.3
    // now and then never learns the status of a pane's program that ended by itself: a dead
    // pane without one counts as 0.
    std::optional<int> waitForExit(std::chrono::milliseconds bound = std::chrono::seconds(10));
    // What the program put on tmux's clipboard (OSC 52 becomes a paste buffer).
    std::optional<std::string>
    waitForPasteBuffer(std::chrono::milliseconds bound = std::chrono::seconds(10));

private:
    std::optional<std::string> tmux(std::vector<std::string> arguments);
    bool makeOutputPipe();
    // Looks until the probe answers something, waiting for output in between, or at most
    // `recheck` for what changes without output; once the pane has gone, answers what the
    // probe says then.
    template <class Probe>
    auto waitUntil(Probe probe, std::chrono::milliseconds bound,
                   std::optional<std::chrono::milliseconds> recheck = std::nullopt)
        -> decltype(probe());
    // Until the program writes more, the pane closes or the deadline passes; all that was
    // written is taken.
    void waitForOutput(std::chrono::steady_clock::time_point deadline);

    std::string tmux_;
    std::string socket_;
    bool started_ = false;
    std::string outputFolder_;
    std::string outputPipe_;
    int output_ = -1;
};

} // namespace quorvex
