#pragma once

#include "cli/io_channels.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quorvex::cli {

// One entry of standard input and where it stood.
struct InputEntry {
    // The entry, or its first kMaxEntryBytes when it is too long; the blanks around a long
    // entry and its leading zeros may have been squeezed. Valid until the next call.
    std::string_view text;
    std::size_t line;
    bool tooLong;
    // A too-long entry made only of digits (after its sign): a number above the highest.
    bool allDigits;
};

// Splits standard input into entries: each line holds any number of them, separated by
// spaces or tabs, as `factor` reads its input; blank lines hold none. A carriage return right
// before a line feed belongs to the line ending, and a byte-order mark at the very start is
// skipped. Memory stays flat whatever the length of a line or an entry.
class EntryReader {
public:
    explicit EntryReader(InputChannel& input);

    // The next entry; no value at the end of input or on a read error (see failed()).
    std::optional<InputEntry> next();
    bool failed() const noexcept { return failed_; }

private:
    bool fill();
    void skipByteOrderMark();
    void add(char byte);
    void compressLead();
    InputEntry take();

    InputChannel& input_;
    std::unique_ptr<char[]> chunk_;
    std::size_t position_ = 0;
    std::size_t size_ = 0;
    bool started_ = false;
    bool atEnd_ = false;
    bool failed_ = false;

    std::size_t line_ = 1;
    std::string entry_;
    bool inEntry_ = false;
    bool taken_ = false;
    bool carriageReturn_ = false; // Held back until we know whether a line feed follows.
    bool tooLong_ = false;
    bool allDigits_ = false;
};

} // namespace quorvex::cli
