#pragma once

#include <cstddef>

namespace quorvex::terminal_config {

// Milliseconds `xdg-user-dir` may take to name the documents folder, and the bytes of its
// answer read, before the working folder is suggested instead.
inline constexpr int kDocumentsFolderQueryBoundMs = 2000;
inline constexpr std::size_t kDocumentsFolderQueryLimit = 4096;
// A problem with a save quotes at most this much of a long path (its end).
inline constexpr std::size_t kQuotedPathBytes = 120;

// Milliseconds to wait for the rest of an escape sequence cut between two reads, when the
// ESCDELAY variable does not say otherwise.
inline constexpr int kDefaultEscapeDelayMs = 25;

// Rows of the picker wheel: the selected row with two on each side.
inline constexpr int kPickerVisibleRows = 5;

// Columns an entry field takes at least, so typing has room before the text scrolls.
inline constexpr int kTextFieldMinWidth = 24;

// The smallest terminal the screens fit in: the main menu's six rows under the navigation
// bar and its header, with the key hint, and a 20-digit number with its label.
inline constexpr int kMinColumns = 40;
inline constexpr int kMinRows = 14;

// Width of the boxes of alerts and sheets, inside their border.
inline constexpr int kSheetMinWidth = 24;
inline constexpr int kSheetMaxWidth = 60;

// Milliseconds a bracketed paste may stall before it ends with the text that came (its end
// marker lost), so the keys after it work again.
inline constexpr int kPasteStallMs = 500;

// Bytes of waiting input read before any of it is handled: a paste is applied as a batch,
// and a Ctrl-C behind it is seen at once.
inline constexpr std::size_t kMaxInputBatchBytes = 1 << 20;

// Bytes of a text field's end that are measured and drawn: more than any terminal row shows,
// so a long field costs no more per keystroke than a short one.
inline constexpr std::size_t kTextFieldTailBytes = 4096;

// Milliseconds a clipboard program may take to copy before it is stopped.
inline constexpr int kClipboardToolBoundMs = 2000;

// Milliseconds the mail program's launcher is watched on a desktop for a quick "no mail
// program" before the message counts as handed over.
inline constexpr int kMailHandOverBoundMs = 1500;

// Milliseconds xdg-open is watched for a quick refusal before the address counts as opened.
inline constexpr int kURLHandOverBoundMs = 1500;

// Milliseconds between two frames of the spinner.
inline constexpr int kAnimationFrameMs = 100;

// Main-queue turns run before a frame is drawn: enough for a transition and its layout pass,
// bounded so blocks that keep submitting blocks cannot hold the screen.
inline constexpr int kMaxMainQueueTurnsPerFrame = 64;

// Milliseconds the application waits, after the terminal is restored, for a calculation still
// running on its worker to end, so no worker outlives main.
inline constexpr int kWorkFinishBoundMs = 5000;

} // namespace quorvex::terminal_config
