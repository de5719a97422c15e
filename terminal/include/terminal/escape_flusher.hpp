#pragma once

#include "terminal/color_mode.hpp"
#include "terminal/grid_flusher.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quorvex {

// Writes changed cells as plain escape sequences. Used for 24-bit colour, which ncurses
// cannot send through an ordinary terminal description.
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
