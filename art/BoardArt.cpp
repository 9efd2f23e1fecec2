#include "art/BoardArt.h"

#include "art/BubbleArt.h"
#include "art/PixelFont.h"
#include "layout/BubbleColours.h"
#include "layout/Layout.h"

#include <cmath>

namespace {
constexpr int WindowSize = Layout::WindowSize;
constexpr int BoardWidth = Grid::Width;
constexpr int FloorTop = Layout::PlayerRow * Grid::CellSize;
// Where the game draws the held bubble and the mood character.
constexpr Layout::Box Held = Layout::HeldPreview;
constexpr Layout::Box Npc = Layout::NpcBox;
// The panel's inside, right of its dividing edge.
constexpr int PanelLeft = BoardWidth + 4;
constexpr int PanelWidth = WindowSize - PanelLeft;
// A frame's width: the mood character's clear outermost pixel at its scale, so the frame fits
// inside the character's own square and the face never covers it.
constexpr int Bevel = 4;
static_assert(Bevel == Layout::NpcScale, "the mood frame fills one face pixel");

const sf::Color boardEven(15, 16, 31);
const sf::Color boardOdd(20, 21, 39);
const sf::Color floorEven(23, 17, 33);
const sf::Color floorOdd(28, 21, 40);
const sf::Color gridDot(38, 40, 68);
const sf::Color dangerLine(104, 34, 52);
const sf::Color panelColour(38, 33, 60);
const sf::Color panelDark(10, 9, 18);
const sf::Color panelEdge(78, 70, 116);
const sf::Color socketColour(18, 16, 32);
const sf::Color labelColour(150, 140, 204);
const sf::Color keyFace(206, 200, 228);
const sf::Color keySide(118, 110, 152);
const sf::Color arrowColour(34, 30, 56);
const sf::Color bandColour(10, 8, 22, 240);
const sf::Color letterOutline(8, 6, 16);
const sf::Color shadowColour(0, 0, 0);

// The game shows a bubble as its picture multiplied by the colour.
Canvas tinted(const Canvas& picture, sf::Color tint) {
    Canvas result(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            result.put(x, y, picture.at(x, y) * tint);
        }
    }
    return result;
}

// Columns alternate in two close shades, so the player can count them without the board
// getting busy; the bottom row, where Glorp walks, is a touch warmer.
void paintBoard(Canvas& background) {
    for (int y = 0; y < Grid::Height; ++y) {
        const bool floor = y >= FloorTop;
        for (int x = 0; x < BoardWidth; ++x) {
            const bool odd = (x / Grid::CellSize) % 2 == 1;
            const sf::Color colour =
                floor ? (odd ? floorOdd : floorEven) : (odd ? boardOdd : boardEven);
            background.put(x, y, colour);
        }
    }
    for (int row = 1; row < Grid::Rows; ++row) {
        for (int column = 1; column < Grid::Columns; ++column) {
            background.fillRect(column * Grid::CellSize - 1, row * Grid::CellSize - 1, 2, 2,
                                gridDot);
        }
    }
    // A bubble below this line when the next row is due ends the game.
    for (int x = 0; x < BoardWidth; x += 16) {
        background.fillRect(x + 4, FloorTop - 1, 8, 2, dangerLine);
    }
}

// A frame of dark, lit and dark lines, bevel pixels wide, inside the box.
void paintBevelBox(Canvas& canvas, const Layout::Box& box, sf::Color inside) {
    canvas.fillRect(box.left, box.top, box.width, box.height, panelDark);
    canvas.fillRect(box.left + 1, box.top + 1, box.width - 2, box.height - 2, panelEdge);
    canvas.fillRect(box.left + Bevel - 1, box.top + Bevel - 1, box.width - 2 * Bevel + 2,
                    box.height - 2 * Bevel + 2, panelDark);
    canvas.fillRect(box.left + Bevel, box.top + Bevel, box.width - 2 * Bevel,
                    box.height - 2 * Bevel, inside);
}

void paintHeldSocket(Canvas& background) {
    const float centreX = Held.centreX();
    const float centreY = Held.centreY();
    const float radius = static_cast<float>(Held.width) / 2.f - 1.f;
    // Lit from the upper left, a hollow shows its light edge at the lower right.
    background.fillEllipse(centreX + 1.f, centreY + 1.f, radius, radius, panelEdge);
    background.fillEllipse(centreX - 1.f, centreY - 1.f, radius, radius, panelDark);
    background.fillEllipse(centreX, centreY, radius - 2.f, radius - 2.f, socketColour);
    PixelFont::draw(background, "HELD", Held.right() + 10, Held.top + 25, 2, labelColour);
}

