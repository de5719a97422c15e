#pragma once

#include "terminal/color_mode.hpp"
#include "terminal/grid_flusher.hpp"

#include <memory>
#include <string>

namespace quorvex {

// Writes changed cells through ncursesw on its current screen, in colour pairs over the
// terminal's own default colours (use_default_colors).
//
// Graphemes whose width ncurses would judge differently from the grid (an emoji made wide
// by U+FE0F such as the header's heart, joined emoji, flags) are kept out of ncurses: it gets
// blanks there, and the flusher writes those graphemes itself after each update, with the
// cursor placed explicitly, then puts the cursor back where ncurses believes it is. Rows
// holding such graphemes are repainted whole when anything in them changes, because ncurses
// may rewrite cells it believes unchanged while moving the cursor.
class NcursesFlusher final : public GridFlusher {
public:
    // mode TrueColor needs a direct-colour terminal description (colors >= 2^24); the caller
    // chooses the EscapeFlusher otherwise. outputFd is where ncurses writes.
    NcursesFlusher(ColorMode mode, int outputFd);

    void flush(const CellGrid& grid) override;
    void invalidate() override;

    // True when the current ncurses screen can show the mode's colours.
    static bool supportsDirectColor();

private:
    bool drawnByNcurses(const Cell& cell) const;
    void drawCell(int column, int row, const Cell& cell);
    int pairFor(const Style& style);
    int colorNumber(const Color& color) const;
    void appendDirectCells(std::string& out, const CellGrid& grid, int row) const;
    bool rowHasDirectCells(const CellGrid& grid, int row) const;

    ColorMode mode_;
    int outputFd_;
    int paletteSize_ = 0;
    std::unique_ptr<CellGrid> previous_;
};

} // namespace quorvex
