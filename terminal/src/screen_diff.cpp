/*
 * Finds the stretches of cells that differ between two frames, row by row from left to right.
 * Without a previous frame of the same size, every row is returned whole.
 */
#include "terminal/screen_diff.hpp"

namespace quorvex {

namespace {

bool sameSize(const CellGrid& a, const CellGrid& b) {
    return a.columns() == b.columns() && a.rows() == b.rows();
}

void addRowRuns(const CellGrid& previous, const CellGrid& next, int row,
                std::vector<CellRun>& runs) {
    int column = 0;
    while (column < next.columns()) {
        if (next.at(column, row) == previous.at(column, row)) {
            ++column;
            continue;
        }
        // A continuation cell belongs to the grapheme that starts before it, so the run is widened
        // to hold that grapheme whole, here at its start and below at its end.
        int start = column;
        if (next.at(start, row).continuation && start > 0) {
            --start;
        }
        int end = column + 1;
        while (end < next.columns() && !(next.at(end, row) == previous.at(end, row))) {
            ++end;
        }
        if (end < next.columns() && next.at(end, row).continuation) {
            ++end;
        }
        // Widening can make runs touch: if one covers columns 3 to 5 and the next starts at 6, the
        // first is lengthened instead.
        if (!runs.empty() && runs.back().row == row &&
            runs.back().column + runs.back().length >= start) {
            runs.back().length = end - runs.back().column;
        } else {
            runs.push_back(CellRun{row, start, end - start});
        }
        column = end;
    }
}

} // namespace

std::vector<CellRun> changedRuns(const CellGrid* previous, const CellGrid& next) {
    std::vector<CellRun> runs;
    if (previous == nullptr || !sameSize(*previous, next)) {
        for (int row = 0; row < next.rows(); ++row) {
            runs.push_back(CellRun{row, 0, next.columns()});
        }
        return runs;
    }
    for (int row = 0; row < next.rows(); ++row) {
        addRowRuns(*previous, next, row, runs);
    }
    return runs;
}

} // namespace quorvex
