/*
 * Turns text into blocks of colour from a built-in table of letter shapes. Drawing asks for the
 * text's lit font pixels, which are looked up letter by letter, and fills one square per pixel on
 * the canvas. Text runs on a single line in fixed steps of six font pixels, with no wrapping.
 * Measuring uses the same step, so both must change together.
 */
#include "art/PixelFont.h"

#include <array>

namespace {
using Glyph = std::array<const char*, PixelFont::GlyphHeight>;

// Anything but a capital letter is drawn as a space.
const Glyph* glyphOf(char letter) {
    // Kept in alphabetical order without gaps, since the lookup uses the letter's distance from A
    // as the index. Being static, the table outlives the call, so the returned pointer stays
    // valid.
    static const Glyph glyphs[26] = {
        {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}, // A
        {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}, // B
        {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}, // C
        {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}, // D
        {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}, // E
        {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}, // F
        {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}, // G
        {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}, // H
        {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}, // I
        {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}, // J
        {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}, // K
        {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}, // L
        {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}, // M
        {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}, // N
        {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}, // O
        {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}, // P
        {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}, // Q
        {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}, // R
        {".####", "#....", "#....", ".###.", "....#", "....#", "####."}, // S
        {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}, // T
        {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}, // U
        {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}, // V
        {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}, // W
        {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}, // X
        {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}, // Y
        {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}, // Z
    };
    if (letter < 'A' || letter > 'Z') {
        return nullptr;
    }
    return &glyphs[letter - 'A'];
}
} // namespace

int PixelFont::textWidth(const std::string& text, int scale) {
    // Without this, the formula below would give an empty text a width of minus one scale.
    if (text.empty()) {
        return 0;
    }
    // The last letter needs no gap after it: AB at scale 3 is (2 * 6 - 1) * 3 = 33 pixels.
    return (static_cast<int>(text.size()) * Advance - 1) * scale;
}

std::vector<sf::Vector2i> PixelFont::pixelsOf(const std::string& text) {
    std::vector<sf::Vector2i> pixels;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const Glyph* glyph = glyphOf(text[index]);
        if (glyph == nullptr) {
            // The position comes from the index, so skipping still leaves the gap: in "A B", the B
            // starts at 12.
            continue;
        }
        const int left = static_cast<int>(index) * Advance;
        for (int row = 0; row < GlyphHeight; ++row) {
            for (int column = 0; column < GlyphWidth; ++column) {
                if ((*glyph)[static_cast<std::size_t>(row)][column] == '#') {
                    pixels.emplace_back(left + column, row);
                }
            }
        }
    }
    return pixels;
}

void PixelFont::draw(Canvas& canvas, const std::string& text, int left, int top, int scale,
                     sf::Color colour) {
    for (const sf::Vector2i& pixel : pixelsOf(text)) {
        // With left 10 and scale 3, font pixel 7 starts at canvas pixel 31.
        canvas.fillRect(left + pixel.x * scale, top + pixel.y * scale, scale, scale, colour);
    }
}
