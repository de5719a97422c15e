/*
 * Turns a grid of cells into one string of escape sequences and text, covering only the runs that
 * differ from the last grid. It keeps a copy of that grid; after invalidate, or when the size
 * changes, it clears the screen and has nothing to compare against. A style is sent only when it
 * changes from one cell to the next.
 */
#include "terminal/escape_flusher.hpp"

#include "terminal/escape_codes.hpp"
#include "terminal/screen_diff.hpp"

namespace quorvex {

EscapeFlusher::EscapeFlusher(Writer writer, ColorMode mode, int paletteSize)
    : writer_(std::move(writer)), mode_(mode), paletteSize_(paletteSize) {}

void EscapeFlusher::invalidate() {
    previous_.reset();
}

void EscapeFlusher::flush(const CellGrid& grid) {
    std::string out;
    if (!previous_ || previous_->columns() != grid.columns() || previous_->rows() != grid.rows()) {
        out += escape::kClearScreen;
        previous_.reset();
    }
    const std::vector<CellRun> runs = changedRuns(previous_.get(), grid);
    previous_ = std::make_unique<CellGrid>(grid);
    if (runs.empty()) {
        return;
    }
    // Starts at the default style to match the reset sent next; appendCell then adds a sequence
    // only when a cell's style differs.
    Style current;
    out += escape::kResetAttributes;
    for (const CellRun& run : runs) {
        out += escape::cursorTo(run.column, run.row);
        for (int column = run.column; column < run.column + run.length; ++column) {
            appendCell(out, grid.at(column, run.row), column, run.row, current);
        }
    }
    out += escape::kResetAttributes;
    writer_(out);
}

void EscapeFlusher::appendCell(std::string& out, const Cell& cell, int column, int row,
                               Style& current) {
    if (cell.continuation) {
        return;
    }
    if (cell.style != current) {
        out += escape::selectGraphicRendition(cell.style, mode_, paletteSize_);
        current = cell.style;
    }
    if (!cell.widthUncertain) {
        out += cell.text;
        return;
    }
    // The terminal may draw this one or two columns wide: blank the second column first,
    // then place the cursor after it ourselves.
    if (cell.wide) {
        out += escape::cursorTo(column + 1, row) + ' ' + escape::cursorTo(column, row);
    }
    out += cell.text;
    // A wide cell at column 10 puts the cursor at column 12, however far the terminal moved it.
    out += escape::cursorTo(column + (cell.wide ? 2 : 1), row);
}

} // namespace quorvex
