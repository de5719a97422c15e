/*
 * Holds a frame as rows of styled cells and draws text, fills and boxes into it. Drawing calls end
 * in putGrapheme, which checks the clip, settles the background and keeps the two halves of wide
 * characters consistent. A wide character takes a head cell with the text and a continuation cell
 * with empty text. Clips form a stack that callers push and pop around their drawing, and
 * highlight and addAttributes restyle cells that are already there.
 */
#include "terminal/cell_grid.hpp"

#include <algorithm>

namespace quorvex {

// Rectangles that do not meet give a zero size, not a negative one: columns 0 to 4 against 8 to 10
// give left 8, right edge 5 and width 0.
Rect Rect::intersected(const Rect& other) const {
    const int left = std::max(x, other.x);
    const int top = std::max(y, other.y);
    const int newRight = std::min(right(), other.right());
    const int newBottom = std::min(bottom(), other.bottom());
    return {left, top, std::max(0, newRight - left), std::max(0, newBottom - top)};
}

CellGrid::CellGrid(int columns, int rows)
    : columns_(std::max(0, columns)), rows_(std::max(0, rows)),
      cells_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_)) {}

// Cells lie row after row, so column 5 of row 2 in an 80-column grid is index 165. Neither this
// nor cellAt checks the range; callers stay inside the grid or ask visible() first.
const Cell& CellGrid::at(int column, int row) const {
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                  static_cast<std::size_t>(column)];
}

Cell& CellGrid::cellAt(int column, int row) {
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                  static_cast<std::size_t>(column)];
}

// Drops the clips as well, so a clip pushed earlier no longer limits what is drawn next.
void CellGrid::clear(const Style& style) {
    clips_.clear();
    std::fill(cells_.begin(), cells_.end(), Cell{" ", style});
}

// The grid's bounds are tested even without a clip, since cellAt relies on them. Looking at the
// last clip is enough because pushClip has already cut it to the ones below.
bool CellGrid::visible(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) {
        return false;
    }
    return clips_.empty() || clips_.back().contains(column, row);
}

// Overwriting either half of a wide character blanks the other half, so the grid never holds
// half a character that the terminal would draw differently.
void CellGrid::releaseCell(int column, int row) {
    // Only the other half is blanked, in its own style; the caller overwrites this cell. The clip
    // is not consulted, so a half just outside it can be blanked too.
    Cell& cell = cellAt(column, row);
    if (cell.continuation && column > 0) {
        Cell& head = cellAt(column - 1, row);
        head = Cell{" ", head.style};
    } else if (cell.wide && column + 1 < columns_) {
        Cell& tail = cellAt(column + 1, row);
        tail = Cell{" ", tail.style};
    }
}

void CellGrid::putGrapheme(int x, int y, const Grapheme& grapheme, Style style,
                           bool keepBackground) {
    if (!visible(x, y)) {
        return;
    }
    // Only a style without a background of its own takes the one underneath, so text drawn over a
    // highlighted row stays highlighted.
    if (keepBackground && style.background.isDefault) {
        // Without colours, reverse video is the background, and is kept the same way.
        const Style& under = cellAt(x, y).style;
        style.background = under.background;
        style.attributes |= under.attributes & kAttrReverse;
    }
    if (grapheme.width == 2 && !visible(x + 1, y)) {
        // Half a wide character cannot be shown: a blank stands in for the visible half.
        releaseCell(x, y);
        cellAt(x, y) = Cell{" ", style};
        return;
    }
    // Both columns are released before either is written. A wide character put at column 4 over
    // one at columns 5 and 6 thus blanks column 6, which would otherwise stay a continuation
    // without a head.
    releaseCell(x, y);
    if (grapheme.width == 2) {
        releaseCell(x + 1, y);
        cellAt(x + 1, y) = Cell{"", style, false, true, false};
    }
    cellAt(x, y) = Cell{grapheme.text, style, grapheme.width == 2, false, grapheme.widthUncertain};
}

// Returns the columns the text takes, counting those that were clipped, so a caller can go on
// placing text after it.
int CellGrid::drawText(int x, int y, std::string_view text, const Style& style) {
    int column = x;
    for (const Grapheme& grapheme : splitGraphemes(text)) {
        putGrapheme(column, y, grapheme, style, true);
        column += grapheme.width;
    }
    return column - x;
}

int CellGrid::drawTextFitted(int x, int y, std::string_view text, const Style& style,
                             int maxWidth) {
    if (maxWidth <= 0) {
        return 0;
    }
    const std::vector<Grapheme> graphemes = splitGraphemes(text);
    int total = 0;
    for (const Grapheme& grapheme : graphemes) {
        total += grapheme.width;
    }
    if (total <= maxWidth) {
        return drawText(x, y, text, style);
    }
    // Keep what fits before the ellipsis, without the blanks it would follow.
    std::size_t kept = 0;
    int width = 0;
    // One column is held back for the ellipsis. "Hello world" in 7 columns keeps "Hello " (6),
    // loses the blank, and is drawn as "Hello…", returning 6. With 1 column only the ellipsis is
    // left.
    while (kept < graphemes.size() && width + graphemes[kept].width <= maxWidth - 1) {
        width += graphemes[kept].width;
        ++kept;
    }
    while (kept > 0 && graphemes[kept - 1].text == " ") {
        --kept;
    }
    int column = x;
    for (std::size_t index = 0; index < kept; ++index) {
        putGrapheme(column, y, graphemes[index], style, true);
        column += graphemes[index].width;
    }
    putGrapheme(column, y, Grapheme{"…", 1, false}, style, true);
    return column + 1 - x;
}

