#pragma once

#include "terminal/cell_grid.hpp"

#include <vector>

namespace quorvex {

// A stretch of cells in one row that must be written again.
struct CellRun {
    int row = 0;
    int column = 0;
    int length = 0;

    friend bool operator==(const CellRun&, const CellRun&) = default;
};

// The runs of next that differ from previous, row by row, left to right. A run never starts
// or ends inside a wide character. Without a previous grid of the same size, every row is
// one run.
std::vector<CellRun> changedRuns(const CellGrid* previous, const CellGrid& next);

} // namespace quorvex
