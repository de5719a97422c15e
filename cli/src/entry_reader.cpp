#include "cli/entry_reader.hpp"

#include "cli/cli_tuning.hpp"
#include "entry/number_entry.hpp"

#include <algorithm>
#include <cstring>
#include <span>

namespace quorvex::cli {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isDigit(char byte) noexcept {
    return byte >= '0' && byte <= '9';
}

// The length of the UTF-8 character that starts with `lead`.
std::size_t sequenceLength(char lead) noexcept {
    const auto byte = static_cast<unsigned char>(lead);
    return byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
}

// The bytes at the end of `text` that begin a character whose last bytes have not come yet.
std::size_t unfinishedCharacterLength(std::string_view text) noexcept {
    for (std::size_t back = 1; back <= std::min<std::size_t>(3, text.size()); ++back) {
        const char byte = text[text.size() - back];
        if ((static_cast<unsigned char>(byte) & 0xC0U) != 0x80U) {
            return sequenceLength(byte) > back ? back : 0;
        }
    }
    return 0;
}

} // namespace

EntryReader::EntryReader(InputChannel& input)
    : input_(input), chunk_(std::make_unique_for_overwrite<char[]>(kInputChunkSize)) {
    entry_.reserve(kMaxEntryBytes);
}

std::optional<InputEntry> EntryReader::next() {
    if (!started_) {
        started_ = true;
        skipByteOrderMark();
    }
    if (taken_) {
        taken_ = false;
        entry_.clear();
        inEntry_ = false;
        tooLong_ = false;
        allDigits_ = false;
    }
    for (;;) {
        if (position_ == size_ && !fill()) {
            carriageReturn_ = false; // A last line may end in a carriage return alone.
            if (inEntry_) {
                return take();
            }
            return std::nullopt;
        }
        const char byte = chunk_[position_++];
        if (byte == '\n') {
            carriageReturn_ = false;
            if (inEntry_) {
                InputEntry entry = take();
                ++line_;
                return entry;
            }
            ++line_;
            continue;
        }
        if (carriageReturn_) {
            carriageReturn_ = false;
            add('\r');
        }
        if (byte == '\r') {
            carriageReturn_ = true;
        } else if (byte == ' ' || byte == '\t') {
            if (inEntry_) {
                return take();
            }
        } else {
            add(byte);
        }
    }
}

// Reads more input into the emptied chunk; false at the end of input or on a read error.
bool EntryReader::fill() {
    if (atEnd_) {
        return false;
    }
    const std::ptrdiff_t count = input_.read(std::span<char>(chunk_.get(), kInputChunkSize));
    if (count <= 0) {
        atEnd_ = true;
        failed_ = count < 0;
        return false;
    }
    position_ = 0;
    size_ = static_cast<std::size_t>(count);
    return true;
}

// Gathers the first bytes (reads may be short), then steps over a byte-order mark.
void EntryReader::skipByteOrderMark() {
    while (size_ < kByteOrderMark.size() && !atEnd_) {
        const std::ptrdiff_t count =
            input_.read(std::span<char>(chunk_.get() + size_, kInputChunkSize - size_));
        if (count <= 0) {
            atEnd_ = true;
            failed_ = count < 0;
            break;
        }
        size_ += static_cast<std::size_t>(count);
    }
    if (std::string_view(chunk_.get(), size_).starts_with(kByteOrderMark)) {
        position_ = kByteOrderMark.size();
    }
}

void EntryReader::add(char byte) {
    inEntry_ = true;
    if (tooLong_) {
        allDigits_ = allDigits_ && isDigit(byte);
        return;
    }
    if (entry_.size() == kMaxEntryBytes) {
        compressLead();
    }
    if (entry_.size() < kMaxEntryBytes) {
        entry_.push_back(byte);
        return;
    }
    tooLong_ = true;
    // Digits alone after an optional plus: a number above the highest.
    const std::string_view digits =
        std::string_view(entry_).substr(entry_.starts_with('+') ? 1 : 0);
    allDigits_ = isDigit(byte) && std::all_of(digits.begin(), digits.end(), isDigit);
}

// Drops what the entry rules ignore in a long entry, so that only its meaningful length counts
// against the limit: leading blanks, all but one leading zero, and all but the first blank at
// its end (they end the entry, or stand inside it if more follows; one does either as well as
// many). A character cut off at the end waits for its last bytes.
void EntryReader::compressLead() {
    const std::size_t complete = entry_.size() - unfinishedCharacterLength(entry_);
    const std::string_view whole = std::string_view(entry_).substr(0, complete);
    const std::string_view trimmed = trimEntryText(whole);
    std::string kept;
    if (!trimmed.empty()) {
        std::size_t start = static_cast<std::size_t>(trimmed.data() - whole.data());
        const std::size_t end = start + trimmed.size();
        if (entry_[start] == '+' || entry_[start] == '-') {
            kept.push_back(entry_[start++]);
        }
        std::size_t digits = start;
        while (digits < end && entry_[digits] == '0') {
            ++digits;
        }
        if (digits > start) {
            kept.push_back('0');
        }
        kept.append(entry_, digits, end - digits);
        if (end < complete) {
            kept.append(entry_, end, sequenceLength(entry_[end]));
        }
    }
    kept.append(entry_, complete);
    entry_.assign(kept);
}

InputEntry EntryReader::take() {
    taken_ = true; // Cleared on the next call, so that the view stays valid until then.
    return {entry_, line_, tooLong_, tooLong_ && allDigits_};
}

} // namespace quorvex::cli
