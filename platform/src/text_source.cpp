/*
 * Presents text as numbered pieces, so that long texts can be read bit by bit without being put
 * together first. A plain string is one piece, a concatenation numbers the pieces of its parts one
 * after another, and textPrefix and wholeText collect pieces into a string.
 */
#include "platform/text_source.hpp"

#include <algorithm>
#include <limits>

namespace quorvex {

namespace {

class StringText : public TextSource {
public:
    explicit StringText(std::string text) : text_(std::move(text)) {}
    std::size_t pieceCount() const override { return 1; }
    void appendPiece(std::size_t /*index*/, std::string& out) const override { out += text_; }

private:
    std::string text_;
};

class ConcatenatedText : public TextSource {
public:
    explicit ConcatenatedText(std::vector<std::shared_ptr<const TextSource>> parts)
        : parts_(std::move(parts)) {
        // ends_ holds running totals: parts of 2, 0 and 3 pieces give 2, 2, 5. They are taken
        // once, so a part's piece count must not change later.
        std::size_t total = 0;
        for (const auto& part : parts_) {
            total += part->pieceCount();
            ends_.push_back(total);
        }
    }
    std::size_t pieceCount() const override { return ends_.empty() ? 0 : ends_.back(); }
    void appendPiece(std::size_t index, std::string& out) const override {
        // The first part whose pieces end after `index` holds it.
        const auto part = static_cast<std::size_t>(
            std::upper_bound(ends_.begin(), ends_.end(), index) - ends_.begin());
        // With ends 2, 2, 5, index 2 skips the empty part and becomes piece 0 of the third. An
        // index at or past pieceCount has no part, so callers must stay below it.
        const std::size_t first = part == 0 ? 0 : ends_[part - 1];
        parts_[part]->appendPiece(index - first, out);
    }

private:
    std::vector<std::shared_ptr<const TextSource>> parts_;
    std::vector<std::size_t> ends_;
};

} // namespace

std::shared_ptr<const TextSource> makeTextSource(std::string text) {
    return std::make_shared<StringText>(std::move(text));
}

std::shared_ptr<const TextSource>
concatenatedTextSource(std::vector<std::shared_ptr<const TextSource>> parts) {
    return std::make_shared<ConcatenatedText>(std::move(parts));
}

std::string textPrefix(const TextSource& source, std::size_t maxBytes) {
    std::string text;
    // Stops fetching once enough bytes are there. The last piece is added whole and cut below,
    // perhaps inside a UTF-8 character.
    for (std::size_t index = 0; index < source.pieceCount() && text.size() < maxBytes; ++index) {
        source.appendPiece(index, text);
    }
    if (text.size() > maxBytes) {
        text.resize(maxBytes);
    }
    return text;
}

std::string wholeText(const TextSource& source) {
    return textPrefix(source, std::numeric_limits<std::size_t>::max());
}

} // namespace quorvex
