#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace quorvex {

// A text made on demand, piece by piece, so that a long one (every prime of a large range) is
// never held whole. Pieces are numbered from 0 and each is made from its number alone, so a
// reader takes them in any order and as far as it needs: a preview the first few, a file all.
class TextSource {
public:
    virtual ~TextSource() = default;
    virtual std::size_t pieceCount() const = 0;
    // Appends piece `index` (below pieceCount) to `out`.
    virtual void appendPiece(std::size_t index, std::string& out) const = 0;
};

// A text held whole: one piece.
std::shared_ptr<const TextSource> makeTextSource(std::string text);
// The texts one after another.
std::shared_ptr<const TextSource>
concatenatedTextSource(std::vector<std::shared_ptr<const TextSource>> parts);

// The text from its start, up to `maxBytes` bytes: reads only the pieces it needs.
std::string textPrefix(const TextSource& source, std::size_t maxBytes);
// The whole text; costs its length.
std::string wholeText(const TextSource& source);

} // namespace quorvex