// The mood character stands in a lit window, framed within its own square.
void paintNpcWindow(Canvas& background) {
    paintBevelBox(background, Npc, panelDark);
    const float centreX = Npc.centreX();
    const float centreY = Npc.centreY();
    const sf::Color bands[4] = {sf::Color(32, 29, 54), sf::Color(40, 36, 68), sf::Color(49, 44, 82),
                                sf::Color(58, 52, 96)};
    // The outermost ring stops two pixels short of the frame's inside.
    const float bandWidth = (static_cast<float>(Npc.width) / 2.f - Bevel - 2.f) / 3.f;
    for (int y = Npc.top + Bevel; y < Npc.bottom() - Bevel; ++y) {
        for (int x = Npc.left + Bevel; x < Npc.right() - Bevel; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - centreX;
            const float dy = static_cast<float>(y) + 0.5f - centreY;
            const int band = 3 - static_cast<int>(std::sqrt(dx * dx + dy * dy) / bandWidth);
            background.put(x, y, bands[band < 0 ? 0 : band]);
        }
    }
    PixelFont::draw(background, "MOOD", Npc.left, Npc.top - 20, 2, labelColour);
}

std::vector<std::string> arrowPointing(int dx, int dy) {
    const std::vector<std::string> up = {
        "...#...", //
        "..###..", //
        ".#####.", //
        "#######", //
        "..###..", //
        "..###..", //
        "..###..", //
    };
    std::vector<std::string> arrow(up.size(), std::string(up.size(), '.'));
    const int last = static_cast<int>(up.size()) - 1;
    for (int row = 0; row <= last; ++row) {
        for (int column = 0; column <= last; ++column) {
            // Turn the upward arrow by swapping and flipping its axes.
            int fromRow = row;
            int fromColumn = column;
            if (dy > 0) {
                fromRow = last - row;
            } else if (dx < 0) {
                fromRow = column;
                fromColumn = row;
            } else if (dx > 0) {
                fromRow = last - column;
                fromColumn = row;
            }
            arrow[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] =
                up[static_cast<std::size_t>(fromRow)][static_cast<std::size_t>(fromColumn)];
        }
    }
    return arrow;
}

void paintKey(Canvas& background, int left, int top, int dx, int dy) {
    const int size = 26;
    background.fillRect(left, top, size, size, panelDark);
    background.fillRect(left + 1, top + 1, size - 2, size - 2, keySide);
    background.fillRect(left + 1, top + 1, size - 2, size - 5, keyFace);
    Canvas arrow(7, 7);
    arrow.stamp(arrowPointing(dx, dy), 0, 0, {{'#', arrowColour}});
    background.paste(arrow, left + 6, top + 4, 2);
}

void paintKeyHints(Canvas& background) {
    const int left = PanelLeft + 10;
    const int textLeft = left + 62;
    int top = Npc.bottom() + 30;
    paintKey(background, left, top, -1, 0);
    paintKey(background, left + 30, top, 1, 0);
    PixelFont::draw(background, "MOVE", textLeft, top + 6, 2, labelColour);
    top += 38;
    paintKey(background, left + 30, top, 0, 1);
    PixelFont::draw(background, "GRAB", textLeft, top + 6, 2, labelColour);
    top += 38;
    paintKey(background, left + 30, top, 0, -1);
    PixelFont::draw(background, "THROW", textLeft, top + 6, 2, labelColour);
}

// Three bubbles of one colour, the smallest group that bursts.
void paintMatchHint(Canvas& background) {
    const std::string hint = "MATCH THREE";
    PixelFont::draw(background, hint, PanelLeft + (PanelWidth - PixelFont::textWidth(hint, 2)) / 2,
                    620, 2, labelColour);
    const Canvas bubble = tinted(BubbleArt::paint(), BubbleColour::looks[BubbleColour::Green].tint);
    const int gap = 8;
    const int rowWidth = 3 * BubbleArt::Size + 2 * gap;
    const int bubblesLeft = PanelLeft + (PanelWidth - rowWidth) / 2;
    for (int index = 0; index < 3; ++index) {
        background.paste(bubble, bubblesLeft + index * (BubbleArt::Size + gap), 648, 1);
    }
}

