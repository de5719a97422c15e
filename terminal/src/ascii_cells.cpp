#include "terminal/cell_grid.hpp"

#include <array>
#include <string_view>
#include <utility>

namespace quorvex {

namespace {

// Stand-ins for what the application draws; the first character of a grapheme decides.
constexpr std::array<std::pair<std::string_view, std::string_view>, 44> kStandIns{{
    {"─", "-"}, {"━", "-"}, {"│", "|"}, {"┃", "|"}, {"┌", "+"}, {"┐", "+"}, {"└", "+"},
    {"┘", "+"}, {"╭", "+"}, {"╮", "+"}, {"╰", "+"}, {"╯", "+"}, {"┏", "+"}, {"┓", "+"},
    {"┗", "+"}, {"┛", "+"}, {"‹", "<"}, {"›", ">"}, {"…", "."}, {"⋯", "."}, {"•", "*"},
    {"✓", "v"}, {"✕", "x"}, {"×", "x"}, {"÷", "/"}, {"↕", "|"}, {"→", ">"}, {"←", "<"},
    {"▲", "^"}, {"▼", "v"}, {"⤒", "^"}, {"⤓", "v"}, {"★", "*"}, {"✦", "*"}, {"♥", "<3"},
    {"❤", "<3"}, {"✉", "@"}, {"⇪", "^"}, {"⇩", "v"}, {"◉", "o"}, {"▦", "#"}, {"⧉", "#"},
    {"·", "."}, {"\u00a0", " "},
}};

bool isAscii(std::string_view text) {
    for (const char character : text) {
        if (static_cast<unsigned char>(character) >= 0x80) {
            return false;
        }
    }
    return true;
}

std::string_view standInFor(std::string_view text) {
    for (const auto& [character, standIn] : kStandIns) {
        if (text.starts_with(character)) {
            return standIn;
        }
    }
    return "?";
}

} // namespace

void CellGrid::keepToAscii() {
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            Cell& cell = cellAt(column, row);
            if (cell.continuation || isAscii(cell.text)) {
                continue;
            }
            const std::string_view standIn = standInFor(cell.text);
            cell.text = std::string(1, standIn.front());
            cell.widthUncertain = false;
            if (cell.wide) {
                cell.wide = false;
                // A wide heart becomes "<" and "3" in its two columns, while a narrow one keeps
                // only "<". The second column stops being a continuation and is passed over as
                // ASCII on the next step.
                if (column + 1 < columns_) {
                    Cell& next = cellAt(column + 1, row);
                    next.continuation = false;
                    next.text = standIn.size() > 1 ? std::string(1, standIn[1]) : " ";
                    next.style = cell.style;
                }
            }
        }
    }
}

} // namespace quorvex
