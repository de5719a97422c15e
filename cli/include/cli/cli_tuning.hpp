#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace quorvex::cli {

// Bytes gathered before one write(2); large enough that a batch costs few system calls.
inline constexpr std::size_t kOutputBufferSize = 64 * 1024;

// Bytes asked of one read(2) when entries come from standard input.
inline constexpr std::size_t kInputChunkSize = 64 * 1024;

// The longest entry kept from standard input, counted after leading blanks, the sign and
// leading zeros; it is far above any number (20 digits) or sensible expression. A longer
// entry is refused as it streams past, so a line of any length costs no more memory.
inline constexpr std::size_t kMaxEntryBytes = 1024;

// Every number and every step of an expression may have up to this many decimal digits, far
// more than any result that fits 64 bits needs; a longer one is refused, so an entry of any
// length costs little time and memory.
inline constexpr std::size_t kMaxExpressionDigits = 1000;

// An entry named in an error line is cut to this many bytes.
inline constexpr std::size_t kShownEntryBytes = 40;

// `list` in its sentence form keeps up to this many primes before it must know the count
// of the whole range; past it, the range is counted first and the primes are then streamed.
inline constexpr std::size_t kListSentenceBufferLimit = 1 << 16;

// `list --threads` accepts up to this many.
inline constexpr unsigned kMaxThreads = 1024;

// Work shorter than this shows no progress line.
inline constexpr std::chrono::milliseconds kProgressDelay{1000};

// The progress line is redrawn at most this often.
inline constexpr std::chrono::milliseconds kProgressInterval{100};

// Cells of the progress bar.
inline constexpr std::size_t kProgressBarWidth = 20;

// The largest digit count `random` accepts.
inline constexpr int kMaxRandomDigits = 20;

// `random` without a digit count draws one from 1 to this, as the shortcut does.
inline constexpr int kShortcutMaxDigits = 10;

} // namespace quorvex::cli
