#pragma once

// The playfield's shape: row 0 at the top, column 0 at the left, cells of 64 pixels.
namespace Grid {
constexpr int Rows = 12;
constexpr int Columns = 9;
constexpr int CellSize = 64;
constexpr int BottomRow = Rows - 1;
constexpr int LastColumn = Columns - 1;
} // namespace Grid