// Uses the first grapheme of the glyph, or a blank when it is empty, and replaces the background
// instead of keeping it. A two-column glyph in a 5-column area is drawn at offsets 0 and 2, and
// the last column is left as it was.
void CellGrid::fill(const Rect& area, const Style& style, std::string_view glyph) {
    const std::vector<Grapheme> graphemes = splitGraphemes(glyph);
    const Grapheme blank = graphemes.empty() ? Grapheme{" ", 1, false} : graphemes.front();
    for (int row = area.y; row < area.bottom(); ++row) {
        for (int column = area.x; column + blank.width <= area.right(); column += blank.width) {
            putGrapheme(column, row, blank, style, false);
        }
    }
}

void CellGrid::drawHorizontalLine(int x, int y, int width, const Style& style,
                                  std::string_view glyph) {
    fill(Rect{x, y, width, 1}, style, glyph);
}

void CellGrid::drawBox(const Rect& area, const Style& style, BoxLines lines) {
    if (area.width < 2 || area.height < 2) {
        return;
    }
    struct Glyphs {
        const char* topLeft;
        const char* topRight;
        const char* bottomLeft;
        const char* bottomRight;
        const char* horizontal;
        const char* vertical;
    };
    static constexpr Glyphs kLight{"┌", "┐", "└", "┘", "─", "│"};
    static constexpr Glyphs kRounded{"╭", "╮", "╰", "╯", "─", "│"};
    static constexpr Glyphs kHeavy{"┏", "┓", "┗", "┛", "━", "┃"};
    const Glyphs& glyphs =
        lines == BoxLines::Light ? kLight : (lines == BoxLines::Rounded ? kRounded : kHeavy);
    // The right and bottom edges are exclusive, hence the minus one: a box at x 2 with width 10
    // has its sides in columns 2 and 11 and its horizontal lines in 3 to 10. A 2 by 2 box is just
    // its corners.
    const int lastColumn = area.right() - 1;
    const int lastRow = area.bottom() - 1;
    drawHorizontalLine(area.x + 1, area.y, area.width - 2, style, glyphs.horizontal);
    drawHorizontalLine(area.x + 1, lastRow, area.width - 2, style, glyphs.horizontal);
    for (int row = area.y + 1; row < lastRow; ++row) {
        drawText(area.x, row, glyphs.vertical, style);
        drawText(lastColumn, row, glyphs.vertical, style);
    }
    drawText(area.x, area.y, glyphs.topLeft, style);
    drawText(lastColumn, area.y, glyphs.topRight, style);
    drawText(area.x, lastRow, glyphs.bottomLeft, style);
    drawText(lastColumn, lastRow, glyphs.bottomRight, style);
}

// Changes style only, leaving text and foreground. Text drawn later without a background keeps the
// highlight, but a later fill wipes it out.
void CellGrid::highlight(const Rect& area, const Color& background, std::uint8_t addedAttributes) {
    for (int row = area.y; row < area.bottom(); ++row) {
        for (int column = area.x; column < area.right(); ++column) {
            if (visible(column, row)) {
                Style& style = cellAt(column, row).style;
                style.background = background;
                style.attributes |= addedAttributes;
            }
        }
    }
}

void CellGrid::addAttributes(const Rect& area, std::uint8_t attributes) {
    for (int row = area.y; row < area.bottom(); ++row) {
        for (int column = area.x; column < area.right(); ++column) {
            if (visible(column, row)) {
                cellAt(column, row).style.attributes |= attributes;
            }
        }
    }
}

void CellGrid::pushClip(const Rect& area) {
    const Rect whole{0, 0, columns_, rows_};
    // A nested clip can only narrow the one around it. One that misses it entirely is pushed with
    // zero size and hides all drawing until popped, unlike an empty stack, which allows the whole
    // grid.
    clips_.push_back(area.intersected(clips_.empty() ? whole : clips_.back()));
}

void CellGrid::popClip() {
    if (!clips_.empty()) {
        clips_.pop_back();
    }
}

std::string CellGrid::rowText(int row) const {
    std::string line;
    for (int column = 0; column < columns_; ++column) {
        // A continuation cell adds nothing, so a wide character appears once and positions in the
        // string are not columns.
        line += at(column, row).text;
    }
    const auto end = line.find_last_not_of(' ');
    // A row of blanks has no last character to keep and becomes an empty string.
    line.erase(end == std::string::npos ? 0 : end + 1);
    return line;
}

// Each row ends in a newline, the last one included, and blank rows stay as empty lines, so line
// numbers match grid rows.
std::string CellGrid::toText() const {
    std::string text;
    for (int row = 0; row < rows_; ++row) {
        text += rowText(row);
        text += '\n';
    }
    return text;
}

} // namespace quorvex
