/*
 * Brings the terminal up to date with a cell grid, sending only what differs from the grid flushed
 * before. Cells whose width ncurses agrees on go through ncurses; for the others it is given
 * spaces, and their text is written straight to the output descriptor afterwards. Since ncurses
 * knows nothing of that text, rows that hold it, or held it in the last grid, are repainted whole.
 * The screen must be initialised before a flusher is constructed.
 */
#include "terminal/ncurses_flusher.hpp"

#include "terminal/escape_codes.hpp"
#include "terminal/screen_diff.hpp"
#include "terminal/utf8.hpp"
#include "terminal/write_all.hpp"

#include <curses.h>
#include <set>
#include <unistd.h>
#include <vector>
#include <wchar.h>

namespace quorvex {

namespace {

// 16777216 colours, eight bits for each of red, green and blue.
constexpr int kDirectColorCount = 1 << 24;

std::wstring toWide(std::string_view text) {
    std::wstring wide;
    std::size_t offset = 0;
    while (offset < text.size()) {
        std::size_t consumed = 0;
        // The loop moves on by what the decoder reports as consumed, so it relies on at least one
        // byte each time.
        wide.push_back(static_cast<wchar_t>(decodeUtf8At(text.substr(offset), consumed)));
        offset += consumed;
    }
    return wide;
}

attr_t attributesOf(const Style& style) {
    attr_t attributes = A_NORMAL;
    attributes |= (style.attributes & kAttrBold) != 0 ? A_BOLD : A_NORMAL;
    attributes |= (style.attributes & kAttrUnderline) != 0 ? A_UNDERLINE : A_NORMAL;
    attributes |= (style.attributes & kAttrReverse) != 0 ? A_REVERSE : A_NORMAL;
    attributes |= (style.attributes & kAttrDim) != 0 ? A_DIM : A_NORMAL;
    return attributes;
}

} // namespace

bool NcursesFlusher::supportsDirectColor() {
    return has_colors() && COLORS >= kDirectColorCount;
}

NcursesFlusher::NcursesFlusher(ColorMode mode, int outputFd) : mode_(mode), outputFd_(outputFd) {
    // Insert/delete-character optimisations would shift the graphemes written past ncurses.
    idcok(stdscr, FALSE);
    idlok(stdscr, FALSE);
    leaveok(stdscr, TRUE);
    if (mode_ != ColorMode::None && has_colors()) {
        start_color();
        use_default_colors();
        paletteSize_ = COLORS;
    }
    // With fewer than eight colours the styles keep only their attributes.
    if (paletteSize_ < 8) {
        mode_ = ColorMode::None;
    }
}

// Without a previous grid the next flush clears the screen and draws every cell anew.
void NcursesFlusher::invalidate() {
    previous_.reset();
}

int NcursesFlusher::colorNumber(const Color& color) const {
    if (color.isDefault) {
        // ncurses takes -1 as the terminal's default colour once use_default_colors() has been
        // called.
        return -1;
    }
    if (mode_ == ColorMode::TrueColor) {
        // Red 255, green 128 and blue 0 pack into 0xFF8000.
        return (color.red << 16) | (color.green << 8) | color.blue;
    }
    return nearestPaletteIndex(color, paletteSize_);
}

int NcursesFlusher::pairFor(const Style& style) {
    if (mode_ == ColorMode::None) {
        return 0;
    }
    const int pair = alloc_pair(colorNumber(style.foreground), colorNumber(style.background));
    // When no pair can be allocated the cell falls back to pair 0, the default colours.
    return pair < 0 ? 0 : pair;
}

bool NcursesFlusher::drawnByNcurses(const Cell& cell) const {
    if (cell.widthUncertain) {
        return false;
    }
    const std::wstring wide = toWide(cell.text);
    if (wide.empty() || wide.size() > CCHARW_MAX) {
        return false;
    }
    // Only the first character's width is compared with the cell, so combining marks after it do
    // not count.
    return ::wcwidth(wide.front()) == (cell.wide ? 2 : 1);
}

void NcursesFlusher::drawCell(int column, int row, const Cell& cell) {
    if (cell.continuation) {
        return;
    }
    int pair = pairFor(cell.style);
    const bool byNcurses = drawnByNcurses(cell);
    const std::wstring text = byNcurses ? toWide(cell.text) : std::wstring(L" ");
    cchar_t character;
    // The pair goes through the last argument, a pointer to int, because its number may not fit
    // the short before it.
    setcchar(&character, text.c_str(), attributesOf(cell.style), 0, &pair);
    mvwadd_wch(stdscr, row, column, &character);
    // A space fills one column, so a wide cell needs a second one to cover its other half.
    if (!byNcurses && cell.wide) {
        mvwadd_wch(stdscr, row, column + 1, &character);
    }
}

bool NcursesFlusher::rowHasDirectCells(const CellGrid& grid, int row) const {
    for (int column = 0; column < grid.columns(); ++column) {
        const Cell& cell = grid.at(column, row);
        if (!cell.continuation && !drawnByNcurses(cell)) {
            return true;
        }
    }
    return false;
}

void NcursesFlusher::appendDirectCells(std::string& out, const CellGrid& grid, int row) const {
    for (int column = 0; column < grid.columns(); ++column) {
        const Cell& cell = grid.at(column, row);
        if (cell.continuation || drawnByNcurses(cell)) {
            continue;
        }
        // Style and position are sent for each cell, as the cursor's place after a grapheme of
        // uncertain width can't be relied on.
        out += escape::selectGraphicRendition(cell.style, mode_, paletteSize_);
        out += escape::cursorTo(column, row);
        out += cell.text;
    }
}

void NcursesFlusher::flush(const CellGrid& grid) {
    const bool full =
        !previous_ || previous_->columns() != grid.columns() || previous_->rows() != grid.rows();
    if (full) {
        previous_.reset();
        // Makes ncurses clear the terminal and repaint it at the next doupdate().
        clearok(curscr, TRUE);
    }
    const std::vector<CellRun> runs = changedRuns(previous_.get(), grid);
    if (runs.empty()) {
        return;
    }
    std::set<int> directRows;
    for (const CellRun& run : runs) {
        for (int column = run.column; column < run.column + run.length; ++column) {
            drawCell(column, run.row, grid.at(column, run.row));
        }
        // The old grid counts too: a direct grapheme that has just gone is still on the screen,
        // unknown to ncurses.
        if (rowHasDirectCells(grid, run.row) ||
            (previous_ && rowHasDirectCells(*previous_, run.row))) {
            directRows.insert(run.row);
        }
    }
    for (const int row : directRows) {
        for (int column = 0; column < grid.columns(); ++column) {
            drawCell(column, row, grid.at(column, row));
        }
        // Marks the row as lost, so ncurses sends it again even where its own record shows no
        // change.
        wredrawln(stdscr, row, 1);
    }
    wnoutrefresh(stdscr);
    // ncurses has to write first, or its spaces would wipe out the direct graphemes.
    doupdate();
    previous_ = std::make_unique<CellGrid>(grid);

    std::string direct;
    for (const int row : directRows) {
        appendDirectCells(direct, grid, row);
    }
    if (!direct.empty()) {
        int cursorRow = 0;
        int cursorColumn = 0;
        // The cursor goes back to where ncurses believes it is, because its next movements are
        // worked out from there.
        getyx(curscr, cursorRow, cursorColumn);
        direct += escape::kResetAttributes;
        direct += escape::cursorTo(cursorColumn, cursorRow);
        writeAll(outputFd_, direct);
    }
}

} // namespace quorvex
