#pragma once

#include "terminal/color_mode.hpp"
#include "terminal/environment.hpp"
#include "terminal/grid_flusher.hpp"
#include "terminal/screen_suspender.hpp"

#include <memory>

namespace quorvex {

// The terminal for the life of the application: ncursesw sets its modes from the terminal's
// description (raw keys, no echo, the alternate screen, the cursor hidden), mouse reports and
// bracketed paste are switched on, and everything is put back when the session ends, by
// whatever way (terminal_restore). ncurses draws nothing: frames go out through the
// EscapeFlusher. Keys are read from the descriptor directly and parsed by InputParser, so
// ncurses' own key handling stays off.
class TerminalSession final : public ScreenSuspender {
public:
    explicit TerminalSession(const EnvironmentLookup& environment);
    ~TerminalSession() override;
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    int inputFd() const { return inputFd_; }
    int outputFd() const { return outputFd_; }
    // Columns and rows now; reads the terminal's size afresh after a resize.
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    void refreshSize();

    GridFlusher& flusher() { return *flusher_; }
    ColorMode colorMode() const { return mode_; }
    // True when the user's locale is not UTF-8: frames are then drawn in ASCII.
    bool asciiOnly() const { return asciiOnly_; }
    // How long to wait for the rest of an escape sequence cut between reads: ESCDELAY when
    // set, else a short default.
    int escapeDelayMs() const { return escapeDelayMs_; }

    void setMouseReporting(bool enabled);
    // Writes bytes to the terminal (frames, modes, the clipboard request).
    // False when the terminal did not take every byte.
    bool writeRaw(std::string_view bytes) const;

    // Hands the terminal back while work runs, then takes it again and redraws everything.
    void runSuspended(const std::function<void()>& work) override;
    // Takes the terminal again after the process went on from a stop it could not prepare
    // for (SIGSTOP): its modes afresh, and everything redrawn on the next frame.
    void retake();

private:
    void enterProgramModes();

    int inputFd_;
    int outputFd_;
    ColorMode mode_;
    int escapeDelayMs_;
    bool mouse_ = true;
    bool asciiOnly_ = false;
    int columns_ = 0;
    int rows_ = 0;
    std::unique_ptr<GridFlusher> flusher_;
};

} // namespace quorvex
