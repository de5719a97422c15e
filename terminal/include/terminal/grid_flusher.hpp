#pragma once

#include "terminal/cell_grid.hpp"

namespace quorvex {

// Brings the terminal up to date with a grid, writing only what changed since the last flush.
class GridFlusher {
public:
    virtual ~GridFlusher() = default;
    virtual void flush(const CellGrid& grid) = 0;
    // The terminal's content is unknown (after a resize or a suspension): redraw everything.
    virtual void invalidate() = 0;
};

} // namespace quorvex
