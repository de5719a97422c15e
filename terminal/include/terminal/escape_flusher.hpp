#pragma once

#include "terminal/color_mode.hpp"
#include "terminal/grid_flusher.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quorvex {

// Writes changed cells as plain escape sequences: the terminal's one output path. Each
// grapheme is written at the column the grid measured; where terminals disagree on a width,
// the cursor is placed after it explicitly. Colours go out in the session's mode: 24-bit,
// the nearest palette entries, or none.
class EscapeFlusher final : public GridFlusher {
public:
    using Writer = std::function<void(std::string_view bytes)>;

    EscapeFlusher(Writer writer, ColorMode mode, int paletteSize);

    void flush(const CellGrid& grid) override;
    void invalidate() override;

private:
    void appendCell(std::string& out, const Cell& cell, int column, int row, Style& current);

    Writer writer_;
    ColorMode mode_;
    int paletteSize_;
    std::unique_ptr<CellGrid> previous_;
};

} // namespace quorvex
