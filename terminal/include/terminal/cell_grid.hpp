#pragma once

#include "terminal/style.hpp"
#include "terminal/text_width.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool contains(int column, int row) const {
        return column >= x && column < right() && row >= y && row < bottom();
    }
    Rect intersected(const Rect& other) const;
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// One terminal cell. A wide grapheme sits in its first cell; the cell to its right is a
// continuation with empty text that belongs to it.
struct Cell {
    std::string text = " ";
    Style style;
    bool wide = false;
    bool continuation = false;
    bool widthUncertain = false;

    friend bool operator==(const Cell&, const Cell&) = default;
};

enum class BoxLines { Light, Rounded, Heavy };

// The screen as the renderer paints it, before anything reaches the terminal. Every drawing
// call is clipped to the grid and to the current clip rectangle, and never leaves half of a
// wide character behind.
class CellGrid {
public:
    CellGrid(int columns, int rows);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    const Cell& at(int column, int row) const;

    // Clears to blanks of the given style; also drops the clip.
    void clear(const Style& style = {});

    // Draws one line of text from (x, y); returns the columns it advanced, clipped ones
    // included, so callers can lay out what follows. Line breaks count as blanks. Text with
    // the terminal's default background keeps the background already there (a tile's colour
    // under its symbol, or reverse video where colours are off); fill() sets a background.
    int drawText(int x, int y, std::string_view text, const Style& style);
    // Draws text cut to maxWidth columns, ending in "…" when it had to be cut.
    int drawTextFitted(int x, int y, std::string_view text, const Style& style, int maxWidth);

    void fill(const Rect& area, const Style& style, std::string_view glyph = " ");
    void drawHorizontalLine(int x, int y, int width, const Style& style,
                            std::string_view glyph = "─");
    void drawBox(const Rect& area, const Style& style, BoxLines lines = BoxLines::Light);
    // Changes the background (and attributes, added) of cells already drawn, as a highlight.
    void highlight(const Rect& area, const Color& background, std::uint8_t addedAttributes);
    // Adds attributes to cells already drawn (dims what lies under a modal layer).
    void addAttributes(const Rect& area, std::uint8_t attributes);

    // Clipping: drawing outside the innermost pushed rectangle is dropped.
    // Puts an ASCII stand-in in place of every other character (lines and corners become
    // - | +, marks and arrows the nearest sign, the heart <3, anything else ?), for a
    // terminal whose locale is not UTF-8. A wide character becomes two ASCII cells.
    void keepToAscii();

    void pushClip(const Rect& area);
    void popClip();

    // The grid as plain text, one line per row without trailing blanks, for tests and logs.
    std::string toText() const;
    std::string rowText(int row) const;

private:
    Cell& cellAt(int column, int row);
    bool visible(int column, int row) const;
    void putGrapheme(int x, int y, const Grapheme& grapheme, Style style, bool keepBackground);
    void releaseCell(int column, int row);

    int columns_;
    int rows_;
    std::vector<Cell> cells_;
    std::vector<Rect> clips_;
};

// Keeps a clip rectangle for the life of a scope.
class ClipScope {
public:
    ClipScope(CellGrid& grid, const Rect& area) : grid_(grid) { grid_.pushClip(area); }
    ~ClipScope() { grid_.popClip(); }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    CellGrid& grid_;
};

} // namespace quorvex
