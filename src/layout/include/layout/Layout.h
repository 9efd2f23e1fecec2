#pragma once

// Where things stand in the window, written once for the game, the asset generator and the
// benchmarks: the background is painted around the very places that the game draws at, so the
// two cannot drift apart.

// The playfield's shape: row 0 at the top, column 0 at the left, cells of 64 pixels.
namespace Grid {
constexpr int Rows = 12;
constexpr int Columns = 9;
constexpr int CellSize = 64;
constexpr int BottomRow = Rows - 1;
constexpr int LastColumn = Columns - 1;
constexpr int Width = Columns * CellSize;
constexpr int Height = Rows * CellSize;
} // namespace Grid

namespace Layout {
struct Point {
    int x;
    int y;
};

// A rectangle in window pixels; right and bottom are the first pixels outside it.
struct Box {
    int left;
    int top;
    int width;
    int height;

    [[nodiscard]] constexpr int right() const { return left + width; }
    [[nodiscard]] constexpr int bottom() const { return top + height; }
    [[nodiscard]] constexpr float centreX() const {
        return static_cast<float>(left) + static_cast<float>(width) / 2.f;
    }
    [[nodiscard]] constexpr float centreY() const {
        return static_cast<float>(top) + static_cast<float>(height) / 2.f;
    }
};

constexpr int WindowSize = 768;
constexpr const char* WindowTitle = "Quorvane";

// The pictures' own sizes and the whole-number scales the game draws them at.
constexpr int BubblePictureSize = 32;
constexpr int BubbleScale = 2;
constexpr int PlayerPictureSize = 32;
constexpr int PlayerScale = 2;
constexpr int FacePictureSize = 40;
constexpr int NpcScale = 4;

// The player walks the band of the bottom row.
constexpr int PlayerRow = Grid::BottomRow;
constexpr Point PlayerStart = {0, PlayerRow* Grid::CellSize};

// The panel right of the board: the score text, the held preview with its count over its lower
// right, and the Npc, the mood character, below them, up to the window's right edge.
constexpr int PanelLeft = Grid::Width;
constexpr Point ScoreText = {584, 8};
constexpr Box HeldPreview = {584, 64, BubblePictureSize* BubbleScale,
                             BubblePictureSize* BubbleScale};
constexpr Point HeldCountText = {616, 96};
constexpr Box NpcBox = {608, 160, FacePictureSize* NpcScale, FacePictureSize* NpcScale};

// The score and the held count share one look.
constexpr unsigned int TextSize = 24;
constexpr float TextOutline = 3.f;

static_assert(BubblePictureSize * BubbleScale == Grid::CellSize, "a bubble fills its cell");
static_assert(PlayerPictureSize * PlayerScale == Grid::CellSize, "the player fills its cell");
static_assert(Grid::Width <= WindowSize && Grid::Height == WindowSize, "the board fits the window");
static_assert(NpcBox.right() <= WindowSize && NpcBox.bottom() <= WindowSize,
              "the Npc fits the window");
static_assert(HeldPreview.left >= PanelLeft && NpcBox.left >= PanelLeft,
              "the panel is right of the board");
} // namespace Layout