void paintTitle(Canvas& background) {
    const std::string title = "QUORVANE";
    const int scale = 3;
    const int titleLeft = PanelLeft + (PanelWidth - PixelFont::textWidth(title, scale)) / 2;
    for (std::size_t index = 0; index < title.size(); ++index) {
        const int letterLeft = titleLeft + static_cast<int>(index) * PixelFont::Advance * scale;
        const std::string letter(1, title[index]);
        PixelFont::draw(background, letter, letterLeft + scale, 712 + scale, scale, panelDark);
        PixelFont::draw(background, letter, letterLeft, 712, scale,
                        BubbleColour::looks[index % BubbleColour::Count].lifted);
    }
}

void paintPanel(Canvas& background) {
    background.fillRect(BoardWidth, 0, WindowSize - BoardWidth, WindowSize, panelColour);
    background.fillRect(BoardWidth, 0, 2, WindowSize, panelDark);
    background.fillRect(BoardWidth + 2, 0, 1, WindowSize, panelEdge);
    paintHeldSocket(background);
    paintNpcWindow(background);
    paintKeyHints(background);
    paintMatchHint(background);
    paintTitle(background);
}

// Each font pixel of the banner's words is a block with a lit top edge and a shaded bottom
// edge wherever the letter ends, which makes the letters stand out like raised tiles.
void paintBannerWords(Canvas& banner, const std::string& words, int top, int scale) {
    const int left = (WindowSize - PixelFont::textWidth(words, scale)) / 2;
    const std::vector<sf::Vector2i> pixels = PixelFont::pixelsOf(words);
    auto covered = [&pixels](int x, int y) {
        for (const sf::Vector2i& pixel : pixels) {
            if (pixel.x == x && pixel.y == y) {
                return true;
            }
        }
        return false;
    };
    // Each block grows by a border of outline, and a shadow of the outline falls to the right.
    const int border = scale / 3;
    const int shadowOffset = 2 * border;
    auto outlineBlock = [&](const sf::Vector2i& pixel, int offset, sf::Color colour) {
        banner.fillRect(left + pixel.x * scale - border + offset,
                        top + pixel.y * scale - border + offset, scale + 2 * border,
                        scale + 2 * border, colour);
    };
    for (const sf::Vector2i& pixel : pixels) {
        outlineBlock(pixel, shadowOffset, shadowColour);
    }
    for (const sf::Vector2i& pixel : pixels) {
        outlineBlock(pixel, 0, letterOutline);
    }
    const sf::Color bands[PixelFont::GlyphHeight] = {
        sf::Color(255, 250, 210), sf::Color(255, 240, 150), sf::Color(255, 226, 90),
        sf::Color(255, 208, 60),  sf::Color(255, 184, 48),  sf::Color(250, 156, 40),
        sf::Color(238, 126, 36)};
    for (const sf::Vector2i& pixel : pixels) {
        const int x = left + pixel.x * scale;
        const int y = top + pixel.y * scale;
        banner.fillRect(x, y, scale, scale, bands[pixel.y]);
        if (!covered(pixel.x, pixel.y - 1)) {
            banner.fillRect(x, y, scale, border, sf::Color(255, 255, 240));
        }
        if (!covered(pixel.x, pixel.y + 1)) {
            banner.fillRect(x, y + scale - border, scale, border, sf::Color(180, 80, 30));
        }
    }
}
} // namespace

Canvas BoardArt::paintBackground() {
    Canvas background(WindowSize, WindowSize, boardEven);
    paintBoard(background);
    paintPanel(background);
    return background;
}

Canvas BoardArt::paintBanner() {
    Canvas banner(WindowSize, WindowSize);
    // The band sits in the middle, well below the score, which is drawn over the banner.
    const int bandTop = 288;
    const int bandHeight = 192;
    banner.fillRect(0, bandTop, WindowSize, bandHeight, bandColour);
    // Edges striped in the four bubble colours.
    const int stripe = 48;
    for (int x = 0; x < WindowSize; x += stripe) {
        const sf::Color colour = BubbleColour::looks[(x / stripe) % BubbleColour::Count].tint;
        banner.fillRect(x, bandTop - 8, stripe, 6, colour);
        banner.fillRect(x, bandTop + bandHeight + 2, stripe, 6, colour);
    }
    banner.fillRect(0, bandTop - 2, WindowSize, 2, bandColour);
    banner.fillRect(0, bandTop + bandHeight, WindowSize, 2, bandColour);
    paintBannerWords(banner, "GAME OVER", bandTop + 36, 12);
    const std::string reason = "THE BUBBLES REACHED THE FLOOR";
    PixelFont::draw(banner, reason, (WindowSize - PixelFont::textWidth(reason, 2)) / 2,
                    bandTop + 148, 2, labelColour);
    return banner;
}
